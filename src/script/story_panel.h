// What the story frame asks of the control panel above it: the panel's
// step in the story's drawing (it draws the message window and the panel
// and runs the system menu while that is open), whether the system menu
// is open, and whether the pointer is on one of the panel's buttons. Both
// of the last two hold the story: their clicks are their own.
#pragma once

struct FrameContext;

class IStoryPanel {
 public:
  virtual ~IStoryPanel() = default;
  // The panel's step of the story frame's drawing (the message window, the
  // panel, the open system menu).
  virtual void Run(FrameContext& frame) = 0;
  // The system menu is open (or sliding).
  virtual bool MenuOpen() const = 0;
  // The pointer is on the panel's auto or skip button.
  virtual bool PointerOnButton() const = 0;
};
