// The rollback screen (GameMode 5): the backlog paged in the message
// window over the story's layers, with the restore and close buttons
// sliding in along the bottom, two arrows and a scroll bar at the right.
//
// Selections: 1 the restore button, 2 the close button, 3 the up arrow,
// 4 the down arrow, 5 the scroll bar. The selection stays when the pointer
// leaves; the decide keys act on it wherever the pointer is.
//
// The screen has no procedure: Flip draws and reads the input.
#include <algorithm>

#include "base/frame_context.h"
#include "base/frame_input.h"
#include "base/game_mode.h"
#include "base/input_devices.h"
#include "base/navigator.h"
#include "resources/interface_kit.h"
#include "screens/rollback_screen.h"
#include "screens/scene_restore.h"
#include "script/message_window.h"
#include "script/scene_record.h"
#include "script/story.h"
#include "sound/script_sound.h"

namespace {

// The rollback colour of the texts shown (16-bit, as the speakers' colours).
constexpr uint16_t kRollbackTextColour = 0xFFF0;
// The buttons slide in from the right at this many pixels per millisecond.
constexpr float kSlidePixelsPerMs = 0.896f;
constexpr float kRestoreRestX = 576;
constexpr float kCloseRestX = 704;
constexpr float kButtonY = 572;
// The buttons' hit band (strict): y 556..604, restore x 576..704, close
// x 704..768.
constexpr int32_t kButtonTop = 556;
constexpr int32_t kButtonBottom = 604;
constexpr int32_t kRestoreLeft = 576;
constexpr int32_t kRestoreRight = 704;
constexpr int32_t kCloseRight = 768;
constexpr ScreenRect kUpArrow = {760, 446, 776, 462};
constexpr ScreenRect kDownArrow = {760, 533, 776, 549};
// The scroll bar: its track (drawn 16x67 from (760, 464)) and the part of
// it the pointer drags the thumb in.
constexpr float kTrackX = 760;
constexpr float kTrackY = 464;
constexpr float kTrackHeight = 67;
constexpr int32_t kDragLeft = 760;
constexpr int32_t kDragRight = 776;
constexpr int32_t kDragTop = 464;
constexpr int32_t kDragBottom = 531;
constexpr int kTrackAlpha = 64;
constexpr uint32_t kLitTint = 0xFFB060;
constexpr uint32_t kPlainTint = 0xFFFFFF;
// Parts of one page: more PutText calls than a page can ever need.
constexpr int kMaxPageParts = 128;

bool Inside(int32_t low, int32_t value, int32_t high) { return low < value && value < high; }

}  // namespace

CRollbackScreen::CRollbackScreen(CStory& story, CMessageWindow& window, CInterfaceKit& kit, CSprite (&icons)[2],
                                 IStorySoundSource& sound, ISceneRestore& restore, INavigator& navigator)
    : story_(story),
      window_(window),
      kit_(kit),
      icons_(icons),
      sound_(sound),
      restore_(restore),
      navigator_(navigator) {}

bool CRollbackScreen::RollbackEntryRestorable() const {
  return rollback_entry >= 0 && rollback_entry < CSceneHistory::kHistoryDepth &&
         story_.History().Entry(rollback_entry).rollback_enabled != 0;
}

void CRollbackScreen::ShowRollbackEntry(int32_t n) {
  if (n < 0 || n >= CSceneHistory::kHistoryDepth) return;
  const BacklogEntry& entry = story_.History().Backlog(n);
  window_.Box().PutText(-1);
  window_.Box().ShowNameWindow(entry.name_plate);
  window_.Box().SetName(RecordText(entry.name));
  for (int line = 0; line < 3; ++line) window_.Box().SetLine(line, RecordText(entry.lines[line]));
  // Every part of the page at once, past its pause signs.
  for (int part = 0; part < kMaxPageParts && window_.Box().PutText(1) != 1; ++part) {
  }
}

void CRollbackScreen::Open(uint32_t ms) {
  if (story_.History().Count() < 2) return;
  window_.Box().SaveState();
  window_.Box().PutText(-1);
  rollback_entry = story_.History().Count() - 2;
  window_.Box().SetTextColor(kRollbackTextColour);
  ShowRollbackEntry(rollback_entry);
  window_.Box().ShowWaitIcon(0);
  window_.Box().Draw(static_cast<int>(ms));
  rollback_return_mode = navigator_.Mode();
  navigator_.ShowMode(kModeRollback);
  rollback_slide = 1;
  rollback_restore_x = 800;
  rollback_close_x = 1056;
  rollback_selection = kRollbackCloseButton;
}

