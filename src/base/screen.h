// One screen of the game object's dispatch: each frame the screen of the
// current GameMode runs its procedure, then the screen of the mode the
// procedure left runs its drawing step.
#pragma once

struct FrameContext;

class IScreen {
 public:
  virtual ~IScreen() = default;
  // Input and state. The title and the rollback screen keep this empty
  // one: their drawing step reads the input too.
  virtual void Proc(FrameContext& frame) {}
  // The drawing step.
  virtual void Flip(FrameContext& frame) = 0;
};
