// Keeps the blend and depth states a draw may change and puts them back
// when it goes out of scope, so that text and line drawing leave the device
// as the sprites before them left it.
#pragma once

#include <cstdint>

#include "platform/gfx_device.h"

class CSavedDrawState {
 public:
  explicit CSavedDrawState(CGfxDevice* device)
      : device_(device),
        src_blend_(device->GetRenderState(GfxState::SrcBlend)),
        dest_blend_(device->GetRenderState(GfxState::DestBlend)),
        z_enable_(device->GetRenderState(GfxState::ZEnable)) {}
  ~CSavedDrawState() {
    device_->SetRenderState(GfxState::SrcBlend, src_blend_);
    device_->SetRenderState(GfxState::DestBlend, dest_blend_);
    device_->SetRenderState(GfxState::ZEnable, z_enable_);
  }
  CSavedDrawState(const CSavedDrawState&) = delete;
  CSavedDrawState& operator=(const CSavedDrawState&) = delete;

 private:
  CGfxDevice* device_;
  uint32_t src_blend_;
  uint32_t dest_blend_;
  uint32_t z_enable_;
};
