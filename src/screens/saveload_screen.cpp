// The save/load screen (GameMode 3): five pages of five slots over a
// full-screen picture, each slot a translucent panel with its thumbnail and
// date label. In save mode a decided slot is saved into (after the
// overwrite question, when the setting asks it), in the drawing step of
// the same frame; in load mode it restores the story from the slot.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/frame_context.h"
#include "base/frame_input.h"
#include "base/game_mode.h"
#include "base/input_devices.h"
#include "base/log.h"
#include "base/navigator.h"
#include "base/settings_store.h"
#include "platform/sjis_literal.h"
#include "resources/interface_kit.h"
#include "resources/pack_file.h"
#include "resources/text_layout.h"
#include "screens/picture_tiles.h"
#include "screens/question_box.h"
#include "screens/saveload_screen.h"
#include "screens/scene_restore.h"
#include "script/story.h"
#include "sound/system_sound.h"

namespace {

constexpr const char* kPictureNames[2] = {"CONFIG\\load.png", "CONFIG\\save.png"};
constexpr int kLoadPicture = 0;
constexpr int kSavePicture = 1;

// The slot cells: two columns, three rows (the sixth place stays empty).
constexpr int kCellLeft = 53;
constexpr int kCellTop = 144;
constexpr int kCellPitchX = 354;
constexpr int kCellPitchY = 135;
constexpr int kCellHitWidth = 354;
constexpr int kCellHitHeight = 120;
constexpr float kPanelWidth = 340;
constexpr float kPanelHeight = 120;
constexpr uint32_t kSavePanelColour = 0xFF6060;
constexpr uint32_t kLoadPanelColour = 0xA0A0FF;
constexpr int kPanelAlpha = 128;
constexpr uint32_t kOutlineColour = 0xFFFFAAAA;

constexpr ScreenRect kBackBox = {728, 528, 792, 592};
constexpr float kBackX = 728;
constexpr float kBackY = 528;
constexpr ScreenRect kSwitchBox = {53, 560, 85, 592};
constexpr float kSwitchX = 53;
constexpr float kSwitchY = 560;
constexpr int kTabLeft = 576;
constexpr int kTabTop = 512;
constexpr int kTabSide = 32;
constexpr uint32_t kTabPageColour = 0xCCFF99;
constexpr uint32_t kTabHoverColour = 0xFF6060;

// The switch's explanation fades in at 0.5 and out at 0.2 alpha steps a
// millisecond.
constexpr float kTipRise = 0.5f;
constexpr float kTipFall = 0.2f;

constexpr const char* kCaptureSource = "CADV::SaveLoad_Flip";

ScreenRect CellBox(int cell) {
  const int left = kCellLeft + kCellPitchX * (cell % 2);
  const int top = kCellTop + kCellPitchY * (cell / 2);
  return {left, top, left + kCellHitWidth, top + kCellHitHeight};
}

ScreenRect TabBox(int tab) {
  const int left = kTabLeft + kTabSide * tab;
  return {left, kTabTop, left + kTabSide, kTabTop + kTabSide};
}

// A dashed outline around the rectangle, closed.
void DrawOutline(CInterfaceLine& line, const FrameContext& frame, float left, float top, float right, float bottom) {
  const LinePoint points[5] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
  line.Draw(frame.device, points, 5, kOutlineColour, static_cast<int>(frame.ms));
}

}  // namespace

CSaveLoadScreen::CSaveLoadScreen(CInterfaceKit& kit, CStory& story, CSettingsStore& settings, CImage32& work_picture,
                                 const IQuestionBox& question, ISceneRestore& restore, INavigator& navigator,
                                 const CPackFile& system_pack, ISystemSoundPlayers& sound)
    : kit_(kit),
      story_(story),
      settings_(settings),
      work_picture_(work_picture),
      question_(question),
      restore_(restore),
      navigator_(navigator),
      system_pack_(system_pack),
      sound_(sound) {}

