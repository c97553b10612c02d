#include "platform/glyph_source.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <strings.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <utility>

#include "platform/sjis_literal.h"
#include "platform/text_convert.h"

namespace {

// The faces the game names and the installed fonts that stand in for them.
struct FaceMapping {
  const char* face;     // as the game names it (Shift-JIS)
  const char* family;   // fontconfig family (UTF-8)
  const char* package;  // the Debian package that installs it
};

// The literals of the first column are Shift-JIS bytes; the family names are
// plain ASCII and the same in every character set.
const FaceMapping kFaceMappings[] = {
    {SJIS("ＭＳ ゴシック"), "IPAGothic", "fonts-ipafont-gothic"},
    {SJIS("ＭＳ Ｐゴシック"), "IPAPGothic", "fonts-ipafont-gothic"},
    {"Arial", "Liberation Sans", "fonts-liberation2"},
};

const FaceMapping* FindMapping(const std::string& face) {
  for (const auto& m : kFaceMappings)
    if (face == m.face) return &m;
  return nullptr;
}

// The process-wide FreeType library, made on first use and kept for the
// life of the process (faces made from it may live in global objects).
FT_Library Library() {
  static std::once_flag once;
  static FT_Library library = nullptr;
  std::call_once(once, [] {
    if (FT_Init_FreeType(&library) != 0) library = nullptr;
  });
  return library;
}

// A font file found through fontconfig.
struct FontFile {
  bool found = false;
  std::string path;
  int index = 0;
};

bool FamilyMatches(FcPattern* match, const std::string& family) {
  FcChar8* value = nullptr;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i)
    if (strcasecmp(reinterpret_cast<const char*>(value), family.c_str()) == 0) return true;
  return false;
}

// Looks a family up for Japanese text. fontconfig always offers some font;
// only one of the asked-for family counts as found.
FontFile LookUpFamily(const std::string& family, bool bold, bool italic) {
  FontFile file;
  if (!FcInit()) return file;
  // No fontconfig object outlives a look-up, so its own data is freed
  // at exit (else it shows as a leak in every run that drew text).
  static std::once_flag once;
  std::call_once(once, [] { std::atexit(FcFini); });
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return file;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return file;
  FcChar8* path = nullptr;
  if (FamilyMatches(match, family) && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
    file.found = true;
    file.path = reinterpret_cast<const char*>(path);
    int index = 0;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) file.index = index;
  }
  FcPatternDestroy(match);
  return file;
}

// Look-ups are kept: fonts are made again after every device reset.
FontFile FindFontFile(const std::string& family, bool bold, bool italic) {
  static std::mutex mutex;
  static std::map<std::string, FontFile> cache;
  const std::string key = family + (bold ? "|b" : "|-") + (italic ? "i" : "-");
  std::lock_guard<std::mutex> lock(mutex);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  FontFile file = LookUpFamily(family, bold, italic);
  cache.emplace(key, file);
  return file;
}

// Messages are log lines: Shift-JIS, with the face as the game names it.
std::string MissingMessage(const std::string& face, const std::string& family, const char* package) {
  std::string message = "Font not found: " + family;
  if (package) message += std::string(" (install ") + package + ")";
  message += "; text in ";
  message += face;
  message += " is not drawn.";
  return message;
}

// GDI rounds its scaled metrics to the nearest pixel.
int64_t RoundDiv(int64_t num, int64_t den) {
  if (den <= 0) return 0;
  return ((num >= 0 ? num + den / 2 : num - den / 2) / den);
}

class CFreeTypeGlyphSource : public IGlyphSource {
 public:
  explicit CFreeTypeGlyphSource(const GlyphFontDesc& desc) { Open(desc); }
  ~CFreeTypeGlyphSource() override {
    if (face_) FT_Done_Face(face_);
  }

  bool IsOk() const override { return face_ != nullptr; }
  const std::string& Error() const override { return error_; }
  const GlyphFontMetrics& Metrics() const override { return metrics_; }