void CRollbackScreen::LeaveRollback(const FrameContext& frame) {
  window_.Box().RestoreState();
  navigator_.ShowMode(rollback_return_mode);
  window_.Box().Draw(static_cast<int>(frame.ms));
}

void CRollbackScreen::Flip(FrameContext& frame) {
  // 1. The story's layers as the backdrop.
  story_.Bg().UpdateBGLayer();
  story_.Chr().UpdateChrLayer();

  // 2. The buttons slide in; the close button, which has further to go,
  // ends the slide.
  if (rollback_slide == 1) SlideRollbackButtons(frame.ms);

  // 3. At rest: the arrow keys and the pointer choose.
  const bool restorable = RollbackEntryRestorable();
  bool over_button = false;
  if (rollback_slide == 0 && !frame.input.DialogOpen()) over_button = ChooseRollbackItem(frame.input, restorable);

  // 4. The buttons; the restore button only where the entry may be
  // returned to.
  if (restorable) {
    kit_.RollbackButtonWide(rollback_selection == kRollbackRestoreButton ? 1 : 0)
        .Draw(frame.device, rollback_restore_x, kButtonY, 128, 16);
  }
  kit_.RollbackButtonSmall(rollback_selection == kRollbackCloseButton ? 1 : 0)
      .Draw(frame.device, rollback_close_x, kButtonY, 64, 16);

  // 5. An open confirm dialog takes the input.
  bool dragged = false;
  if (!frame.input.DialogOpen() && ReadRollbackInput(frame, restorable, over_button, dragged)) return;

  // 12. The window with the shown entry, the scroll bar and the arrows.
  DrawRollbackPage(frame, dragged);
}

void CRollbackScreen::SlideRollbackButtons(uint32_t ms) {
  const float step = kSlidePixelsPerMs * static_cast<float>(ms);
  rollback_restore_x = std::max(rollback_restore_x - step, kRestoreRestX);
  rollback_close_x -= step;
  if (rollback_close_x <= kCloseRestX) {
    rollback_close_x = kCloseRestX;
    rollback_slide = 0;
  }
}

bool CRollbackScreen::ChooseRollbackItem(CFrameInput& input, bool restorable) {
  bool over_button = false;
  rollback_restore_x = kRestoreRestX;
  rollback_close_x = kCloseRestX;
  if (input.Devices().IsKeyPressed(kDikLeft)) rollback_selection = kRollbackRestoreButton;
  if (input.Devices().IsKeyPressed(kDikRight)) rollback_selection = kRollbackCloseButton;
  if (Inside(kButtonTop, input.PointerY(), kButtonBottom)) {
    if (Inside(kRestoreLeft, input.PointerX(), kRestoreRight) && restorable) {
      rollback_selection = kRollbackRestoreButton;
      over_button = true;
    }
    if (Inside(kRestoreRight, input.PointerX(), kCloseRight)) {
      rollback_selection = kRollbackCloseButton;
      over_button = true;
    }
  }
  const ScreenRect box = PointerBox(input.PointerX(), input.PointerY());
  if (RectOverlap(&box, &kUpArrow)) {
    rollback_selection = kRollbackUpArrow;
    over_button = true;
  }
  if (RectOverlap(&box, &kDownArrow)) {
    rollback_selection = kRollbackDownArrow;
    over_button = true;
  }
  return over_button;
}

bool CRollbackScreen::ReadRollbackInput(FrameContext& frame, bool restorable, bool over_button, bool& dragged) {
  CFrameInput& input = frame.input;
  // 6. A click decides on a button under the pointer; a decide key on
  // the selection, wherever the pointer is.
  const bool decided = input.PointerOrKeyDecided(over_button);

  // 7. The scroll bar: with the left button held in it, the thumb follows
  // the pointer.
  const int32_t count = story_.History().Count();
  if (!over_button && count > 2 && Inside(kDragLeft, input.PointerX(), kDragRight) &&
      Inside(kDragTop, input.PointerY(), kDragBottom)) {
    dragged = true;
    DragRollbackThumb(input, count);
  }

  // 8. Paging: back through the older texts, forward to the newest, past
  // which the screen is left.
  bool leave = PageRollback(input, count);

  // 9. The decision.
  if (!leave && decided) {
    switch (rollback_selection) {
      case kRollbackRestoreButton:
        // Paging in the same frame may have moved to another entry: the
        // one restored must be restorable too.
        if (restorable && RollbackEntryRestorable()) {
          RestoreRollbackEntry();
          return true;
        }
        break;
      case kRollbackCloseButton:
        leave = true;
        break;
      case kRollbackUpArrow:
        PageRollbackBack();
        break;
      case kRollbackDownArrow:
        // The arrow never leaves the screen.
        if (rollback_entry < count - 2) {
          ++rollback_entry;
          ShowRollbackEntry(rollback_entry);
        }
        break;
      default:
        break;
    }
  }

  // 10. Cancel: Esc, or a right click with the pointer inside the window.
  const ScreenRect pointer_only = {0, 0, -1, -1};
  if (!leave && (input.Devices().IsKeyPressed(kDikEscape) || input.CheckDecideCancel(kCancel, &pointer_only)))
    leave = true;

  // 11. Leaving puts the story back as it was.
  if (leave) {
    LeaveRollback(frame);
    return true;
  }
  return false;
}

