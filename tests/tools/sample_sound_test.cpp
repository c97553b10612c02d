/*
 * Builds all sample sounds in memory and puts each through the decoder for its kind: Ogg files
 * through vorbisfile, the others through the engine's WAV parser and its format check. Afterwards
 * it looks up the names that the game loads directly.
 */
#include "sample_sound.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include "platform/audio_mixer.h"
#include "sound/wave_sound.h"

namespace {

// The position never passes the end of the bytes; the unsigned subtraction in ReadMemory relies on
// that.
struct MemoryFile {
  const std::vector<uint8_t>* bytes;
  size_t at = 0;
};

// Works like fread: returns the number of whole items copied, and 0 at the end of the data.
size_t ReadMemory(void* out, size_t size, size_t count, void* source) {
  auto* f = static_cast<MemoryFile*>(source);
  const size_t n = std::min(size * count, f->bytes->size() - f->at);
  std::copy(f->bytes->begin() + f->at, f->bytes->begin() + f->at + n, static_cast<uint8_t*>(out));
  f->at += n;
  return size == 0 ? 0 : n / size;
}

// Channels, rate and frames of an Ogg Vorbis file; channels 0 when it does
// not decode.
struct OggFacts {
  int channels = 0;
  long rate = 0;
  size_t frames = 0;
};

OggFacts Decode(const std::vector<uint8_t>& bytes) {
  MemoryFile file{&bytes};
  // Without a seek callback vorbisfile treats the source as a plain stream and reads it from front
  // to back.
  ov_callbacks callbacks = {ReadMemory, nullptr, nullptr, nullptr};
  OggVorbis_File vf;
  OggFacts facts;
  if (ov_open_callbacks(&file, &vf, nullptr, 0, callbacks) != 0) return facts;
  const vorbis_info* info = ov_info(&vf, -1);
  char chunk[4096];
  int bitstream = 0;
  long got;
  size_t bytes_out = 0;
  while ((got = ov_read(&vf, chunk, sizeof(chunk), 0, 2, 1, &bitstream)) > 0) bytes_out += got;
  facts.channels = info->channels;
  facts.rate = info->rate;
  // Samples are 16 bits wide, so a frame has 2 bytes per channel: 4096 bytes of stereo are 1024
  // frames.
  facts.frames = bytes_out / (2 * info->channels);
  // Must come after the last use of info, which belongs to vf and is freed here.
  ov_clear(&vf);
  return facts;
}

TEST(SampleSoundTest, EveryFileIsOneThePlayersTake) {
  std::vector<SampleSoundFile> files;
  std::string error;
  ASSERT_TRUE(BuildSampleSounds(&files, &error)) << error;
  std::map<std::string, const SampleSoundFile*> by_path;
  for (const SampleSoundFile& f : files) {
    EXPECT_TRUE(by_path.emplace(f.path, &f).second) << "twice: " << f.path;
    // The length test comes first, since compare throws when its start lies outside the string.
    const bool ogg = f.path.size() > 4 && f.path.compare(f.path.size() - 4, 4, ".ogg") == 0;
    if (ogg) {
      const OggFacts facts = Decode(f.bytes);
      EXPECT_GE(facts.channels, 1) << f.path;
      // Longer than a quarter of a second, for example more than 11025 frames at 44100 Hz.
      EXPECT_GT(facts.frames, static_cast<size_t>(facts.rate) / 4) << f.path;
    } else {
      WaveFileData wave;
      ASSERT_TRUE(ParseWaveFile(f.bytes.data(), f.bytes.size(), &wave)) << f.path;
      EXPECT_TRUE(IsPlayablePcmFormat(wave.format)) << f.path;
      EXPECT_GT(wave.data_size, 0u) << f.path;
    }
  }
  // What the screens and the title set-up load by name.
  for (const char* name : {"SOUND\\BGM\\title.ogg", "SOUND\\SE\\SYSTEM\\ok.wav", "SOUND\\SE\\SYSTEM\\cancel.wav",
                           "SOUND\\SE\\SYSTEM\\logo.wav", "SOUND\\SE\\SYSTEM\\test.wav",
                           "SOUND\\SE\\SYSTEM\\watch01.wav", "SOUND\\SE\\SYSTEM\\beep01.wav",
                           "SOUND\\SE\\SYSTEM\\beep02.wav"}) {
    EXPECT_EQ(by_path.count(name), 1u) << name;
  }
}

}  // namespace