  bool GetGlyph(uint32_t code, GlyphBitmap* out) override {
    if (!face_ || !out) return false;
    const uint32_t unicode = SjisCodeToUnicode(code);
    if (unicode == 0) return false;
    const FT_UInt index = FT_Get_Char_Index(face_, unicode);
    if (index == 0) return false;
    // Outlines only: embedded bitmaps carry no grey levels.
    if (FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return false;
    FT_GlyphSlot slot = face_->glyph;
    if (fake_bold_) FT_GlyphSlot_Embolden(slot);
    if (fake_italic_) FT_GlyphSlot_Oblique(slot);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bitmap = slot->bitmap;
    GlyphBitmap glyph;
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (bitmap.width > 0 && bitmap.rows > 0 && bitmap.buffer) {
      glyph.width = static_cast<int>(bitmap.width);
      glyph.height = static_cast<int>(bitmap.rows);
      glyph.origin_x = slot->bitmap_left;
      glyph.origin_y = slot->bitmap_top;
      glyph.levels.resize(static_cast<size_t>(glyph.width) * glyph.height);
      for (int y = 0; y < glyph.height; ++y) {
        const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < glyph.width; ++x) {
          // 256 grey values onto GDI's 17 levels.
          const int v = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1) * 255 : row[x];
          glyph.levels[static_cast<size_t>(y) * glyph.width + x] = static_cast<uint8_t>((v * 16 + 127) / 255);
        }
      }
    }
    *out = std::move(glyph);
    return true;
  }

 private:
  void Open(const GlyphFontDesc& desc) {
    const FaceMapping* mapping = FindMapping(desc.face);
    const std::string family = mapping ? mapping->family : SjisToUtf8(desc.face);
    const bool bold = desc.weight > 550;
    FontFile file = FindFontFile(family, bold, desc.italic);
    if (!file.found) {
      error_ = MissingMessage(desc.face, mapping ? family : desc.face, mapping ? mapping->package : nullptr);
      return;
    }
    FT_Library library = Library();
    if (!library) {
      error_ = "Font engine could not start; text is not drawn.";
      return;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.path.c_str(), file.index, &face) != 0 || !face) {
      error_ = "Font file cannot be read: " + file.path + "; text in " + desc.face + " is not drawn.";
      return;
    }
    if (!FT_IS_SCALABLE(face) || !SetGdiSize(face, desc.height)) {
      FT_Done_Face(face);
      error_ = "Font cannot be scaled: " + file.path + "; text in " + desc.face + " is not drawn.";
      return;
    }
    face_ = face;
    // A family without a bold or italic face is drawn bold or slanted by
    // FreeType. The face's own flags decide: fontconfig reports the style
    // it would synthesise as if the face had it.
    fake_bold_ = bold && !(face->style_flags & FT_STYLE_FLAG_BOLD);
    fake_italic_ = desc.italic && !(face->style_flags & FT_STYLE_FLAG_ITALIC);
  }

  // A positive height is GDI's cell height: the em is scaled so that
  // usWinAscent + usWinDescent fill it. A negative height is the em itself.
  bool SetGdiSize(FT_Face face, int height) {
    const int upem = face->units_per_EM;
    if (upem <= 0 || height == 0) return false;
    int win_ascent = face->ascender;
    int win_descent = -face->descender;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
      win_ascent = os2->usWinAscent;
      win_descent = os2->usWinDescent;
    }
    if (win_ascent + win_descent <= 0) return false;
    // The em in 1/64 pixels, kept fractional so that the cell comes out at
    // the asked height.
    const int64_t em64 = height > 0 ? RoundDiv(static_cast<int64_t>(height) * upem * 64, win_ascent + win_descent)
                                    : static_cast<int64_t>(-height) * 64;
    if (em64 <= 0 || FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(em64), 72, 72) != 0) return false;
    metrics_.ppem = static_cast<int>(RoundDiv(em64, 64));
    metrics_.ascent = static_cast<int>(RoundDiv(static_cast<int64_t>(win_ascent) * em64, static_cast<int64_t>(upem) * 64));
    metrics_.descent = static_cast<int>(RoundDiv(static_cast<int64_t>(win_descent) * em64, static_cast<int64_t>(upem) * 64));
    metrics_.height = metrics_.ascent + metrics_.descent;
    return true;
  }

  FT_Face face_ = nullptr;
  bool fake_bold_ = false;
  bool fake_italic_ = false;
  GlyphFontMetrics metrics_;
  std::string error_;
};

}  // namespace

std::unique_ptr<IGlyphSource> CreateGlyphSource(const GlyphFontDesc& desc) {
  return std::make_unique<CFreeTypeGlyphSource>(desc);
}

std::string GlyphFamilyForFace(const std::string& face) {
  const FaceMapping* mapping = FindMapping(face);
  return mapping ? mapping->family : SjisToUtf8(face);
}

bool CheckGlyphFonts(std::vector<std::string>* messages) {
  bool all = true;
  for (const auto& m : kFaceMappings) {
    if (FindFontFile(m.family, false, false).found) continue;
    all = false;
    if (messages) messages->push_back(MissingMessage(m.face, m.family, m.package));
  }
  return all;
}
