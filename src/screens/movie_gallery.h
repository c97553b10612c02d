// The movie gallery (GameMode 11): the nine movies of the story, listed
// once the story has loaded them and played full screen, with a pulsing
// highlight on the selected row and the previous, play, stop and next
// buttons.
#pragma once

#include <cstdint>
#include <string>

#include "base/screen.h"

class CADV;

class CMovieGallery final : public IScreen {
 public:
  // adv: the game object, for the gallery record, the shared gallery
  // drawing and buttons, the movie player, the title's pictures and the
  // way back to the title, until those are areas of their own.
  explicit CMovieGallery(CADV& adv);

  // Entering: the control buttons and nothing chosen; no picture, the
  // music as it is.
  void Open();
  void Proc(FrameContext& frame) override;
  void Flip(FrameContext& frame) override;

  // The hover kind and control button under the pointer, the highlight's
  // pulse phase (ms into its 3.6 s) and the selected row.
  int32_t HoverKind() const { return moviemode_hover_kind; }
  int32_t Action() const { return moviemode_action; }
  int32_t Phase() const { return moviemode_phase; }
  int32_t Selection() const { return moviemode_selection; }

 private:
  // The selected movie, when unlocked, plays full screen.
  void PlayMovieModeEntry();
  // The movie of entry k: "DATA\1\f<k+1>add" or, at the low movie
  // resolution, "DATA\2\...".
  std::string MovieModePath(int32_t entry) const;

  CADV& adv_;

  int32_t moviemode_hover_kind = 0;
  int32_t moviemode_action = 0;
  int32_t moviemode_phase = 0;
  int32_t moviemode_selection = 0;
};
