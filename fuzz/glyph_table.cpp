// The message window's glyph table (@font_load): a BMP member of the
// system archive loaded as the table, then its sixteen circled digits
// drawn into a glyph cell as the text does.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "resources/glyph_cell.h"
#include "resources/pack_file.h"
#include "script/textbox.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSetUp();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CPackFile pack;
  if (FuzzOpenPack(&pack, "system.pkd", {{"textbox\\fuzz.bmp", bytes}})) {
    CTEXTBOX textbox(pack);
    if (textbox.LoadGlyphTable("textbox\\fuzz.bmp")) {
      const uint8_t* table = textbox.GetGlyphTable();
      if (table == nullptr) FuzzFail("a loaded glyph table is missing");
      uint16_t texels[kGlyphCellSize * kGlyphCellSize] = {};
      const GlyphCell cell{texels, kGlyphCellSize, kGlyphCellSize};
      for (uint32_t code = kGlyphTableFirstCode; code <= kGlyphTableLastCode; ++code) {
        const char chr[3] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF), 0};
        if (!RenderGlyphCell(cell, chr, 0x0FFF, 0, 0, nullptr, table)) FuzzFail("a circled digit missed the table");
      }
    }
  }
  FuzzEndInput();
  return 0;
}
