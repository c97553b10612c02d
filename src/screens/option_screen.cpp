// The option screen (GameMode 4): the settings on two pages chosen with
// tabs over a full-screen picture. Page 0 holds the window mode, the text
// and the automatic modes, page 1 the volume levels. Each setting is a row
// of buttons; the button that shows the current value is lit, the one
// under the pointer has a crawling outline. A decided button writes its
// value into the settings at once; the text style, the volumes and the
// window mode also take effect at once. Leaving by cancel or by the back
// button writes system.dat.
#include "screens/option_screen.h"

#include <cstdio>
#include <string>

#include "base/frame_context.h"
#include "base/frame_input.h"
#include "base/game_mode.h"
#include "base/input_devices.h"
#include "base/log.h"
#include "base/navigator.h"
#include "base/settings.h"
#include "base/settings_store.h"
#include "platform/sjis_literal.h"
#include "resources/image.h"
#include "resources/interface_kit.h"
#include "resources/pack_file.h"
#include "screens/picture_tiles.h"
#include "script/message_window.h"
#include "sound/sound_system.h"

namespace {

constexpr const char* kPictureName = "CONFIG\\OPTION.png";
constexpr float kCell = 16;

// A row of buttons: how many, where the first starts, how wide each is and
// how far apart they start. Every button is 16 pixels high; row r lies at
// y = 64 (r + 1).
struct ButtonRowLayout {
  int columns;
  int first_x;
  int width;
  int step;
};
constexpr ButtonRowLayout kTwoWide = {2, 376, 128, 160};
constexpr ButtonRowLayout kThreeWide = {3, 216, 128, 160};
constexpr ButtonRowLayout kEightSpeeds = {8, 56, 48, 80};
constexpr ButtonRowLayout kNineLevels = {9, 56, 40, 71};
constexpr int kButtonHeight = 16;
constexpr int kRowPitch = 64;

// How a row's button texts are made: given, the numbers 1 to 8, or "OFF"
// then the numbers 1 to 8.
enum class ButtonTexts { kGiven, kSpeeds, kLevels };

struct OptionRow {
  const char* label;
  ButtonRowLayout layout;
  ButtonTexts kind;
  const char* texts[3];
};

constexpr int kPageCount = 2;
constexpr int kMaxRows = 8;
constexpr int kRowCount[kPageCount] = {8, 3};

// clang-format off
const OptionRow kRows[kPageCount][kMaxRows] = {
    {
        {SJIS("ウィンドウモード/フルスクリーンの切り替え"), kTwoWide, ButtonTexts::kGiven, {SJIS("ウィンドウモード"), SJIS("フルスクリーン")}},
        {SJIS("テキスト表示スピード"), kEightSpeeds, ButtonTexts::kSpeeds, {}},
        {SJIS("テキストスタイル"), kThreeWide, ButtonTexts::kGiven, {SJIS("装飾なし"), SJIS("ドロップシャドウ"), SJIS("縁取り")}},
        {SJIS("オートクリックスピード"), kEightSpeeds, ButtonTexts::kSpeeds, {}},
        {SJIS("未読テキストのスキップ"), kTwoWide, ButtonTexts::kGiven, {SJIS("スキップ解除"), SJIS("未読でもスキップ")}},
        {SJIS("選択肢が来たときのオートクリックの設定"), kTwoWide, ButtonTexts::kGiven, {SJIS("解除"), SJIS("継続")}},
        {SJIS("選択肢が来たときのスキップの設定"), kTwoWide, ButtonTexts::kGiven, {SJIS("解除"), SJIS("継続")}},
        {SJIS("エフェクトスピード"), kThreeWide, ButtonTexts::kGiven, {SJIS("なし"), SJIS("通常"), SJIS("高速")}},
    },
    {
        {SJIS("ＢＧＭ音量"), kNineLevels, ButtonTexts::kLevels, {}},
        {SJIS("ＳＥ音量"), kNineLevels, ButtonTexts::kLevels, {}},
        {SJIS("ボイス音量"), kNineLevels, ButtonTexts::kLevels, {}},
    },
};
// clang-format on

// The effect speed each column of its row stores: none, normal, fast.
constexpr int32_t kEffectSpeedByColumn[3] = {2, 0, 1};

// The rows of the pages by meaning.
enum PageZeroRow {
  kRowWindowMode = 0,
  kRowTextSpeed = 1,
  kRowTextStyle = 2,
  kRowAutoSpeed = 3,
  kRowSkipUnread = 4,
  kRowAutoAtChoice = 5,
  kRowSkipAtChoice = 6,
  kRowEffectSpeed = 7,
};
enum PageOneRow { kRowMusic = 0, kRowEffects = 1, kRowVoices = 2 };

constexpr ScreenRect kTabBoxes[kPageCount] = {{720, 54, 768, 150}, {720, 182, 768, 278}};
constexpr ScreenRect kBackBox = {728, 528, 792, 592};
constexpr float kTabX = 720;
constexpr float kTabPiece = 32;
constexpr float kTabLabelX = 728;

constexpr uint32_t kLabelShadow = 0xFFC47C50u;
constexpr uint32_t kLitButton = 0xFFB060;
constexpr uint32_t kButton = 0x8F8F8F;
constexpr uint32_t kOutline = 0xFFCC3300u;

int RowTop(int row) { return kRowPitch * (row + 1); }

ScreenRect ButtonBox(const ButtonRowLayout& layout, int row, int column) {
  const int left = layout.first_x + layout.step * column;
  return {left, RowTop(row), left + layout.width, RowTop(row) + kButtonHeight};
}

// The text of a button; numbers go through buffer.
const char* ButtonText(const OptionRow& row, int column, char* buffer, size_t size) {
  switch (row.kind) {
    case ButtonTexts::kGiven:
      return row.texts[column];
    case ButtonTexts::kSpeeds:
      std::snprintf(buffer, size, "%d", column + 1);
      return buffer;
    case ButtonTexts::kLevels:
      if (column == 0) return SJIS("ＯＦＦ");
      std::snprintf(buffer, size, "%d", column);
      return buffer;
  }
  return "";
}

}  // namespace

