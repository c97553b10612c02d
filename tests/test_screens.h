// Screens of a test's own in the game object's dispatch, made of plain
// functions of the game object, to watch the dispatch or to run a part of
// the story frame alone:
//
//   CTestScreens screens;
//   screens.Set(kModeStory, RunStory, DrawStory);  // procedure, drawing step (either may be null)
//   screens.Install(host.adv());
//
// Once installed only these run: every other mode runs nothing and the
// confirm dialog's step runs only when SetDialog gave one. The object must
// outlive the frames it serves.
#pragma once

#include <array>
#include <cstdint>

#include "app/adv.h"
#include "base/screen.h"

class CStepScreen final : public IScreen {
 public:
  using Step = void (*)(CADV& adv);
  CStepScreen() = default;
  CStepScreen(CADV* adv, Step proc, Step flip) : adv_(adv), proc_(proc), flip_(flip) {}
  void Proc(FrameContext&) override {
    if (proc_ != nullptr) proc_(*adv_);
  }
  void Flip(FrameContext&) override {
    if (flip_ != nullptr) flip_(*adv_);
  }

 private:
  CADV* adv_ = nullptr;
  Step proc_ = nullptr;
  Step flip_ = nullptr;
};

class CTestScreens {
 public:
  using Step = CStepScreen::Step;

  // The screen of a mode, and the dialog's step (its drawing step).
  void Set(int32_t mode, Step proc, Step flip) {
    steps_[static_cast<size_t>(mode)] = {proc, flip};
  }
  void SetDialog(Step step) { dialog_ = {nullptr, step}; }

  // Puts these screens in place of the game object's; Restore puts the
  // ones they replaced back.
  void Install(CADV& adv) {
    installed_on_ = &adv;
    for (int32_t mode = 0; mode < kGameModeCount; ++mode) replaced_[static_cast<size_t>(mode)] = adv.Screen(mode);
    replaced_dialog_ = adv.Dialog();
    for (int32_t mode = 0; mode < kGameModeCount; ++mode) {
      const Steps& steps = steps_[static_cast<size_t>(mode)];
      screens_[static_cast<size_t>(mode)] = CStepScreen(&adv, steps.proc, steps.flip);
      adv.SetScreen(mode, steps.Any() ? &screens_[static_cast<size_t>(mode)] : nullptr);
    }
    dialog_screen_ = CStepScreen(&adv, nullptr, dialog_.flip);
    adv.SetDialog(dialog_.Any() ? &dialog_screen_ : nullptr);
  }
  void Restore() {
    if (installed_on_ == nullptr) return;
    for (int32_t mode = 0; mode < kGameModeCount; ++mode)
      installed_on_->SetScreen(mode, replaced_[static_cast<size_t>(mode)]);
    installed_on_->SetDialog(replaced_dialog_);
    installed_on_ = nullptr;
  }

 private:
  struct Steps {
    Step proc = nullptr;
    Step flip = nullptr;
    bool Any() const { return proc != nullptr || flip != nullptr; }
  };
  std::array<Steps, kGameModeCount> steps_{};
  Steps dialog_;
  std::array<CStepScreen, kGameModeCount> screens_{};
  CStepScreen dialog_screen_;
  CADV* installed_on_ = nullptr;
  std::array<IScreen*, kGameModeCount> replaced_{};
  IScreen* replaced_dialog_ = nullptr;
};
