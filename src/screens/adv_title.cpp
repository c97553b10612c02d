// The title screen (GameMode 6): the title picture with a column of seven
// menu items. Its frame both draws and reads the input; it starts a new
// story, leads to the other screens or asks whether to quit. The return
// to the title from a running story lives here too.
#include <cstdio>
#include <string>

#include "app/adv.h"
#include "base/log.h"
#include "platform/game_path.h"
#include "resources/pack_file.h"
#include "screens/picture_tiles.h"
#include "sound/sound_device.h"

namespace {

// The channels the title stops and the return to the title fades: the
// first eight effect and voice channels.
constexpr int kTitleChannels = 8;

constexpr int kItemLeft = 32;
constexpr int kItemTop = 224;
constexpr int kItemPitch = 36;
constexpr int kItemHitWidth = 256;
constexpr int kItemHitHeight = 32;
constexpr float kTile = 16;
constexpr uint32_t kItemLitColour = 0xFFFFFF;
constexpr uint32_t kItemColour = 0xCCCC55;

// The new game fades the title to black: 0.512 alpha steps a millisecond.
constexpr float kNewGameFadeRate = 0.512f;
constexpr float kNewGameFadeEnd = 256;

constexpr const char* kTitleMusic = "title.ogg";
constexpr const char* kTitlePicture = "SYSTEM\\TITLE\\title.png";
constexpr const char* kBlankPicture = "SYSTEM\\blank.png";
constexpr const char* kStartScript = "SCP\\startup.scp";

// The interface sounds by slot.
constexpr const char* kInterfaceSounds[] = {
    "SOUND\\SE\\SYSTEM\\ok.wav",      "SOUND\\SE\\SYSTEM\\cancel.wav", "SOUND\\SE\\SYSTEM\\logo.wav",
    "SOUND\\SE\\SYSTEM\\test.wav",    "SOUND\\SE\\SYSTEM\\watch01.wav", "SOUND\\SE\\SYSTEM\\beep01.wav",
    "SOUND\\SE\\SYSTEM\\beep02.wav",
};

enum TitleState : int32_t {
  kTitleMusicStep = 20,
  kTitleMenu = 21,
  kTitleNewGame = 22,
  kTitleCgGallery = 30,
  kTitleMemories = 40,
  kTitleMovieGallery = 50,  // no menu item leads here
  kTitleSoundGallery = 60,
};

enum TitleItem : int32_t {
  kItemNewGame = 0,
  kItemLoad = 1,
  kItemCgGallery = 2,
  kItemMemories = 3,
  kItemSoundGallery = 4,
  kItemOptions = 5,
  kItemQuit = 6,
};

// Decodes a member of system.pkd into the work picture. A picture that
// cannot be read is logged and leaves the work picture without pixels, so
// its tiles come out clear.
void LoadTitlePicture(CImage32* picture, const char* name) {
  if (picture->LoadPngFromPack(name, gSystemPack) == 0) return;
  LogMessage(0, std::string(name) + ": the picture cannot be loaded; its tiles stay clear");
  picture->Release();
}

}  // namespace

void CADV::TITLE_Init() {
  gBgm.FadeOut(1);
  for (int i = 0; i < kTitleChannels; ++i) gSe[i].FadeOut(0);

  title_state = 0;
  Kit().SetTitleTileCount(0);

  // The seven items, then the timed choice's panel, go through the title
  // textures one 16x16 tile after another (864 tiles: four textures).
  CTileCutter cutter(Kit().TitleTextures(), kTitleTextureCount, CTileCutter::kKeepAtlas);
  if (cutter.Begin()) {
    for (int i = 0; i < kTitleItems; ++i) {
      std::snprintf(file_name, sizeof file_name, "SYSTEM\\TITLE\\%d.png", i);
      LoadTitlePicture(&work_picture, file_name);
      cutter.Cut(work_picture, kTitleItemCols, kTitleItemRows, &title_item_sprites[i][0][0]);
    }
    LoadTitlePicture(&work_picture, "SYSTEM\\battle_select.png");
    cutter.Cut(work_picture, kBattlePanelCols, kBattlePanelRows, &battle_panel_sprites[0][0]);
    cutter.Finish();
    Kit().SetTitleTileCount(cutter.Counter());
  }

  // Whatever played before ends now, fades included.
  gBgm.Stop();
  for (int i = 0; i < kTitleChannels; ++i) gSe[i].Stop();

  // A missing sound leaves its slot as it was.
  for (int i = 0; i < static_cast<int>(sizeof kInterfaceSounds / sizeof kInterfaceSounds[0]); ++i)
    gSystemSe[i].Load(kInterfaceSounds[i]);

  ShowTitleBackground();
}