COptionScreen::COptionScreen(CInterfaceKit& kit, CSettingsStore& settings, CMessageWindow& window,
                             INavigator& navigator, IProgramRequests& program, const CPackFile& system_pack,
                             ISystemSoundPlayers& sound, ISoundLevels& levels)
    : kit_(kit),
      settings_(settings),
      window_(window),
      navigator_(navigator),
      program_(program),
      system_pack_(system_pack),
      sound_(sound),
      levels_(levels) {}

// Back to the screen the option screen came from, with the cancel sound;
// the settings go to system.dat. The clicks of this frame are used up
// here, so that the screen returned to does not take them as its own in
// its drawing step of the same frame.
void COptionScreen::Leave(CFrameInput& input) {
  navigator_.ShowMode(option_return_mode);
  sound_.Play(1, false);
  settings_.SaveSystemData();
  input.ClearClicks();
}

void COptionScreen::Init(CGfxDevice* device) {
  kit_.SetupFrameBoxSprites();
  for (int i = 0; i < kPageCount; ++i)
    CutSprite(&option_tab_labels[i], 16, 96, &kit_.InterfaceTexture(), 16.0f * i, 96, 16, 96);

  // The picture in 16x16 cells, row by row, 256 to a texture; the last row
  // holds only its bottom 8 pixel rows. Where the picture is missing or
  // does not reach, the cells are black.
  CImage32 picture;
  if (picture.LoadPngFromPack(kPictureName, system_pack_) != 0) {
    LogMessage(0,
               std::string(kPictureName) + ": the picture cannot be loaded; the option screen's background is black");
    picture.Release();
  }
  for (CDynamicTexture& texture : option_textures) texture.Create(device, 256, 256, GfxFormat::X8R8G8B8);
  CTileCutter cutter(option_textures, kOptionPictureTextures, CTileCutter::kClearAtlas);
  if (!cutter.Begin()) return;
  cutter.Cut(picture, kOptionPictureCols, kOptionPictureRows, &option_cells[0][0]);
  cutter.Finish();
}

void COptionScreen::Enter(int32_t return_mode) {
  option_return_mode = return_mode;
  navigator_.ShowMode(kModeOptions);
}