void CRollbackScreen::DragRollbackThumb(CFrameInput& input, int32_t count) {
  rollback_selection = kRollbackScrollBar;
  if (input.Devices().IsMouseButtonDown(0)) {
    const int32_t step = 63 / (count - 1);
    const int32_t entry = std::clamp(((input.PointerY() - 468) - step / 2) / step, 0, count - 2);
    if (entry != rollback_entry) {
      rollback_entry = entry;
      ShowRollbackEntry(rollback_entry);
    }
  }
}

bool CRollbackScreen::PageRollback(CFrameInput& input, int32_t count) {
  // Every key and the wheel are read, so that a press is not left for a
  // later frame.
  const int wheel = input.Devices().GetWheel();
  const bool page_up = input.Devices().IsKeyPressed(kDikPrior);
  const bool keypad_up = input.Devices().IsKeyPressed(kDikNumpad9);
  const bool page_down = input.Devices().IsKeyPressed(kDikNext);
  const bool keypad_down = input.Devices().IsKeyPressed(kDikNumpad3);
  if (page_up || keypad_up || wheel > 0) PageRollbackBack();
  if (page_down || keypad_down || wheel < 0) {
    if (rollback_entry >= count - 2) return true;
    ++rollback_entry;
    ShowRollbackEntry(rollback_entry);
  }
  return false;
}

void CRollbackScreen::PageRollbackBack() {
  rollback_entry = std::max(rollback_entry - 1, 0);
  ShowRollbackEntry(rollback_entry);
}

void CRollbackScreen::RestoreRollbackEntry() {
  // The story returns to the shown text: the sounds of this scene fade
  // (the voices slowest), then the entry replaces the scene.
  IScriptSoundPlayers& sound = sound_.StorySound();
  sound.MusicFadeOut(0);
  for (int i = 0; i < kSeRecordChannels; ++i) {
    if (sound.EffectIsPlaying(i)) sound.EffectFadeOut(i, 0);
    sound.VoiceFadeOut(i, 2);
  }
  restore_.RestoreRollback(rollback_entry);
  story_.State().EndAutoAndSkip();
  navigator_.ShowMode(kModeStory);
}

void CRollbackScreen::DrawRollbackPage(const FrameContext& frame, bool dragged) {
  window_.Box().Draw(static_cast<int>(frame.ms));
  // The fade quad is shared: its corner alphas go back as they were.
  int corner_alpha[4];
  for (int corner = 0; corner < 4; ++corner) corner_alpha[corner] = kit_.FadeQuad().GetAlpha(corner);
  kit_.FadeQuad().SetAlpha(kTrackAlpha);
  kit_.FadeQuad().Draw(frame.device, kTrackX, kTrackY, 16, kTrackHeight);
  for (int corner = 0; corner < 4; ++corner) kit_.FadeQuad().SetCornerAlpha(corner, corner_alpha[corner]);

  CSprite& arrow = icons_[1];
  arrow.SetColor(rollback_selection == kRollbackUpArrow ? kLitTint : kPlainTint);
  arrow.Draw(frame.device, static_cast<float>(kUpArrow.left), static_cast<float>(kUpArrow.top), 16, 16);
  arrow.SetColor(rollback_selection == kRollbackDownArrow ? kLitTint : kPlainTint);
  arrow.DrawRotated(frame.device, static_cast<float>(kDownArrow.left), static_cast<float>(kDownArrow.top), 16, 16, 180);
  if (story_.History().Count() > 2) {
    CSprite& thumb = icons_[0];
    thumb.SetColor(dragged ? kLitTint : kPlainTint);
    const float y =
        462.0f + 55.0f * static_cast<float>(rollback_entry) / static_cast<float>(story_.History().Count() - 2);
    thumb.Draw(frame.device, kTrackX, y, 16, 16);
  }
}