void CADV::ShowTitleBackground() {
  SubBGLoadFromPNG(kBlankPicture, 1);
  SubBGLoadFromPNG(kTitlePicture, 0);
  Kit().FadeQuad().SetAlpha(255);
  Kit().FadeQuad().SetBlendMode(0);
  Story().Bg().ShowChannel(0);
}

void CADV::DrawTitleItems() {
  for (int i = 0; i < kTitleItems; ++i) {
    // Blend mode 3 sets no blend state: the dimmed items draw with the
    // states the draw before them left.
    const bool lit = i == title_hover;
    for (int n = 0; n < kTitleItemCols; ++n) {
      for (int m = 0; m < kTitleItemRows; ++m) {
        CSprite& tile = title_item_sprites[i][n][m];
        tile.SetColor(lit ? kItemLitColour : kItemColour);
        tile.SetBlendMode(lit ? 0 : 3);
        tile.Draw(device, static_cast<float>(kItemLeft) + kTile * n,
                  static_cast<float>(kItemTop + kItemPitch * i) + kTile * m, kTile, kTile);
      }
    }
  }
}

void CADV::StartTitleMusic() {
  if (gBgm.IsPlaying() && gBgm.GetFileName().find(kTitleMusic) != std::string::npos) return;
  gBgm.Stop();
  // A title music that cannot be opened leaves the title silent; the next
  // entry tries again.
  if (gBgm.Open(GetWorkDir() + "\\SOUND\\BGM\\" + kTitleMusic) == 0) gBgm.Play(true);
}

void CADV::TitleMenuFrame() {
  Story().Bg().ShowChannel(0);
  bool over_item = false;
  if (!frame_input.DialogOpen()) {
    const ScreenRect pointer = PointerBox(frame_input.PointerX(), frame_input.PointerY(), 4);
    for (int i = 0; i < kTitleItems; ++i) {
      const ScreenRect hit = {kItemLeft, kItemTop + kItemPitch * i, kItemLeft + kItemHitWidth,
                              kItemTop + kItemPitch * i + kItemHitHeight};
      if (RectOverlap(&pointer, &hit)) {
        title_hover = i;
        over_item = true;
      }
    }
  }
  Story().Bg().UpdateBGLayer();
  DrawTitleItems();
  if (frame_input.DialogOpen()) return;

  // A click decides only on an item; a decide key acts on the item last
  // under the pointer, wherever the pointer is now.
  const bool decided = frame_input.PointerOrKeyDecided(over_item);
  // A cancel means nothing here; its press is used up all the same.
  frame_input.CheckDecideCancel(kCancel, nullptr);
  if (!decided) return;

  gSystemSe[0].Play(false);
  switch (title_hover) {
    case kItemNewGame:
      title_fade_timer = 0;
      Story().Interpreter().SetGalleryReturnMode(kModeStory);
      title_state = kTitleNewGame;
      break;
    case kItemLoad:
      Story().Interpreter().SetGalleryReturnMode(kModeStory);
      // A slot loaded from here offers the full system menu
      // (EnterLoadedStory).
      EnterSaveLoad(false, kModeTitle);
      break;
    case kItemOptions:
      Story().Interpreter().SetGalleryReturnMode(kModeStory);
      EnterOptions(kModeTitle);
      break;
    case kItemQuit:
      // Every way to the title leaves the dialog's kind at the quit
      // question.
      OpenConfirmDialog();
      break;
    case kItemCgGallery:
      title_state = kTitleCgGallery;
      break;
    case kItemMemories:
      title_state = kTitleMemories;
      break;
    case kItemSoundGallery:
      title_state = kTitleSoundGallery;
      break;
    default:
      break;
  }
}