void CSaveLoadScreen::Init(CGfxDevice* device) {
  for (int k = 0; k < kSaveLoadPages; ++k)
    CutSprite(&page_tab_sprites[k], kTabSide, kTabSide, &kit_.SystemTexture(1), 192, 32.0f * k, 32, 32);
  CutSprite(&overwrite_switch[0], 32, 32, &kit_.InterfaceTexture(), 192, 192, 32, 32);
  CutSprite(&overwrite_switch[1], 32, 32, &kit_.InterfaceTexture(), 224, 192, 32, 32);
  slot_panel.InitUntextured(0, 0, 8, 8);
  slot_panel.SetAlpha(kPanelAlpha);

  story_.History().Live().Clear();
  thumbnail_canvas.CreateCanvas(kThumbnailWidth, kThumbnailHeight);
  // A slot's thumbnail texture is made once the slot holds a game
  // (SaveSlotFound): an empty slot draws none.

  // Both pictures in 16x16 cells, the load picture's first, packed 256 to a
  // texture; the last row holds only the pictures' bottom 8 pixel rows.
  for (CDynamicTexture& texture : saveload_textures) texture.Create(device, 256, 256, GfxFormat::X8R8G8B8);
  CTileCutter cutter(saveload_textures, kSaveLoadPictureTextures, CTileCutter::kClearAtlas);
  if (!cutter.Begin()) return;
  for (int picture = 0; picture < 2; ++picture) {
    CImage32 image;
    if (image.LoadPngFromPack(kPictureNames[picture], system_pack_) != 0) {
      // Its cells stay black.
      LogMessage(0, std::string(kPictureNames[picture]) + ": the picture cannot be loaded; its cells stay black");
      image.Release();
    }
    cutter.Cut(image, kSaveLoadPictureCols, kSaveLoadPictureRows, &saveload_cells[picture][0][0]);
  }
  cutter.Finish();
}

void CSaveLoadScreen::Enter(CGfxDevice* device, uint8_t save, int32_t return_mode) {
  saveload_mode = save != 0 ? 1 : 0;
  saveload_return_mode = return_mode;
  navigator_.ShowMode(kModeSaveLoad);
  ScanSlots(device);
}

