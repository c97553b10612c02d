// The sample game's sounds, made by code: looping music, voices, effects
// and the interface sounds, as loose files of the game directory.
//
//   SOUND\BGM\title.ogg      the title screen's music
//   SOUND\BGM\bgm01.ogg      bright, 120 bpm (everyday scenes)
//   SOUND\BGM\bgm02.ogg      minor, 100 bpm (tense scenes)
//   SOUND\BGM\bgm03.ogg      slow pad, 70 bpm (night scenes)
//   SOUND\VOICE\v001..v006.ogg   short spoken-like phrases of two speakers
//   SOUND\SE\chime.wav       a bell (16-bit mono)
//   SOUND\SE\knock.wav       two knocks (8-bit mono)
//   SOUND\SE\rain.wav        rain noise to loop (16-bit stereo)
//   SOUND\SE\whoosh.wav      a falling sweep (16-bit mono)
//   SOUND\SE\SYSTEM\ok.wav, cancel.wav, logo.wav, test.wav, watch01.wav,
//                   beep01.wav, beep02.wav   the interface sounds
//
// Every music file is an exact loop: notes that ring past the end of the
// loop are folded back onto its start, so the loop point cannot be heard.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SampleSoundFile {
  std::string path;  // game path, "\" separated
  std::vector<uint8_t> bytes;
  const char* use;   // what the game plays it for
};

// Every sound file; false with *error set when an encoding fails.
bool BuildSampleSounds(std::vector<SampleSoundFile>* files, std::string* error);

// The music loops alone, as interleaved 16-bit stereo at 44100 Hz (tests
// check their loop seams).
struct SampleMusicLoop {
  const char* name;  // file name under SOUND\BGM\ .
  std::vector<int16_t> pcm;
};
std::vector<SampleMusicLoop> RenderSampleMusic();
