// A screen whose procedure and drawing step are methods of the game
// object (a null step does nothing): how the game's screens that are still
// its methods take their place in the dispatch.
#pragma once

#include "app/adv.h"
#include "base/screen.h"

template <void (CADV::*ProcStep)(), void (CADV::*FlipStep)()>
class CMethodScreen final : public IScreen {
 public:
  explicit CMethodScreen(CADV& adv) : adv_(adv) {}
  void Proc(FrameContext&) override {
    if constexpr (ProcStep != nullptr) (adv_.*ProcStep)();
  }
  void Flip(FrameContext&) override {
    if constexpr (FlipStep != nullptr) (adv_.*FlipStep)();
  }

 private:
  CADV& adv_;
};