void CSaveLoadScreen::Proc(FrameContext& frame) {
  CFrameInput& frame_input = frame.input;
  SettingsBlock& settings = frame.settings;
  if (saveload_capture_pending != 0 || frame_input.DialogOpen()) return;

  const ScreenRect pointer = PointerBox(frame_input.PointerX(), frame_input.PointerY());

  if (saveload_question_open != 0 && settings.confirm_overwrite != 0) {
    // The question alone takes the input: the pointer chooses the button
    // it is over, Esc answers no, a click on a button or a decide key
    // answers with the choice.
    const bool over_button = question_.HitButtons(frame_input, &saveload_question_choice);
    bool decided = false;
    if (frame_input.Devices().IsKeyPressed(kDikEscape)) {
      saveload_question_choice = 1;
      decided = true;
    } else {
      decided = frame_input.PointerOrKeyDecided(over_button);
    }
    if (decided) {
      saveload_question_open = 0;
      if (saveload_question_choice == 0) saveload_capture_pending = 1;
    }
    return;
  }

  bool over_item = false;
  if (RectOverlap(&pointer, &kBackBox)) {
    saveload_selection = kSaveLoadBack;
    over_item = true;
  }
  for (int cell = 0; cell < kSaveLoadCells; ++cell) {
    const ScreenRect box = CellBox(cell);
    if (RectOverlap(&pointer, &box)) {
      saveload_selection = cell;
      over_item = true;
    }
  }
  saveload_switch_hovered = 0;
  if (saveload_mode != 0 && RectOverlap(&pointer, &kSwitchBox)) {
    saveload_selection = kSaveLoadSwitch;
    saveload_switch_hovered = 1;
    over_item = true;
  }
  saveload_hovered_tab = -1;
  for (int tab = 0; tab < kSaveLoadPages; ++tab) {
    const ScreenRect box = TabBox(tab);
    if (RectOverlap(&pointer, &box)) {
      saveload_hovered_tab = tab;
      saveload_selection = kSaveLoadTab;
      over_item = true;
    }
  }

  // A click decides on the item under the pointer; a decide key acts on the
  // item last under it, wherever the pointer is now.
  if (frame_input.PointerOrKeyDecided(over_item)) {
    if (saveload_selection >= 0 && saveload_selection < kSaveLoadCells) {
      const int slot = kSaveLoadCells * saveload_page + saveload_selection;
      if (saveload_mode != 0) {
        if (settings.confirm_overwrite != 0 && save_slots[slot].valid != 0) {
          saveload_question_open = 1;
        } else {
          saveload_capture_pending = 1;
        }
      } else if (restore_.ReadSlot(slot)) {
        // The story goes on from the slot. A load that fails keeps the
        // screen.
        restore_.EnterLoaded();
        return;
      }
    } else if (saveload_selection == kSaveLoadSwitch && saveload_mode != 0) {
      // Only the save screen has the switch: a selection remembered from
      // it decides nothing on the load screen.
      settings.confirm_overwrite = settings.confirm_overwrite != 0 ? 0 : 1;
      // Kept in system.dat at once, so the choice survives the session.
      settings_.SaveSystemData();
    } else if (saveload_selection == kSaveLoadTab) {
      if (saveload_hovered_tab >= 0) saveload_page = saveload_hovered_tab;
    } else if (saveload_selection == kSaveLoadBack) {
      sound_.Play(1, false);
      navigator_.ShowMode(saveload_return_mode);
    }
  }

  // A save or question decided in this frame keeps the screen: leaving now
  // would leave the save pending until the next visit.
  if (saveload_capture_pending != 0 || saveload_question_open != 0) return;
  if (frame_input.CheckDecideCancel(kCancel, nullptr)) {
    sound_.Play(1, false);
    navigator_.ShowMode(saveload_return_mode);
    frame_input.ClearRightClick();
  }
}

void CSaveLoadScreen::Capture(FrameContext& frame) {
  CGfxDevice* device = frame.device;
  saveload_capture_pending = 0;
  if (saveload_selection < 0 || saveload_selection >= kSaveLoadCells) return;
  const int slot = kSaveLoadCells * saveload_page + saveload_selection;

  // The back buffer holds only the cleared frame so far: the story's layers
  // go in first, so the thumbnail shows the scene without this screen.
  if (saveload_return_mode == kModeStory) {
    story_.Bg().UpdateBGLayer();
    story_.Chr().UpdateChrLayer();
  }
  device->EndScene();
  std::vector<uint32_t> screen;
  const bool have_screen = device->ReadBackBuffer(&screen);

  MakeSaveFolder();
  const std::string thumbnail = SaveSlotMember(slot, "bmp");
  if (have_screen) {
    SaveThumbnail(thumbnail, false, &screen);
  } else {
    LogWrite(0, SJIS("GetBackBuffer()に失敗しました。画像の保存をあきらめます。"), kCaptureSource, 0);
    SaveThumbnail(thumbnail, true);
  }
  if (WriteSlot(slot)) {
    StatSlot(device, slot);
    ScanSlots(device);
  } else {
    LogWrite(0, SJIS("セーブデーターの保存に失敗しました。"), kCaptureSource, 0);
  }

  device->Clear(true, 0xFF000000u, true, 1.0f);
  device->BeginScene();
}

