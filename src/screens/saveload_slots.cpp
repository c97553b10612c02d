// The save/load screen's slot files: writing the live record and the
// thumbnail, and reading every slot back into its summary.
#include <cstring>

#include "base/log.h"
#include "platform/game_path.h"
#include "resources/image.h"
#include "screens/saveload_screen.h"
#include "script/story.h"

bool CSaveLoadScreen::WriteSlot(int slot) { return WriteSaveSlot(slot, story_.History().Live()); }

bool CSaveLoadScreen::SaveThumbnail(const std::string& path, bool blank, const std::vector<uint32_t>* screen) {
  if (!thumbnail_canvas.CreateCanvas(kThumbnailWidth, kThumbnailHeight)) return false;
  if (!blank) {
    if (screen == nullptr || screen->size() != static_cast<size_t>(kScreenWidth) * kScreenHeight) return false;
    ReduceScreenToThumbnail(screen->data(), &thumbnail_canvas);
  }
  std::string real_path;
  if (!ResolveGamePath(GetWorkDir(), path, &real_path, true) || !thumbnail_canvas.SaveBMP(real_path))
    LogMessage(0, path + ": the thumbnail cannot be written");
  return true;
}

bool CSaveLoadScreen::StatSlot(CGfxDevice* device, int slot) {
  if (slot < 0 || slot >= kSaveSlotCount) return false;
  SaveSlotInfo& info = save_slots[slot];
  int64_t seconds = 0;
  std::string path;
  if (!SaveSlotFileTime(slot, &seconds, &path)) {
    LogMessage(0, "SYSTEM ERROR: _stat failed.->" + path);
    return false;
  }
  info.modified_time = seconds;
  info.label = SaveSlotShortLabel(SaveSlotLocalTime(seconds));
  SaveSlotFound(device, info);
  return true;
}

void CSaveLoadScreen::SaveSlotFound(CGfxDevice* device, SaveSlotInfo& info) {
  info.valid = 1;
  // A texture the device cannot make has shown its message; the slot then
  // shows no thumbnail.
  if (!info.thumbnail.IsCreated()) info.thumbnail.Create(device, 256, 256, GfxFormat::X8R8G8B8);
}

void CSaveLoadScreen::ScanSlots(CGfxDevice* device) {
  CImage32& work_picture = work_picture_;
  work_picture.Create(256, 256);
  for (int slot = 0; slot < kSaveSlotCount; ++slot) {
    SaveSlotInfo& info = save_slots[slot];
    SaveRecord record;
    const SlotReadResult read = ReadSaveSlot(slot, &record);
    if (read == SlotReadResult::kMissing) continue;
    if (read == SlotReadResult::kRefused) {
      info.valid = 0;
      continue;
    }
    SaveSlotFound(device, info);
    int64_t seconds = 0;
    std::string path;
    if (SaveSlotFileTime(slot, &seconds, &path)) {
      info.modified_time = seconds;
      info.label = SaveSlotLabel(SaveSlotLocalTime(seconds), RecordText(record.comment));
    }

    // The thumbnail: its top-left 160x120 pixels, file row y into texel
    // row y. A missing file, or a picture too small to fill the thumbnail,
    // leaves the texture as it was.
    std::string bmp_path;
    if (!SaveSlotPath(slot, "bmp", &bmp_path, false) || !thumbnail_canvas.LoadBMP(bmp_path)) continue;
    if (thumbnail_canvas.GetWidth() < kThumbnailWidth || thumbnail_canvas.GetHeight() < kThumbnailHeight) continue;
    uint8_t* picture = work_picture.GetPixels();
    if (picture == nullptr) continue;
    const uint8_t* canvas = thumbnail_canvas.GetPixels();
    const size_t canvas_pitch = static_cast<size_t>(thumbnail_canvas.GetWidth()) * 4;
    const size_t picture_pitch = static_cast<size_t>(work_picture.GetWidth()) * 4;
    for (int y = 0; y < kThumbnailHeight; ++y)
      std::memcpy(picture + y * picture_pitch, canvas + y * canvas_pitch, static_cast<size_t>(kThumbnailWidth) * 4);
    info.thumbnail.Upload(work_picture);
  }
}
