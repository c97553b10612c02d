// The title screen (GameMode 6): the title picture with a column of seven
// menu items. Its frame both draws and reads the input; it starts a new
// story, leads to the other screens or asks whether to quit.
#include "screens/title_screen.h"

#include <cstdio>
#include <string>

#include "base/frame_context.h"
#include "base/frame_input.h"
#include "base/game_mode.h"
#include "base/log.h"
#include "base/navigator.h"
#include "base/screen_rect.h"
#include "platform/game_path.h"
#include "resources/pack_file.h"
#include "screens/picture_tiles.h"
#include "script/story.h"
#include "sound/script_sound.h"
#include "sound/system_sound.h"

namespace {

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
constexpr const char* kStartScript = "SCP\\startup.scp";

// The interface sounds by slot.
constexpr const char* kInterfaceSounds[] = {
    "SOUND\\SE\\SYSTEM\\ok.wav",      "SOUND\\SE\\SYSTEM\\cancel.wav", "SOUND\\SE\\SYSTEM\\logo.wav",
    "SOUND\\SE\\SYSTEM\\test.wav",    "SOUND\\SE\\SYSTEM\\watch01.wav", "SOUND\\SE\\SYSTEM\\beep01.wav",
    "SOUND\\SE\\SYSTEM\\beep02.wav",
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
void LoadTitlePicture(CImage32* picture, const char* name, const CPackFile& pack) {
  if (picture->LoadPngFromPack(name, pack) == 0) return;
  LogMessage(0, std::string(name) + ": the picture cannot be loaded; its tiles stay clear");
  picture->Release();
}

}  // namespace

CTitleScreen::CTitleScreen(CInterfaceKit& kit, CImage32& work_picture, const CPackFile& system_pack, CStory& story,
                           INavigator& navigator, ITitleHost& host, IScriptSoundPlayers& sound,
                           ISystemSoundPlayers& system_sound)
    : kit_(kit),
      work_picture_(work_picture),
      system_pack_(system_pack),
      story_(story),
      navigator_(navigator),
      host_(host),
      sound_(sound),
      system_sound_(system_sound) {}

void CTitleScreen::Init() {
  sound_.MusicFadeOut(1);
  for (int i = 0; i < kTitleChannels; ++i) sound_.EffectFadeOut(i, 0);

  title_state = 0;
  kit_.SetTitleTileCount(0);

  // The seven items, then the timed choice's panel, go through the title
  // textures one 16x16 tile after another (864 tiles: four textures).
  CTileCutter cutter(kit_.TitleTextures(), CInterfaceKit::kTitleTextureCount, CTileCutter::kKeepAtlas);
  if (cutter.Begin()) {
    char file_name[256] = {};
    for (int i = 0; i < kTitleItems; ++i) {
      std::snprintf(file_name, sizeof file_name, "SYSTEM\\TITLE\\%d.png", i);
      LoadTitlePicture(&work_picture_, file_name, system_pack_);
      cutter.Cut(work_picture_, kTitleItemCols, kTitleItemRows, &title_item_sprites[i][0][0]);
    }
    LoadTitlePicture(&work_picture_, "SYSTEM\\battle_select.png", system_pack_);
    cutter.Cut(work_picture_, CInterfaceKit::kBattlePanelCols, CInterfaceKit::kBattlePanelRows,
               &kit_.BattlePanelTile(0, 0));
    cutter.Finish();
    kit_.SetTitleTileCount(cutter.Counter());
  }

  // Whatever played before ends now, fades included.
  sound_.MusicStop();
  for (int i = 0; i < kTitleChannels; ++i) sound_.EffectStop(i);

  // A missing sound leaves its slot as it was.
  for (int i = 0; i < static_cast<int>(sizeof kInterfaceSounds / sizeof kInterfaceSounds[0]); ++i)
    system_sound_.Load(i, kInterfaceSounds[i]);

  host_.ShowTitleBackground();
}

void CTitleScreen::DrawTitleItems(CGfxDevice* device) {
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

void CTitleScreen::StartTitleMusic() {
  if (sound_.MusicIsPlaying() && sound_.MusicFileName().find(kTitleMusic) != std::string::npos) return;
  sound_.MusicStop();
  // A title music that cannot be opened leaves the title silent; the next
  // entry tries again.
  if (sound_.MusicOpen(GetWorkDir() + "\\SOUND\\BGM\\" + kTitleMusic) == 0) sound_.MusicPlay(true);
}

void CTitleScreen::TitleMenuFrame(FrameContext& frame) {
  story_.Bg().ShowChannel(0);
  bool over_item = false;
  if (!frame.input.DialogOpen()) {
    const ScreenRect pointer = PointerBox(frame.input.PointerX(), frame.input.PointerY(), 4);
    for (int i = 0; i < kTitleItems; ++i) {
      const ScreenRect hit = {kItemLeft, kItemTop + kItemPitch * i, kItemLeft + kItemHitWidth,
                              kItemTop + kItemPitch * i + kItemHitHeight};
      if (RectOverlap(&pointer, &hit)) {
        title_hover = i;
        over_item = true;
      }
    }
  }
  story_.Bg().UpdateBGLayer();
  DrawTitleItems(frame.device);
  if (frame.input.DialogOpen()) return;

  // A click decides only on an item; a decide key acts on the item last
  // under the pointer, wherever the pointer is now.
  const bool decided = frame.input.PointerOrKeyDecided(over_item);
  // A cancel means nothing here; its press is used up all the same.
  frame.input.CheckDecideCancel(kCancel, nullptr);
  if (!decided) return;

  system_sound_.Play(0, false);
  switch (title_hover) {
    case kItemNewGame:
      title_fade_timer = 0;
      story_.Interpreter().SetGalleryReturnMode(kModeStory);
      title_state = kTitleNewGame;
      break;
    case kItemLoad:
      story_.Interpreter().SetGalleryReturnMode(kModeStory);
      // A slot loaded from here offers the full system menu
      // (EnterLoaded).
      navigator_.EnterSaveLoad(false, kModeTitle);
      break;
    case kItemOptions:
      story_.Interpreter().SetGalleryReturnMode(kModeStory);
      navigator_.EnterOptions(kModeTitle);
      break;
    case kItemQuit:
      // Every way to the title leaves the dialog's kind at the quit
      // question.
      host_.OpenTitleConfirm();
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

void CTitleScreen::Flip(FrameContext& frame) {
  // The frame the title is entered in uses up a decide or cancel press.
  if (title_state >= 0 && title_state <= kTitleMusicStep) {
    frame.input.CheckDecideCancel(kDecide, nullptr);
    frame.input.CheckDecideCancel(kCancel, nullptr);
  }
  if (title_state < kTitleMenu) {
    kit_.FadeQuad().Draw(frame.device, 0, 0, kScreenWidth, kScreenHeight);
    title_state = kTitleMusicStep;
  }

  switch (title_state) {
    case kTitleMusicStep:
      story_.Bg().ShowChannel(0);
      story_.Bg().UpdateBGLayer();
      StartTitleMusic();
      title_state = kTitleMenu;
      break;
    case kTitleMenu:
      TitleMenuFrame(frame);
      break;
    case kTitleNewGame:
      story_.Bg().UpdateBGLayer();
      title_fade_timer += kNewGameFadeRate * static_cast<float>(frame.ms);
      kit_.FadeQuad().SetAlpha(static_cast<int>(title_fade_timer));
      kit_.FadeQuad().Draw(frame.device, 0, 0, kScreenWidth, kScreenHeight);
      if (title_fade_timer > kNewGameFadeEnd) host_.StartTitleStory(kStartScript);
      break;
    case kTitleCgGallery:
    case kTitleMemories:
    case kTitleMovieGallery:
    case kTitleSoundGallery:
      // The gallery is set up and shown from the next frame; coming back
      // starts at the title music.
      if (title_state == kTitleCgGallery) {
        navigator_.EnterGallery(kModeCgGallery);
      } else if (title_state == kTitleMemories) {
        navigator_.EnterGallery(kModeMemories);
      } else if (title_state == kTitleMovieGallery) {
        navigator_.EnterGallery(kModeMovieGallery);
      } else {
        navigator_.EnterGallery(kModeSoundGallery);
      }
      story_.Interpreter().SetGalleryReturnMode(kModeTitle);
      title_state = kTitleMusicStep;
      break;
    default:
      break;
  }
}

void CTitleScreen::SelectGallery(int32_t gallery_mode) {
  if (gallery_mode == kModeCgGallery) {
    title_state = kTitleCgGallery;
  } else if (gallery_mode == kModeMemories) {
    title_state = kTitleMemories;
  } else if (gallery_mode == kModeMovieGallery) {
    title_state = kTitleMovieGallery;
  } else if (gallery_mode == kModeSoundGallery) {
    title_state = kTitleSoundGallery;
  }
}