void CSaveLoadScreen::Flip(FrameContext& frame) {
  if (saveload_capture_pending != 0) Capture(frame);
  CGfxDevice* device = frame.device;
  const SettingsBlock& settings = frame.settings;

  const bool save = saveload_mode != 0;
  slot_panel.SetColor(save ? kSavePanelColour : kLoadPanelColour);

  const int picture = save ? kSavePicture : kLoadPicture;
  for (int col = 0; col < kSaveLoadPictureCols; ++col)
    for (int row = 0; row < kSaveLoadPictureRows; ++row)
      saveload_cells[picture][col][row].Draw(device, 16.0f * col, 16.0f * row, 16, 16);

  for (int cell = 0; cell < kSaveLoadCells; ++cell) {
    const float left = static_cast<float>(kCellLeft + kCellPitchX * (cell % 2));
    const float top = static_cast<float>(kCellTop + kCellPitchY * (cell / 2));
    SaveSlotInfo& info = save_slots[kSaveLoadCells * saveload_page + cell];
    slot_panel.Draw(device, left - 1, top, kPanelWidth, kPanelHeight);
    if (info.valid != 0) {
      thumbnail_sprite.Init(0, 0, kThumbnailWidth, kThumbnailHeight, 0, 0, 0.625f, 0.46875f,
                            &info.thumbnail);
      thumbnail_sprite.Draw(device, left, top, kThumbnailWidth, kThumbnailHeight);
    }
    // An empty slot shows no text.
    if (info.modified_time != 0) {
      const TextRect rect = {static_cast<int32_t>(left) + 169, static_cast<int32_t>(top) + 9,
                             static_cast<int32_t>(left) + 319, static_cast<int32_t>(top) + 129};
      kit_.Font(kFontLarge).DrawText(info.label.c_str(), rect, 0xFF000000u, DT_RIGHT | DT_WORDBREAK);
    }
    if (cell == saveload_selection) DrawOutline(kit_.Line(), frame, left, top, left + kPanelWidth, top + kPanelHeight);
  }

  if (save) {
    overwrite_switch[settings.confirm_overwrite != 0 ? 1 : 0].Draw(device, kSwitchX, kSwitchY, 32, 32);
    if (saveload_switch_hovered != 0) {
      saveload_tip_alpha = std::min(255.0f, saveload_tip_alpha + kTipRise * static_cast<float>(frame.ms));
      DrawOutline(kit_.Line(), frame, kSwitchX, kSwitchY, kSwitchX + 32, kSwitchY + 32);
    } else {
      saveload_tip_alpha = std::max(0.0f, saveload_tip_alpha - kTipFall * static_cast<float>(frame.ms));
    }
    if (saveload_tip_alpha > 0) {
      const int alpha = static_cast<int>(saveload_tip_alpha);
      kit_.DrawFrameBoxAlpha(device, 101, 572, 256, 8, 0xFFCC99, alpha);
      const char* tip = settings.confirm_overwrite != 0 ? SJIS("セーブ時に上書き確認をします。")
                                                         : SJIS("セーブ時に上書き確認を行いません。");
      kit_.Font(kFontSmall).DrawText(tip, TextRect{101, 570, 357, 586}, static_cast<uint32_t>(alpha) << 24, DT_CENTER);
    }
  }

  for (int tab = 0; tab < kSaveLoadPages; ++tab) {
    uint32_t colour = tab == saveload_page ? kTabPageColour : 0xFFFFFF;
    if (tab == saveload_hovered_tab) colour = kTabHoverColour;
    page_tab_sprites[tab].SetColor(colour);
    page_tab_sprites[tab].Draw(device, static_cast<float>(kTabLeft + kTabSide * tab), kTabTop, kTabSide, kTabSide);
  }

  kit_.BackButton(saveload_selection == kSaveLoadBack ? 1 : 0).Draw(device, kBackX, kBackY, 64, 64);

  if (settings.confirm_overwrite != 0 && saveload_question_open != 0) {
    device->SetRenderState(GfxState::ZEnable, 0);
    device->SetSpriteDepth(0.0f);
    question_.Draw(device, SJIS("上書きセーブしますか？"), 0x000000, saveload_question_choice);
    device->SetRenderState(GfxState::ZEnable, 1);
    device->SetSpriteDepth(0.8f);
  }
}
