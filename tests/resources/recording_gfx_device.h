// A drawing device that draws nothing and records the calls that change
// what a draw looks like: texture bindings, render states and draws. For
// tests that check exactly what the sprite and texture code asks of the
// device; the pixel rules themselves are tested on the offscreen device.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx_device.h"

// A texture that keeps nothing; uploads succeed until it is released.
class CRecordingTexture : public CGfxTexture {
 public:
  CRecordingTexture(int width, int height, GfxFormat format) : CGfxTexture(width, height, format) {}
  bool Upload(const void*) override { return !released_; }
  bool UploadRect(const void*, int, int, int, int, int) override { return !released_; }
  void Release() override { released_ = true; }
  bool IsReleased() const override { return released_; }

 private:
  bool released_ = false;
};

class CRecordingGfxDevice : public CGfxDevice {
 public:
  struct Call {
    enum Kind { kSetTexture, kSetRenderState, kSetStageState, kDraw } kind;
    uint32_t what = 0;           // the state, or the primitive type
    uint32_t value = 0;          // the state value, or the primitive count
    CGfxTexture* texture = nullptr;  // bound by kSetTexture
    bool operator==(const Call& o) const {
      return kind == o.kind && what == o.what && value == o.value && texture == o.texture;
    }
  };
  static Call Bind(CGfxTexture* texture) { return {Call::kSetTexture, 0, 0, texture}; }
  static Call State(GfxState state, uint32_t value) {
    return {Call::kSetRenderState, static_cast<uint32_t>(state), value, nullptr};
  }
  static Call StripOfTwo() {
    return {Call::kDraw, static_cast<uint32_t>(GfxPrimitive::TriangleStrip), 2, nullptr};
  }

  std::vector<Call> calls;
  std::vector<GfxVertex> drawn;  // every vertex handed to a draw
  // What the next CreateTexture fails with (kNone: it succeeds).
  GfxTextureError create_error = GfxTextureError::kNone;

  GfxCoopLevel TestCooperativeLevel() override { return GfxCoopLevel::kOk; }
  bool Reset() override { return true; }
  bool Clear(bool, uint32_t, bool, float) override { return true; }
  bool BeginScene() override { return true; }
  bool EndScene() override { return true; }
  bool Present() override { return true; }
  void SetRenderState(GfxState state, uint32_t value) override {
    calls.push_back(State(state, value));
    states_[static_cast<size_t>(state)] = value;
  }
  uint32_t GetRenderState(GfxState state) const override { return states_[static_cast<size_t>(state)]; }
  void SetTextureStageState(GfxStageState state, uint32_t op) override {
    calls.push_back({Call::kSetStageState, static_cast<uint32_t>(state), op, nullptr});
  }
  uint32_t GetTextureStageState(GfxStageState) const override { return kTopModulate; }
  void SetTexture(const std::shared_ptr<CGfxTexture>& texture) override {
    calls.push_back(Bind(texture.get()));
    bound_ = texture;
  }
  CGfxTexture* GetTexture() const override { return bound_.get(); }
  bool DrawPrimitiveUP(GfxPrimitive type, uint32_t count, const GfxVertex* vertices) override {
    calls.push_back({Call::kDraw, static_cast<uint32_t>(type), count, nullptr});
    drawn.insert(drawn.end(), vertices, vertices + count + 2);
    return true;
  }
  std::shared_ptr<CGfxTexture> CreateTexture(int width, int height, GfxFormat format,
                                             GfxTextureError* error) override {
    if (error) *error = create_error;
    if (create_error != GfxTextureError::kNone) return nullptr;
    return std::make_shared<CRecordingTexture>(width, height, format);
  }
  int MaxTextureSize() const override { return 4096; }
  bool ReadBackBuffer(std::vector<uint32_t>*) override { return false; }
  bool IsOffscreen() const override { return true; }
  std::string Description() const override { return "recording"; }
  void Shutdown() override {}
  void InjectCooperativeLevel(GfxCoopLevel) override {}
  void InjectResetFailures(int) override {}
  Stats GetStats() const override { return {}; }

 private:
  uint32_t states_[static_cast<size_t>(GfxState::Count)] = {};
  std::shared_ptr<CGfxTexture> bound_;
};
