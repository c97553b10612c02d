// The movie gallery (GameMode 11): the nine movies of the story, listed
// once the story has loaded them and played full screen, with a pulsing
// highlight on the selected row and the previous, play, stop and next
// buttons.
#pragma once

#include <cstdint>
#include <string>

#include "base/screen.h"

class CGalleryKit;
class CGalleryRecord;
class CInterfaceKit;
class CMovieScreen;
class CSprite;
class CTitleScreen;
class INavigator;
struct SettingsBlock;

class CMovieGallery final : public IScreen {
 public:
  static constexpr int kEntries = 9;

  // gallery: the control buttons and the highlight; title: the menu
  // item pictures (the heading); navigator: the way back to the title;
  // movie: the player the movies play through; kit: the list's pieces,
  // frame and font; record: which movies are unlocked.
  CMovieGallery(CGalleryKit& gallery, CTitleScreen& title, INavigator& navigator, CMovieScreen& movie,
                CInterfaceKit& kit, const CGalleryRecord& record);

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
  void PlayMovieModeEntry(const SettingsBlock& settings);
  // The movie of entry k: "DATA\1\f<k+1>add" or, at the low movie
  // resolution, "DATA\2\...".
  static std::string MovieModePath(const SettingsBlock& settings, int32_t entry);

  CGalleryKit& gallery_;
  CTitleScreen& title_;
  INavigator& navigator_;
  CMovieScreen& movie_;
  CInterfaceKit& kit_;
  const CGalleryRecord& record_;

  int32_t moviemode_hover_kind = 0;
  int32_t moviemode_action = 0;
  int32_t moviemode_phase = 0;
  int32_t moviemode_selection = 0;
};
