// The sound gallery (GameMode 12): the music tracks of
// "CONFIG\SOUNDMODE.TXT" in a list over "CONFIG\SOUNDMODE.png", a pulsing
// highlight on the selected one, and the previous, play, stop and next
// buttons. Tracks play looped on the music player; leaving stops them, so
// the title starts its own music again.
#include <string>

#include "app/adv.h"
#include "base/frame_context.h"
#include "resources/text_layout.h"
#include "screens/sound_gallery.h"
#include "sound/sound_device.h"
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

CSoundGallery::CSoundGallery(CADV& adv) : adv_(adv) {}

void CSoundGallery::Open() {
  adv_.SetupGalleryButtons();
  sound_hover_kind = CADV::kGalleryHoverItem;
  sound_action = CADV::kGalleryPrevious;
  sound_phase = 0;
  sound_selection = 0;
  // The volume of the settings' music level, whether the music is switched
  // on or not; the music playing now goes on.
  gBgm.SetVolume(MusicLevelPercent(adv_.Settings().Record().bgm_level));
  adv_.CutGalleryBackground(kBackground, sound_bg_textures, sound_bg_cells);
}

void CSoundGallery::PlaySoundModeTrack() {
  if (sound_selection < 0 || sound_selection >= adv_.GalleryRecord().SoundCount()) return;
  // Refused while music plays: play does nothing until stop.
  if (gBgm.Open("SOUND\\BGM\\" + adv_.GalleryRecord().SoundEntry(sound_selection).file) == 0) gBgm.Play(true);
}

void CSoundGallery::Proc(FrameContext& frame) {
  if (frame.input.DialogOpen()) return;
  const bool over_something = adv_.HitGalleryButtons(&sound_hover_kind, &sound_action);

  if (frame.input.CheckDecideCancel(kCancel, nullptr)) {
    adv_.LeaveGalleryForTitle(true);
    return;
  }
  if (!frame.input.PointerOrKeyDecided(over_something)) return;

  if (sound_hover_kind == CADV::kGalleryHoverBack) {
    adv_.LeaveGalleryForTitle(true);
    return;
  }
  if (sound_hover_kind != CADV::kGalleryHoverItem) return;

  switch (sound_action) {
    case CADV::kGalleryPrevious:
    case CADV::kGalleryNext:
      // An empty list has nothing to step to (the selection stays 0).
      if (adv_.GalleryRecord().SoundCount() <= 0) break;
      if (sound_action == CADV::kGalleryPrevious) {
        sound_selection = sound_selection <= 0 ? adv_.GalleryRecord().SoundCount() - 1 : sound_selection - 1;
      } else {
        sound_selection = sound_selection >= adv_.GalleryRecord().SoundCount() - 1 ? 0 : sound_selection + 1;
      }
      // A track that plays gives way to the new selection.
      if (gBgm.IsPlaying()) {
        gBgm.Stop();
        PlaySoundModeTrack();
      }
      break;
    case CADV::kGalleryPlay:
      PlaySoundModeTrack();
      break;
    case CADV::kGalleryStop:
      gBgm.Stop();
      break;
    default:
      break;
  }
}

void CSoundGallery::Flip(FrameContext& frame) {
  adv_.DrawGalleryBackground(sound_bg_cells);
  adv_.Kit().DrawFrameBoxBordered(frame.device, kListX, kListY, kListW, kListH, 0x333333, 0xA0A0FF);
  adv_.DrawGalleryButtons(sound_hover_kind, sound_action, true);
  adv_.DrawGalleryHighlight(&sound_phase, kHighlightColour, kListX,
                            kListY + static_cast<float>(kRowPitch * sound_selection), kListW, kHighlightH);
  for (int32_t i = 0; i < adv_.GalleryRecord().SoundCount(); ++i) {
    const TextRect rect = {kTitleLeft, static_cast<int32_t>(kListY) + kRowPitch * i, kTitleRight,
                           static_cast<int32_t>(kListY) + kTitleHeight + kRowPitch * i};
    adv_.Kit()
        .Font(kFontMedium)
        .DrawText(adv_.GalleryRecord().SoundEntry(i).title.c_str(), rect, 0xFFFFFFFF, DT_LEFT | DT_TOP);
  }
}

void CSoundGallery::ReleaseTextures() {
  for (CDynamicTexture& texture : sound_bg_textures) texture.Release();
}
