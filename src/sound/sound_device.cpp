#include "sound/sound_device.h"

CDirectSoundDevice::~CDirectSoundDevice() { Release(); }

bool CDirectSoundDevice::Create(void* window) {
  BeginCreate(window);
  return FinishCreate();
}

void CDirectSoundDevice::BeginCreate(void* window) {
  Release();
  opening_ = StartOpeningSystemAudioDevice();
  window_ = window;
}

bool CDirectSoundDevice::FinishCreate() {
  if (opening_) device_ = opening_->Take();
  if (!device_) window_ = nullptr;
  return device_ != nullptr;
}

bool CDirectSoundDevice::Adopt(std::unique_ptr<CAudioDevice> device, void* window) {
  if (!device) return false;
  Release();
  device_ = std::move(device);
  window_ = window;
  return true;
}

void CDirectSoundDevice::Release() {
  device_.reset();
  // A failed opening may still be cleaning up.
  opening_.reset();
  window_ = nullptr;
}
