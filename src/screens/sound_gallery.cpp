// The sound gallery (GameMode 12): the music tracks of
// "CONFIG\SOUNDMODE.TXT" in a list over "CONFIG\SOUNDMODE.png", a pulsing
// highlight on the selected one, and the previous, play, stop and next
// buttons. Tracks play looped on the music player; leaving stops them, so
// the title starts its own music again.
#include "screens/sound_gallery.h"

#include <string>

#include "base/frame_context.h"
#include "base/frame_input.h"
#include "base/input_devices.h"
#include "base/navigator.h"
#include "base/settings_store.h"
#include "resources/interface_kit.h"
#include "resources/text_layout.h"
#include "script/gallery_record.h"
#include "sound/script_sound.h"
#include "sound/sound_volume.h"

namespace {

constexpr const char* kBackground = "CONFIG\\SOUNDMODE.png";

constexpr float kListX = 64;
constexpr float kListY = 270;
constexpr float kListW = 670;
constexpr float kListH = 170;
constexpr int32_t kRowPitch = 17;
constexpr float kHighlightH = 16;
constexpr uint32_t kHighlightColour = 0xCC3300;
constexpr int32_t kTitleLeft = 70;
constexpr int32_t kTitleRight = 422;
constexpr int32_t kTitleHeight = 22;

}  // namespace

CSoundGallery::CSoundGallery(CGalleryKit& gallery, CInterfaceKit& kit, const CGalleryRecord& record,
                             const CSettingsStore& settings, INavigator& navigator, IScriptSoundPlayers& music)
    : gallery_(gallery), kit_(kit), record_(record), settings_(settings), navigator_(navigator), music_(music) {}

void CSoundGallery::Open(CGfxDevice* device) {
  gallery_.SetupGalleryButtons();
  sound_hover_kind = CGalleryKit::kGalleryHoverItem;
  sound_action = CGalleryKit::kGalleryPrevious;
  sound_phase = 0;
  sound_selection = 0;
  // The volume of the settings' music level, whether the music is switched
  // on or not; the music playing now goes on.
  music_.MusicSetVolume(MusicLevelPercent(settings_.Record().bgm_level));
  gallery_.CutGalleryBackground(device, kBackground, sound_bg_textures, sound_bg_cells);
}

void CSoundGallery::PlaySoundModeTrack() {
  if (sound_selection < 0 || sound_selection >= record_.SoundCount()) return;
  // Refused while music plays: play does nothing until stop.
  if (music_.MusicOpen("SOUND\\BGM\\" + record_.SoundEntry(sound_selection).file) == 0) music_.MusicPlay(true);
}

void CSoundGallery::Proc(FrameContext& frame) {
  if (frame.input.DialogOpen()) return;
  const bool over_something = gallery_.HitGalleryButtons(frame.input, &sound_hover_kind, &sound_action);

  if (frame.input.CheckDecideCancel(kCancel, nullptr)) {
    navigator_.LeaveGalleryForTitle(true);
    return;
  }
  if (!frame.input.PointerOrKeyDecided(over_something)) return;

  if (sound_hover_kind == CGalleryKit::kGalleryHoverBack) {
    navigator_.LeaveGalleryForTitle(true);
    return;
  }
  if (sound_hover_kind != CGalleryKit::kGalleryHoverItem) return;

  switch (sound_action) {
    case CGalleryKit::kGalleryPrevious:
    case CGalleryKit::kGalleryNext:
      // An empty list has nothing to step to (the selection stays 0).
      if (record_.SoundCount() <= 0) break;
      if (sound_action == CGalleryKit::kGalleryPrevious) {
        sound_selection = sound_selection <= 0 ? record_.SoundCount() - 1 : sound_selection - 1;
      } else {
        sound_selection = sound_selection >= record_.SoundCount() - 1 ? 0 : sound_selection + 1;
      }
      // A track that plays gives way to the new selection.
      if (music_.MusicIsPlaying()) {
        music_.MusicStop();
        PlaySoundModeTrack();
      }
      break;
    case CGalleryKit::kGalleryPlay:
      PlaySoundModeTrack();
      break;
    case CGalleryKit::kGalleryStop:
      music_.MusicStop();
      break;
    default:
      break;
  }
}

void CSoundGallery::Flip(FrameContext& frame) {
  gallery_.DrawGalleryBackground(frame.device, sound_bg_cells);
  kit_.DrawFrameBoxBordered(frame.device, kListX, kListY, kListW, kListH, 0x333333, 0xA0A0FF);
  gallery_.DrawGalleryButtons(frame.device, sound_hover_kind, sound_action, true);
  gallery_.DrawGalleryHighlight(frame.device, frame.ms, &sound_phase, kHighlightColour, kListX,
                                kListY + static_cast<float>(kRowPitch * sound_selection), kListW, kHighlightH);
  for (int32_t i = 0; i < record_.SoundCount(); ++i) {
    const TextRect rect = {kTitleLeft, static_cast<int32_t>(kListY) + kRowPitch * i, kTitleRight,
                           static_cast<int32_t>(kListY) + kTitleHeight + kRowPitch * i};
    kit_.Font(kFontMedium).DrawText(record_.SoundEntry(i).title.c_str(), rect, 0xFFFFFFFF, DT_LEFT | DT_TOP);
  }
}

void CSoundGallery::ReleaseTextures() {
  for (CDynamicTexture& texture : sound_bg_textures) texture.Release();
}
