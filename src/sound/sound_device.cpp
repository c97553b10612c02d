/*
 * Holds at most one audio device, either opened in two steps or handed in ready-made, and releases
 * the previous one before taking another.
 */
#include "sound/sound_device.h"

CSoundDevice::~CSoundDevice() { Release(); }

bool CSoundDevice::Create(void* window) {
  BeginCreate(window);
  return FinishCreate();
}

void CSoundDevice::BeginCreate(void* window) {
  Release();
  opening_ = StartOpeningSystemAudioDevice();
  window_ = window;
}

bool CSoundDevice::FinishCreate() {
  if (opening_) device_ = opening_->Take();
  if (!device_) window_ = nullptr;
  return device_ != nullptr;
}

bool CSoundDevice::Adopt(std::unique_ptr<CAudioDevice> device, void* window) {
  // Tested before Release, so a null argument leaves the held device in place.
  if (!device) return false;
  Release();
  device_ = std::move(device);
  window_ = window;
  return true;
}

void CSoundDevice::Release() {
  device_.reset();
  // A failed opening may still be cleaning up.
  opening_.reset();
  window_ = nullptr;
}
