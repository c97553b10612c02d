// The yes/no question box of the confirm dialog and the save/load screen.
#include "screens/question_box.h"

#include "base/frame_input.h"
#include "base/screen_rect.h"
#include "resources/font_table.h"
#include "resources/interface_kit.h"
#include "resources/text_layout.h"

namespace {

// The hit test uses the whole rectangle, but Draw takes only left and top from it and the size
// from kButtonW and kButtonH, so both must change together.
constexpr ScreenRect kYesBox = {256, 332, 384, 364};
constexpr ScreenRect kNoBox = {416, 332, 544, 364};
constexpr float kButtonW = 128;
constexpr float kButtonH = 32;

}  // namespace

// Over neither button *choice is left untouched, so the caller's earlier value stays; only the
// return value tells whether the pointer is on a button now.
bool CQuestionBox::HitButtons(const CFrameInput& input, int32_t* choice) const {
  const ScreenRect pointer = PointerBox(input.PointerX(), input.PointerY());
  bool over_button = false;
  if (RectOverlap(&pointer, &kYesBox)) {
    *choice = 0;
    over_button = true;
  }
  if (RectOverlap(&pointer, &kNoBox)) {
    *choice = 1;
    over_button = true;
  }
  return over_button;
}

void CQuestionBox::Draw(CGfxDevice* device, const char* question, uint32_t colour, int32_t choice) const {
  kit_.DrawFrameBox(device, 240, 236, 320, 128, colour);
  if (choice == 0 || choice == 1) {
    kit_.WideButtonFirst(choice == 0 ? 1 : 0)
        .Draw(device, static_cast<float>(kYesBox.left), static_cast<float>(kYesBox.top), kButtonW, kButtonH);
    kit_.WideButtonSecond(choice == 1 ? 1 : 0)
        .Draw(device, static_cast<float>(kNoBox.left), static_cast<float>(kNoBox.top), kButtonW, kButtonH);
  }
  // The text rectangle spans the frame's width, 240 to 240 + 320 = 560, so the question centres on
  // x = 400, the midpoint of the button pair (256 to 544).
  kit_.Font(kFontStandard).DrawText(question, TextRect{240, 268, 560, 300}, 0xFFFFFFFF, DT_CENTER);
}