bool COptionScreen::TouchTargets(const CFrameInput& input, bool& tab_touched) {
  // What the pointer box touches: a tab, the back button, or the first
  // button of the page's rows.
  const ScreenRect pointer = PointerBox(input.PointerX(), input.PointerY());
  tab_touched = false;
  bool target = false;
  for (int tab = 0; tab < kPageCount; ++tab) {
    if (!RectOverlap(&pointer, &kTabBoxes[tab])) continue;
    option_hovered_tab = tab;
    option_hovered_column = 0;
    tab_touched = true;
    target = true;
  }
  option_hovered_row = -1;
  if (RectOverlap(&pointer, &kBackBox)) {
    option_hovered_column = -1;
    target = true;
  }
  const int page = option_page;
  for (int row = 0; row < kRowCount[page] && option_hovered_row < 0; ++row) {
    const ButtonRowLayout& layout = kRows[page][row].layout;
    for (int column = 0; column < layout.columns; ++column) {
      const ScreenRect box = ButtonBox(layout, row, column);
      if (!RectOverlap(&pointer, &box)) continue;
      option_hovered_row = row;
      option_hovered_column = column;
      option_hovered_rect = box;
      target = true;
      break;
    }
  }
  return target;
}

void COptionScreen::Proc(FrameContext& frame) {
  CFrameInput& input = frame.input;
  if (input.DialogOpen()) return;

  bool tab_touched = false;
  const bool target = TouchTargets(input, tab_touched);
  const int page = option_page;

  // A right click inside the screen or Esc leaves.
  if (input.CheckDecideCancel(kCancel, nullptr)) {
    Leave(input);
    return;
  }

  // A click decides on a target; a decide key acts on the item last under
  // the pointer, wherever the pointer is now.
  const bool decided = input.PointerOrKeyDecided(target);
  if (!decided) return;

  const bool back = !tab_touched && option_hovered_row < 0 && option_hovered_column < 0;
  // The back button sounds only its cancel sound.
  if (!back) sound_.Play(0, false);

  if (tab_touched) {
    option_page = option_hovered_tab;
    return;
  }
  if (back) {
    Leave(input);
    return;
  }
  if (option_hovered_row < 0) return;

  const int column = option_hovered_column;
  if (page == 0) {
    DecidePageZero(frame.settings, column);
    return;
  }
  DecidePageOne(frame.settings, column);
}

void COptionScreen::DecidePageZero(SettingsBlock& settings, int column) {
  switch (option_hovered_row) {
    case kRowWindowMode:
      // The switch happens at the end of the frame, and only towards the
      // other mode.
      if ((column == 0 && settings.window_mode == 0) || (column == 1 && settings.window_mode != 0))
        program_.RequestWindowSwitch();
      break;
    case kRowTextSpeed:
      settings.text_speed = column;
      break;
    case kRowTextStyle:
      settings.text_style = column;
      window_.SetTextStyle(column);
      break;
    case kRowAutoSpeed:
      settings.auto_speed = column;
      break;
    case kRowSkipUnread:
      settings.skip_unread = static_cast<uint8_t>(column);
      break;
    case kRowAutoAtChoice:
      settings.auto_at_choice = static_cast<uint8_t>(column);
      break;
    case kRowSkipAtChoice:
      settings.skip_at_choice = static_cast<uint8_t>(column);
      break;
    case kRowEffectSpeed:
      settings.effect_speed = kEffectSpeedByColumn[column];
      break;
    default:
      break;
  }
}

void COptionScreen::DecidePageOne(SettingsBlock& settings, int column) {
  // The volumes change at once, whatever the channel's switch says.
  switch (option_hovered_row) {
    case kRowMusic:
      settings.bgm_level = column;
      levels_.ApplyMusicLevel(column);
      break;
    case kRowEffects:
      settings.se_level = column;
      levels_.ApplyEffectLevel(column);
      break;
    case kRowVoices:
      settings.voice_level = column;
      levels_.ApplyVoiceLevel(column);
      break;
    default:
      break;
  }
}

namespace {

// The column whose button shows the current value of a row (-1: none).
int CurrentColumn(const SettingsBlock& s, bool windowed, int page, int row) {
  if (page == 0) {
    switch (row) {
      case kRowWindowMode:
        return windowed ? 0 : 1;
      case kRowTextSpeed:
        return s.text_speed;
      case kRowTextStyle:
        return s.text_style;
      case kRowAutoSpeed:
        return s.auto_speed;
      case kRowSkipUnread:
        return s.skip_unread;
      case kRowAutoAtChoice:
        return s.auto_at_choice;
      case kRowSkipAtChoice:
        return s.skip_at_choice;
      case kRowEffectSpeed:
        for (int c = 0; c < 3; ++c)
          if (kEffectSpeedByColumn[c] == s.effect_speed) return c;
        return -1;
      default:
        return -1;
    }
  }
  switch (row) {
    case kRowMusic:
      return s.bgm_level;
    case kRowEffects:
      return s.se_level;
    case kRowVoices:
      return s.voice_level;
    default:
      return -1;
  }
}

}  // namespace

