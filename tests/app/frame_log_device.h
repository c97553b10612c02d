// A drawing device that forwards everything to a real one and writes the
// frame's calls (level test, reset, clear, scene, back-buffer reads, present,
// shutdown) into a log the test keeps, with failures it can inject.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gfx_device.h"

using FrameLog = std::vector<std::string>;

// The log is shared with the test, so entries such as "shutdown" can still be read after the
// device is gone. Render states, textures and draws are forwarded without an entry, which keeps a
// frame's log down to the steps whose order matters.
class CFrameLogDevice : public CGfxDevice {
 public:
  CFrameLogDevice(std::unique_ptr<CGfxDevice> inner, std::shared_ptr<FrameLog> log)
      : inner_(std::move(inner)), log_(std::move(log)) {}

  // The three counters are budgets: a failing call takes one off its counter, returns false and is
  // not forwarded. With fail_clears = 1 the first Clear fails and the second reaches the inner
  // device.
  int fail_clears = 0;    // the next clears fail
  int fail_presents = 0;  // the next presents fail
  int fail_readbacks = 0; // the next back-buffer reads fail

  GfxCoopLevel TestCooperativeLevel() override {
    // The entry is the same whatever level comes back. What the frame does about the level shows
    // in the entries that follow.
    log_->push_back("level");
    return inner_->TestCooperativeLevel();
  }
  bool Reset() override {
    // Forwarded before logging, because the entry depends on the outcome. Reset failures are
    // injected in the inner device, not counted here.
    const bool ok = inner_->Reset();
    log_->push_back(ok ? "reset" : "reset failed");
    return ok;
  }
  bool Clear(bool color, uint32_t argb, bool depth, float z) override {
    if (fail_clears > 0) {
      --fail_clears;
      log_->push_back("clear failed");
      return false;
    }
    log_->push_back("clear");
    return inner_->Clear(color, argb, depth, z);
  }
  bool BeginScene() override {
    log_->push_back("begin");
    return inner_->BeginScene();
  }
  bool EndScene() override {
    log_->push_back("end");
    return inner_->EndScene();
  }
  bool Present() override {
    if (fail_presents > 0) {
      --fail_presents;
      // Logged in place of "present", never in addition to it, so one call makes one entry.
      log_->push_back("present failed");
      return false;
    }
    log_->push_back("present");
    return inner_->Present();
  }
  void SetRenderState(GfxState state, uint32_t value) override { inner_->SetRenderState(state, value); }
  uint32_t GetRenderState(GfxState state) const override { return inner_->GetRenderState(state); }
  void SetTextureStageState(GfxStageState state, uint32_t op) override { inner_->SetTextureStageState(state, op); }
  uint32_t GetTextureStageState(GfxStageState state) const override { return inner_->GetTextureStageState(state); }
  void SetTexture(const std::shared_ptr<CGfxTexture>& texture) override { inner_->SetTexture(texture); }
  CGfxTexture* GetTexture() const override { return inner_->GetTexture(); }
  bool DrawPrimitiveUP(GfxPrimitive type, uint32_t count, const GfxVertex* vertices) override {
    return inner_->DrawPrimitiveUP(type, count, vertices);
  }
  std::shared_ptr<CGfxTexture> CreateTexture(int width, int height, GfxFormat format,
                                             GfxTextureError* error) override {
    return inner_->CreateTexture(width, height, format, error);
  }
  int MaxTextureSize() const override { return inner_->MaxTextureSize(); }
  bool ReadBackBuffer(std::vector<uint32_t>* pixels) override {
    if (fail_readbacks > 0) {
      // An injected failure leaves the caller's pixels untouched.
      --fail_readbacks;
      log_->push_back("read back failed");
      return false;
    }
    log_->push_back("read back");
    return inner_->ReadBackBuffer(pixels);
  }
  bool IsOffscreen() const override { return inner_->IsOffscreen(); }
  std::string Description() const override { return inner_->Description(); }
  void Shutdown() override {
    log_->push_back("shutdown");
    inner_->Shutdown();
  }
  // Goes to the inner device, which is the one that TestCooperativeLevel asks. Injecting writes no
  // entry, so preparing a case does not disturb the expected log.
  void InjectCooperativeLevel(GfxCoopLevel level) override { inner_->InjectCooperativeLevel(level); }
  void InjectResetFailures(int count) override { inner_->InjectResetFailures(count); }
  Stats GetStats() const override { return inner_->GetStats(); }

 private:
  std::unique_ptr<CGfxDevice> inner_;
  std::shared_ptr<FrameLog> log_;
};