void CADV::TITLE_Flip() {
  // The frame the title is entered in uses up a decide or cancel press.
  if (title_state >= 0 && title_state <= kTitleMusicStep) {
    frame_input.CheckDecideCancel(kDecide, nullptr);
    frame_input.CheckDecideCancel(kCancel, nullptr);
  }
  if (title_state < kTitleMenu) {
    Kit().FadeQuad().Draw(device, 0, 0, kScreenWidth, kScreenHeight);
    title_state = kTitleMusicStep;
  }

  switch (title_state) {
    case kTitleMusicStep:
      Story().Bg().ShowChannel(0);
      Story().Bg().UpdateBGLayer();
      StartTitleMusic();
      title_state = kTitleMenu;
      break;
    case kTitleMenu:
      TitleMenuFrame();
      break;
    case kTitleNewGame:
      Story().Bg().UpdateBGLayer();
      title_fade_timer += kNewGameFadeRate * static_cast<float>(frame_ms);
      Kit().FadeQuad().SetAlpha(static_cast<int>(title_fade_timer));
      Kit().FadeQuad().Draw(device, 0, 0, kScreenWidth, kScreenHeight);
      if (title_fade_timer > kNewGameFadeEnd) StartNewStory(kStartScript);
      break;
    case kTitleCgGallery:
    case kTitleMemories:
    case kTitleMovieGallery:
    case kTitleSoundGallery:
      // The gallery is set up and shown from the next frame; coming back
      // starts at the title music.
      if (title_state == kTitleCgGallery) {
        EnterGallery(kModeCgGallery);
      } else if (title_state == kTitleMemories) {
        EnterGallery(kModeMemories);
      } else if (title_state == kTitleMovieGallery) {
        EnterGallery(kModeMovieGallery);
      } else {
        EnterGallery(kModeSoundGallery);
      }
      Story().Interpreter().SetGalleryReturnMode(kModeTitle);
      title_state = kTitleMusicStep;
      break;
    default:
      break;
  }
}

void CADV::ResetNewStory(bool characters) {
  MessageWindow().ResetForNewStory();
  system_menu_.Close();
  // Every layer texture is blanked.
  for (int channel = 0; channel < kBgChannelCount; ++channel) BlankBGChannel(channel);
  if (characters) {
    for (int grid = 0; grid < kChrGrids; ++grid) UploadChrImage(grid / kChrBuffers, grid % kChrBuffers);
  }
  // The character slots reset, their load cache emptied and no effect of
  // the story before left running (the silhouettes keep blend mode 1 from
  // the set-up); or only hidden.
  if (characters) {
    Story().Chr().ResetChrForNewStory();
  } else {
    Story().Chr().HideSlots();
  }
  // No fade, wipe, quake, animation or effect wait of the story before.
  ClearScreenEffects();
  Story().Bg().ResetBGFade();
  Kit().FadeQuad().SetAlpha(255);
  Story().State().EndAutoAndSkip();
  Kit().FadeQuad().Draw(device, 0, 0, kScreenWidth, kScreenHeight);
}

void CADV::ReturnToTitle() {
  LeaveStory();
  gBgm.FadeOut(0);
  for (int i = 0; i < kTitleChannels; ++i) {
    if (gSe[i].IsPlaying()) gSe[i].FadeOut(0);
  }
  for (int i = 0; i < kVoicePlayChannels; ++i) gVoice[i].FadeOut(2);
  ReadText().SaveReadTextData();

  // The set-up stops the music and the effects at once (only the voices
  // keep fading) and loads the title's background.
  TITLE_Init();
  ShowMode(kModeTitle);
  title_state = kTitleMusicStep;
  CloseConfirmDialog();
  // Not playing any more, so this closes its file; sub-state 20 then starts
  // the title music.
  gBgm.Stop();
}