void COptionScreen::Flip(FrameContext& frame) {
  CGfxDevice* device = frame.device;
  for (int col = 0; col < kOptionPictureCols; ++col)
    for (int row = 0; row < kOptionPictureRows; ++row)
      option_cells[col][row].Draw(device, kCell * col, kCell * row, kCell, kCell);

  kit_.DrawWindowFrame(device, 0, 0, 22, 17);
  kit_.DrawFrameBoxAlpha(device, 32, 32, 664, 512, 0x231206, 128);

  // The tabs, tab 1 first so that tab 0 lies over it: a top, three middles
  // and a bottom piece, then the label.
  for (int tab = kPageCount - 1; tab >= 0; --tab) {
    const float top = 22.0f + 128.0f * tab;
    const bool current = tab == option_page;
    CSprite* pieces = &kit_.OptionTabPiece(current ? 3 : 0);
    pieces[0].Draw(device, kTabX, top, kTabPiece, kTabPiece);
    for (int i = 1; i <= 3; ++i) pieces[1].Draw(device, kTabX, top + kTabPiece * i, kTabPiece, kTabPiece);
    pieces[2].Draw(device, kTabX, top + kTabPiece * 4, kTabPiece, kTabPiece);
    option_tab_labels[tab].SetAlpha(current ? 255 : 64);
    option_tab_labels[tab].Draw(device, kTabLabelX, top + 32, 16, 96);
  }

  const bool back_lit = option_hovered_row < 0 && option_hovered_column < 0;
  kit_.BackButton(back_lit ? 1 : 0)
      .Draw(device, static_cast<float>(kBackBox.left), static_cast<float>(kBackBox.top), 64, 64);

  // The page drawn shows the live window mode, and the settings follow it.
  const int page = option_page;
  if (page == 0) frame.settings.window_mode = program_.Windowed() ? 1 : 0;
  for (int row = 0; row < kRowCount[page]; ++row) {
    const OptionRow& option = kRows[page][row];
    const int label_top = 32 + kRowPitch * row;
    const char* label = option.label;
    kit_.Font(kFontHeading).DrawText(label, TextRect{47, label_top - 1, 687, label_top + 31}, kLabelShadow, DT_LEFT);
    kit_.Font(kFontHeading).DrawText(label, TextRect{49, label_top + 1, 689, label_top + 33}, kLabelShadow, DT_LEFT);
    kit_.Font(kFontHeading).DrawText(label, TextRect{48, label_top, 688, label_top + 32}, 0xFFFFFFFFu, DT_LEFT);
    if (row >= 1) kit_.FillRectColor(device, 48, static_cast<float>(28 + kRowPitch * row), 624, 2, kLitButton, 128);

    const int current = CurrentColumn(frame.settings, program_.Windowed(), page, row);
    for (int column = 0; column < option.layout.columns; ++column) {
      const ScreenRect box = ButtonBox(option.layout, row, column);
      const float left = static_cast<float>(box.left);
      const float width = static_cast<float>(option.layout.width);
      kit_.DrawFrameBoxAlpha(device, left, static_cast<float>(box.top + 5), width, 6,
                             column == current ? kLitButton : kButton, 255);
      char number[12];
      kit_.Font(kFontStandard)
          .DrawText(ButtonText(option, column, number, sizeof number),
                    TextRect{box.left, box.top, box.right, box.top + 32}, 0xFF000000u, DT_CENTER);
    }
  }

  if (option_hovered_row >= 0) {
    const ScreenRect& r = option_hovered_rect;
    const float left = static_cast<float>(r.left - 9);
    const float right = static_cast<float>(r.right + 7);
    const float top = static_cast<float>(r.top - 4);
    const float bottom = static_cast<float>(r.bottom + 2);
    const LinePoint points[5] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
    kit_.Line().Draw(device, points, 5, kOutline, static_cast<int>(frame.ms));
  }
}
