/*
 * Computes music, voices and effects from formulas and packs them as Ogg Vorbis and WAV files in
 * memory before they are written to the game directory. Most sounds are built by adding float
 * samples to a CMix, whose ToPcm scales the finished sum to 16 bits. BuildSampleSounds renders and
 * encodes the whole set, and GenerateSampleSounds writes it out only when that has succeeded. Each
 * rendering function owns its mix and its noise source, so sounds do not affect one another.
 * Within a function that uses noise, the order of the draws is part of the result, and moving a
 * call changes the sound.
 */
#include "sample_sound.h"

#include <algorithm>
#include <cmath>

#include "ogg_writer.h"
#include "sample_build.h"
#include "wav_writer.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kMusicRate = 44100;
constexpr int kVoiceRate = 22050;
// The rate a sound is rendered at must also be the one given to Layout or AddOgg; otherwise it
// plays at the wrong speed and pitch.
constexpr int kEffectRate = 22050;

// Equal temperament around note 69 at 440 Hz: twelve notes up doubles the frequency, so 81 gives
// 880 Hz and 57 gives 220 Hz.
double MidiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// A deterministic noise source, so every build gives the same files.
class CNoise {
 public:
  float Next() {
    // The unsigned arithmetic wraps at 32 bits, which is well defined and the same on every
    // platform. The lowest bits of such a generator repeat after very few steps, so the result is
    // taken from bits 8 to 23 and mapped to -1 up to just under 1.
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>((state_ >> 8) & 0xFFFF) / 32768.0f - 1.0f;
  }

 private:
  uint32_t state_ = 0x2545F491u;
};

// A float mix of frames frames. A looping mix folds everything that runs
// past its end back onto its start.
class CMix {
 public:
  // Members are initialised in the order they are declared, and samples_ is sized from frames_, so
  // frames_ must stay declared before it. The 0.5 rounds to the nearest frame: 16 beats at 90 per
  // minute are 10.667 s, or 470400 frames at 44100 Hz.
  CMix(int rate, int channels, double seconds, bool loop)
      : rate_(rate), channels_(channels), frames_(static_cast<size_t>(seconds * rate + 0.5)), loop_(loop),
        samples_(frames_ * channels, 0.0f) {}

  int Rate() const { return rate_; }
  size_t Frames() const { return frames_; }

  // pan -1 (left) .. 1 (right); mono mixes ignore it.
  void Add(size_t frame, float value, float pan) {
    // This is where note tails are handled: in a loop of 470400 frames, frame 470500 lands on
    // frame 100, while a mix that does not loop drops it. A looping mix must have at least one
    // frame for the modulo.
    if (frame >= frames_) {
      if (!loop_) return;
      frame %= frames_;
    }
    if (channels_ == 1) {
      samples_[frame] += value;
      return;
    }
    // The squares of the two gains add up to 1, so a sound keeps its power wherever it is placed.
    // Pan 0 gives about 0.707 on both sides, and -0.3 gives about 0.81 left and 0.59 right. A pan
    // outside -1..1 would take the root of a negative number.
    samples_[frame * 2] += value * static_cast<float>(std::sqrt(0.5 * (1.0 - pan)));
    samples_[frame * 2 + 1] += value * static_cast<float>(std::sqrt(0.5 * (1.0 + pan)));
  }

  // 16-bit samples, the loudest peak at peak of full scale.
  std::vector<int16_t> ToPcm(float peak) const {
    // Starting above zero keeps the division below defined for a silent mix.
    float loudest = 1e-6f;
    for (float s : samples_) loudest = std::max(loudest, std::fabs(s));
    // Amplitudes passed to the Add functions therefore set only the balance within one mix, not
    // its final volume. A peak of 0.7 puts the loudest sample near 22937; peak must not exceed 1,
    // or samples no longer fit 16 bits.
    const float gain = peak * 32767.0f / loudest;
    std::vector<int16_t> out(samples_.size());
    for (size_t i = 0; i < samples_.size(); ++i) out[i] = static_cast<int16_t>(std::lround(samples_[i] * gain));
    return out;
  }

 private:
  int rate_;
  int channels_;
  size_t frames_;
  bool loop_;
  std::vector<float> samples_;
};

// Each value needs its own case in AddNote, which has no default shape.
enum class Timbre { kPiano, kPluck, kPad, kBass, kBell };

// sin(x) + r sin(2x) + r^2 sin(3x) + ... for count terms, by the recurrence
// sin(kx) = 2 cos(x) sin((k-1)x) - sin((k-2)x).
double Harmonics(double x, int count, double rolloff) {
  const double twice_cos = 2.0 * std::cos(x);
  double previous = 0.0;
  double current = std::sin(x);
  double weight = 1.0;
  double sum = 0.0;
  for (int k = 1; k <= count; ++k) {
    sum += weight * current;
    // Only one sine and one cosine are computed per call. On the first pass this gives 2 cos(x)
    // sin(x) - 0 = sin(2x), ready for the second term.
    const double next = twice_cos * current - previous;
    previous = current;
    current = next;
    weight *= rolloff;
  }
  return sum;
}

// One note: start and length in seconds; decaying timbres ring on after
// the length for their release.
void AddNote(CMix& mix, double start, double length, double hz, double amplitude, float pan, Timbre timbre) {
  struct Shape {
    double attack, release, decay;  // seconds; decay: time constant while held (0: none)
    int harmonics;
    double rolloff;  // harmonic k has amplitude rolloff^(k-1)
  };
  Shape shape;
  switch (timbre) {
    case Timbre::kPiano: shape = {0.005, 0.35, 0.9, 6, 0.45}; break;
    case Timbre::kPluck: shape = {0.002, 0.15, 0.25, 8, 0.6}; break;
    case Timbre::kPad: shape = {0.4, 0.6, 0.0, 3, 0.35}; break;
    case Timbre::kBass: shape = {0.01, 0.12, 0.6, 3, 0.3}; break;
    case Timbre::kBell: shape = {0.002, 1.2, 0.7, 4, 0.5}; break;
  }
  const int rate = mix.Rate();
  const size_t first = static_cast<size_t>(start * rate);
  // The note takes up its length plus the release: a bell held for 0.3 s rings for 0.3 + 1.2 = 1.5
  // s. What passes the end of the mix is folded or dropped by CMix::Add.
  const size_t count = static_cast<size_t>((length + shape.release) * rate);
  // Bells ring at inharmonic partials, the rest at whole multiples.
  static const double kBellPartials[4] = {1.0, 2.76, 5.40, 8.93};
  for (size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    // The envelope is a product: a straight rise over the attack, an exponential fall, and a
    // straight fade to zero once the length is over. The fall continues during the fade, so the
    // level does not jump where the release begins.
    double env = std::min(1.0, t / shape.attack);
    // The check also avoids dividing by the pad's decay of 0, which means a steady level. A piano
    // note has dropped to about 37% after 0.9 s.
    if (shape.decay > 0.0) env *= std::exp(-t / shape.decay);
    if (t > length) env *= std::max(0.0, 1.0 - (t - length) / shape.release);
    if (env <= 0.0) continue;
    double value = 0.0;
    if (timbre == Timbre::kBell) {
      double weight = 1.0;
      // The bell's harmonics count indexes kBellPartials, so it must not exceed the four entries
      // there.
      for (int k = 0; k < shape.harmonics; ++k) {
        value += weight * std::sin(2 * kPi * hz * kBellPartials[k] * t);
        weight *= shape.rolloff;
      }
    } else {
      value = Harmonics(2 * kPi * hz * t, shape.harmonics, shape.rolloff);
      // A pad is two slightly detuned voices.
      if (timbre == Timbre::kPad) value += Harmonics(2 * kPi * hz * 1.004 * t, shape.harmonics, shape.rolloff);
    }
    mix.Add(first + i, static_cast<float>(amplitude * env * value), pan);
  }
}

void AddKick(CMix& mix, double start, double amplitude) {
  const int rate = mix.Rate();
  const size_t first = static_cast<size_t>(start * rate);
  double phase = 0.0;
  for (size_t i = 0; i < static_cast<size_t>(0.25 * rate); ++i) {
    const double t = static_cast<double>(i) / rate;
    // The frequency drops from 120 Hz towards 50 Hz. Adding up the phase step by step keeps the
    // wave continuous while it changes; multiplying the current frequency by t would give a
    // different, bent pitch curve.
    phase += 2 * kPi * (50.0 + 70.0 * std::exp(-t * 30.0)) / rate;
    mix.Add(first + i, static_cast<float>(amplitude * std::exp(-t * 14.0) * std::sin(phase)), 0.0f);
  }
}

// A noise burst: hats (short, bright) and rain drops.
void AddNoise(CMix& mix, CNoise& noise, double start, double length, double amplitude, float pan,
              double brightness) {
  const int rate = mix.Rate();
  const size_t first = static_cast<size_t>(start * rate);
  float low = 0.0f;
  for (size_t i = 0; i < static_cast<size_t>(length * rate); ++i) {
    const double t = static_cast<double>(i) / rate;
    const float n = noise.Next();
    // low is a smoothed copy of the noise, and subtracting it leaves the fast changes. A larger
    // brightness, within 0..1, makes low follow more closely, so the rest is thinner and quieter;
    // at 1 nothing would remain.
    low += static_cast<float>(brightness) * (n - low);
    const float high = n - low;
    // Dividing by length makes each burst fall to exp(-6), about 0.25%, by its end, however long
    // it is.
    mix.Add(first + i, static_cast<float>(amplitude * std::exp(-t * 6.0 / length)) * high, pan);
  }
}

// third and fifth are semitones above the root, not notes: {48, 4, 7} stands for 48, 52 and 55. A
// third of 4 makes the chord major, 3 minor.
struct Chord {
  int root;  // MIDI note of the bass root
  int third, fifth;
};

// ---------------------------------------------------------------------------
// Music

std::vector<int16_t> TitleMusic() {
  const double beat = 60.0 / 90.0;
  const Chord chords[4] = {{48, 4, 7}, {45, 3, 7}, {41, 4, 7}, {43, 4, 7}};  // C Am F G
  // Four bars of four beats fill the loop exactly. The releases of the last bar run past the end
  // and fold onto the start, so the repeat has no gap.
  CMix mix(kMusicRate, 2, 16 * beat, true);
  for (int bar = 0; bar < 4; ++bar) {
    const Chord& c = chords[bar];
    const double t0 = bar * 4 * beat;
    AddNote(mix, t0, 4 * beat, MidiHz(c.root + 12), 0.10, -0.3f, Timbre::kPad);
    AddNote(mix, t0, 4 * beat, MidiHz(c.root + 12 + c.third), 0.08, 0.3f, Timbre::kPad);
    AddNote(mix, t0, 2 * beat, MidiHz(c.root), 0.30, 0.0f, Timbre::kBass);
    AddNote(mix, t0 + 2 * beat, 2 * beat, MidiHz(c.root + 7), 0.25, 0.0f, Timbre::kBass);
    // Runs up and back down the chord in eighth notes. For the root 48 the notes played are 72,
    // 76, 79, 84, 91, 84, 79, 76.
    const int arpeggio[8] = {0, c.third, c.fifth, 12, c.fifth + 12, 12, c.fifth, c.third};
    for (int i = 0; i < 8; ++i) {
      AddNote(mix, t0 + i * beat / 2, beat / 2, MidiHz(c.root + 24 + arpeggio[i]), 0.16,
              i % 2 == 0 ? -0.4f : 0.4f, Timbre::kPiano);
    }
  }
  return mix.ToPcm(0.7f);
}

std::vector<int16_t> BrightMusic() {
  const double beat = 60.0 / 120.0;
  const Chord chords[4] = {{43, 4, 7}, {40, 3, 7}, {48, 4, 7}, {50, 4, 7}};  // G Em C D
  CMix mix(kMusicRate, 2, 16 * beat, true);
  CNoise noise;
  for (int bar = 0; bar < 4; ++bar) {
    const Chord& c = chords[bar];
    const double t0 = bar * 4 * beat;
    for (int b = 0; b < 4; ++b) {
      // The bass plays the root on three beats and the fifth on the last, such as 43, 43, 43, 50,
      // which leads into the next bar.
      AddNote(mix, t0 + b * beat, beat * 0.9, MidiHz(c.root + (b == 3 ? 7 : 0)), 0.30, 0.0f, Timbre::kBass);
      if (b % 2 == 0) AddKick(mix, t0 + b * beat, 0.5);
    }
    for (int e = 0; e < 8; ++e) {
      AddNoise(mix, noise, t0 + e * beat / 2, 0.05, e % 2 ? 0.10 : 0.06, 0.5f, 0.08);
      const int pick[3] = {0, c.third, c.fifth};
      // Three chord notes spread over eight steps give 0, 1, 2, 0, 1, 2, 0, 1, so the accents
      // shift against the beat and the pattern starts anew in each bar.
      AddNote(mix, t0 + e * beat / 2, beat / 2, MidiHz(c.root + 24 + pick[e % 3]), 0.14, -0.3f, Timbre::kPluck);
    }
    const int melody[4] = {c.fifth + 24, c.third + 24, 12 + 24, c.fifth + 24};
    for (int m = 0; m < 4; ++m) {
      AddNote(mix, t0 + m * beat, beat * 0.8, MidiHz(c.root + 12 + melody[m]), 0.12, 0.2f, Timbre::kPiano);
    }
  }
  return mix.ToPcm(0.7f);
}

std::vector<int16_t> TenseMusic() {
  const double beat = 60.0 / 100.0;
  const Chord chords[4] = {{45, 3, 7}, {41, 4, 7}, {38, 3, 7}, {40, 4, 7}};  // Am F Dm E
  CMix mix(kMusicRate, 2, 16 * beat, true);
  for (int bar = 0; bar < 4; ++bar) {
    const Chord& c = chords[bar];
    const double t0 = bar * 4 * beat;
    for (int e = 0; e < 8; ++e) {
      // The bass jumps between two octaves on every half beat: for the root 45 it alternates notes
      // 33 and 45, or 55 and 110 Hz.
      AddNote(mix, t0 + e * beat / 2, beat * 0.4, MidiHz(c.root - 12 + (e % 2 ? 12 : 0)), 0.28, 0.0f, Timbre::kBass);
    }
    AddNote(mix, t0, 4 * beat, MidiHz(c.root + 12), 0.09, -0.5f, Timbre::kPad);
    AddNote(mix, t0, 4 * beat, MidiHz(c.root + 12 + c.third), 0.07, 0.0f, Timbre::kPad);
    AddNote(mix, t0, 4 * beat, MidiHz(c.root + 12 + c.fifth), 0.07, 0.5f, Timbre::kPad);
    AddNote(mix, t0 + 1.5 * beat, beat, MidiHz(c.root + 36 + c.fifth), 0.10, 0.4f, Timbre::kPiano);
    AddNote(mix, t0 + 3 * beat, beat, MidiHz(c.root + 36 + c.third), 0.09, -0.4f, Timbre::kPiano);
  }
  return mix.ToPcm(0.7f);
}

std::vector<int16_t> NightMusic() {
  const double beat = 60.0 / 70.0;
  const Chord chords[4] = {{41, 4, 7}, {38, 3, 7}, {46, 4, 7}, {48, 4, 7}};  // F Dm Bb C
  CMix mix(kMusicRate, 2, 16 * beat, true);
  for (int bar = 0; bar < 4; ++bar) {
    const Chord& c = chords[bar];
    const double t0 = bar * 4 * beat;
    AddNote(mix, t0, 4 * beat, MidiHz(c.root), 0.12, 0.0f, Timbre::kPad);
    AddNote(mix, t0, 4 * beat, MidiHz(c.root + 12 + c.third), 0.08, -0.6f, Timbre::kPad);
    AddNote(mix, t0, 4 * beat, MidiHz(c.root + 12 + c.fifth), 0.08, 0.6f, Timbre::kPad);
    AddNote(mix, t0 + beat, 2 * beat, MidiHz(c.root + 36), 0.07, 0.3f, Timbre::kBell);
    // Starting at beat 2.5 and held for two beats, this bell rings into the next bar; in the
    // fourth bar it folds onto the first.
    AddNote(mix, t0 + 2.5 * beat, 2 * beat, MidiHz(c.root + 36 + c.fifth), 0.06, -0.3f, Timbre::kBell);
  }
  return mix.ToPcm(0.6f);
}

// ---------------------------------------------------------------------------
// Voices: a pulse at the speaker's pitch shaped by the formants of a
// sequence of vowels, with a noise burst for some consonants.

struct Syllable {
  char vowel;       // a, i, u, e, o
  bool consonant;   // a short noise burst in front
  double seconds;
};

std::vector<int16_t> Phrase(double pitch_hz, const std::vector<Syllable>& syllables) {
  struct Formants {
    double f1, f2, f3;
  };
  auto formants_of = [](char v) -> Formants {
    switch (v) {
      case 'a': return {800, 1200, 2500};
      case 'i': return {300, 2300, 3000};
      case 'u': return {350, 1300, 2400};
      case 'e': return {500, 1900, 2600};
      default: return {450, 800, 2500};  // o
    }
  };
  // 0.1 s of silence in front, which t0 starts from, and 0.15 s behind. Syllables of 0.2, 0.15 and
  // 0.35 s make a phrase of 0.95 s.
  double total = 0.25;
  for (const Syllable& s : syllables) total += s.seconds;
  CMix mix(kVoiceRate, 1, total, false);
  CNoise noise;
  double t0 = 0.1;
  // Kept across syllables, so the pulse runs on without a jump where one vowel follows another.
  double phase = 0.0;
  for (size_t n = 0; n < syllables.size(); ++n) {
    const Syllable& s = syllables[n];
    const Formants f = formants_of(s.vowel);
    // t0 does not move on for the burst: it lies over the first 40 ms of the vowel, while that is
    // still fading in.
    if (s.consonant) AddNoise(mix, noise, t0, 0.04, 0.25, 0.0f, 0.5);
    const size_t first = static_cast<size_t>(t0 * kVoiceRate);
    const size_t count = static_cast<size_t>(s.seconds * kVoiceRate);
    for (size_t i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / kVoiceRate;
      const double whole = (t0 + t) / total;  // the pitch falls over the phrase
      // The pitch falls from 1.1 to 0.85 of pitch_hz over the phrase, for 230 Hz from 253 to about
      // 196, with a vibrato of 1% at 5.5 Hz on top.
      const double hz = pitch_hz * (1.1 - 0.25 * whole) * (1.0 + 0.01 * std::sin(2 * kPi * 5.5 * (t0 + t)));
      phase += 2 * kPi * hz / kVoiceRate;
      const double env = std::min({1.0, t / 0.03, (s.seconds - t) / 0.05});
      // Harmonic k is weighted by the vowel's formant peaks near k x hz.
      const double twice_cos = 2.0 * std::cos(phase);
      double previous = 0.0;
      double current = std::sin(phase);
      double value = 0.0;
      // Stops at 4000 Hz, above the highest formant and well below half the voice rate. At 230 Hz
      // that makes 17 harmonics. hz must be positive for the loop to end.
      for (int k = 1; k * hz < 4000.0; ++k) {
        const double fk = k * hz;
        auto peak = [&](double centre, double width) {
          // The peak is 1 at the centre and one half at a distance of width: for the first formant
          // of 'a', at 800 Hz, a harmonic at 890 Hz counts half.
          const double d = (fk - centre) / width;
          return 1.0 / (1.0 + d * d);
        };
        const double shape = peak(f.f1, 90) + 0.6 * peak(f.f2, 120) + 0.25 * peak(f.f3, 160);
        value += shape * current / std::sqrt(static_cast<double>(k));
        const double next = twice_cos * current - previous;
        previous = current;
        current = next;
      }
      mix.Add(first + i, static_cast<float>(0.2 * std::max(0.0, env) * value), 0.0f);
    }
    t0 += s.seconds;
  }
  return mix.ToPcm(0.8f);
}

// ---------------------------------------------------------------------------
// Effects and interface sounds

std::vector<int16_t> Sweep(double seconds, double from_hz, double to_hz, double decay, int harmonics, int rate) {
  CMix mix(rate, 1, seconds, false);
  double phase = 0.0;
  for (size_t i = 0; i < mix.Frames(); ++i) {
    const double t = static_cast<double>(i) / rate;
    // Glides by equal ratios, as pitch is heard: from 1600 to 200 Hz the midpoint is about 566 Hz,
    // not 900. Both ends must be above zero; equal ends give a steady tone.
    const double hz = from_hz * std::pow(to_hz / from_hz, t / seconds);
    phase += 2 * kPi * hz / rate;
    // A 4 ms rise and a 10 ms fade bring both ends to silence, so Blips can join sweeps without
    // clicks.
    const double env = std::min(1.0, t / 0.004) * std::exp(-t / decay) * std::min(1.0, (seconds - t) / 0.01);
    double value = 0.0;
    for (int k = 1; k <= harmonics; ++k) value += std::sin(k * phase) / k;
    mix.Add(i, static_cast<float>(env * value), 0.0f);
  }
  return mix.ToPcm(0.7f);
}

std::vector<int16_t> Chime() {
  // The second bell starts at 0.25 s and rings for 1.5 s, so 1.8 s holds it whole.
  CMix mix(kEffectRate, 1, 1.8, false);
  AddNote(mix, 0.0, 0.3, MidiHz(84), 0.5, 0.0f, Timbre::kBell);
  AddNote(mix, 0.25, 0.3, MidiHz(79), 0.4, 0.0f, Timbre::kBell);
  return mix.ToPcm(0.7f);
}

// 8-bit unsigned samples.
std::vector<uint8_t> Knock() {
  constexpr int kRate = 11025;
  CMix mix(kRate, 1, 0.6, false);
  for (double start : {0.0, 0.22}) {
    const size_t first = static_cast<size_t>(start * kRate);
    for (size_t i = 0; i < static_cast<size_t>(0.12 * kRate); ++i) {
      const double t = static_cast<double>(i) / kRate;
      mix.Add(first + i, static_cast<float>(std::exp(-t * 40.0) * std::sin(2 * kPi * 180.0 * t)), 0.0f);
    }
  }
  const std::vector<int16_t> pcm = mix.ToPcm(0.8f);
  std::vector<uint8_t> out(pcm.size());
  // 8-bit WAV samples are unsigned with silence at 128, so the upper byte is shifted up: 0 becomes
  // 128, and 26214 becomes 102 + 128 = 230.
  for (size_t i = 0; i < pcm.size(); ++i) out[i] = static_cast<uint8_t>((pcm[i] >> 8) + 128);
  return out;
}

std::vector<int16_t> Rain() {
  CMix mix(kEffectRate, 2, 2.0, true);
  CNoise noise;
  // Drops here and there over a steady hiss; the loop folds round.
  for (int i = 0; i < 90; ++i) {
    // Maps -1..1 onto the 2 seconds of the loop. The place is drawn before the pan, and AddNoise
    // then draws one number per frame from the same source.
    const double at = (noise.Next() + 1.0) * 1.0;
    const float pan = noise.Next();
    AddNoise(mix, noise, at, 0.03, 0.3, pan, 0.3);
  }
  for (size_t i = 0; i < mix.Frames(); ++i) {
    const float n = noise.Next() * 0.08f;
    mix.Add(i, n, noise.Next());
  }
  return mix.ToPcm(0.5f);
}

std::vector<int16_t> Blips(const std::vector<double>& notes_hz, double each) {
  std::vector<int16_t> out;
  for (double hz : notes_hz) {
    // Each note is scaled to its own peak, so the notes come out equally loud whatever their
    // pitch.
    const std::vector<int16_t> part = Sweep(each, hz, hz, each, 3, kEffectRate);
    out.insert(out.end(), part.begin(), part.end());
  }
  return out;
}

std::vector<int16_t> Logo() {
  CMix mix(kEffectRate, 1, 1.4, false);
  const int notes[4] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) AddNote(mix, 0.06 * i, 0.5, MidiHz(notes[i]), 0.3, 0.0f, Timbre::kBell);
  return mix.ToPcm(0.7f);
}

// One second: a tick and a softer tock, played looped.
std::vector<int16_t> Watch() {
  // Tick and tock are half a second apart, so in a one-second loop the beat stays even across the
  // seam.
  CMix mix(kEffectRate, 1, 1.0, true);
  AddNote(mix, 0.0, 0.01, 2400.0, 0.6, 0.0f, Timbre::kPluck);
  AddNote(mix, 0.5, 0.01, 1800.0, 0.4, 0.0f, Timbre::kPluck);
  return mix.ToPcm(0.6f);
}

std::vector<int16_t> Buzzer() {
  CMix mix(kEffectRate, 1, 0.6, false);
  for (size_t i = 0; i < mix.Frames(); ++i) {
    const double t = static_cast<double>(i) / kEffectRate;
    const double square = std::sin(2 * kPi * 300.0 * t) > 0.0 ? 1.0 : -1.0;
    // The 0.6 must equal the length of the mix, so that the fade reaches zero at its end.
    const double env = std::min({1.0, t / 0.005, (0.6 - t) / 0.02});
    mix.Add(i, static_cast<float>(0.5 * env * square), 0.0f);
  }
  return mix.ToPcm(0.5f);
}

WavLayout Layout(uint16_t channels, uint32_t rate, uint16_t bits) {
  WavLayout layout;
  layout.channels = channels;
  layout.rate = rate;
  layout.bits = bits;
  return layout;
}

bool AddOgg(std::vector<SampleSoundFile>* files, const std::string& path, const std::vector<int16_t>& pcm,
            int channels, int rate, const char* use, std::string* error) {
  std::vector<uint8_t> bytes;
  // The encoder is given frames, not samples: interleaved stereo holds two samples per frame.
  // Nothing is appended when encoding fails.
  if (!EncodeOggVorbis(pcm.data(), pcm.size() / channels, channels, rate, 0.3f, &bytes)) {
    *error = "cannot encode " + path;
    return false;
  }
  files->push_back({path, std::move(bytes), use});
  return true;
}

// The data is taken as it is, so its channel count, rate and sample size must be those in layout.
void AddWav(std::vector<SampleSoundFile>* files, const std::string& path, const WavLayout& layout,
            const std::vector<uint8_t>& data, const char* use) {
  files->push_back({path, BuildWavFile(layout, data), use});
}

}  // namespace

std::vector<SampleMusicLoop> RenderSampleMusic() {
  // The order is tied to kMusicUse in BuildSampleSounds, which is matched by index; a new piece
  // needs an entry in both.
  return {{"title.ogg", TitleMusic()}, {"bgm01.ogg", BrightMusic()}, {"bgm02.ogg", TenseMusic()},
          {"bgm03.ogg", NightMusic()}};
}

// Starts from an empty list. On failure the list keeps the files finished so far, so callers
// should use it only after true.
bool BuildSampleSounds(std::vector<SampleSoundFile>* files, std::string* error) {
  files->clear();
  static const char* const kMusicUse[4] = {"title screen", "everyday scenes", "tense scenes", "night scenes"};
  const std::vector<SampleMusicLoop> music = RenderSampleMusic();
  for (size_t i = 0; i < music.size(); ++i) {
    if (!AddOgg(files, std::string("SOUND\\BGM\\") + music[i].name, music[i].pcm, 2, kMusicRate, kMusicUse[i],
                error)) {
      return false;
    }
  }

  struct VoiceLine {
    const char* name;
    double pitch;
    std::vector<Syllable> syllables;
  };
  const VoiceLine voices[] = {
      {"v001", 230, {{'o', false, 0.18}, {'a', true, 0.16}, {'i', false, 0.2}, {'o', true, 0.3}}},
      {"v002", 240, {{'e', true, 0.15}, {'e', false, 0.12}, {'a', true, 0.2}, {'u', true, 0.15}, {'o', false, 0.32}}},
      {"v003", 225, {{'a', false, 0.2}, {'i', true, 0.15}, {'a', true, 0.35}}},
      {"v004", 140, {{'u', true, 0.16}, {'o', false, 0.2}, {'a', true, 0.22}, {'e', false, 0.3}}},
      {"v005", 130, {{'i', true, 0.14}, {'a', true, 0.18}, {'o', false, 0.15}, {'u', true, 0.32}}},
      {"v006", 145, {{'a', false, 0.25}, {'a', true, 0.2}, {'e', true, 0.3}}},
  };
  for (const VoiceLine& v : voices) {
    // The speaker is told from the pitch alone: the lines at 225 to 240 Hz belong to the first,
    // those at 130 to 145 Hz to the second.
    if (!AddOgg(files, std::string("SOUND\\VOICE\\") + v.name + ".ogg", Phrase(v.pitch, v.syllables), 1,
                kVoiceRate, v.pitch > 200 ? "voice of the first speaker" : "voice of the second speaker",
                error)) {
      return false;
    }
  }

  AddWav(files, "SOUND\\SE\\chime.wav", Layout(1, kEffectRate, 16), PcmBytes16(Chime()), "a bell");
  AddWav(files, "SOUND\\SE\\knock.wav", Layout(1, 11025, 8), Knock(), "two knocks");
  AddWav(files, "SOUND\\SE\\rain.wav", Layout(2, kEffectRate, 16), PcmBytes16(Rain()), "rain, looped");
  AddWav(files, "SOUND\\SE\\whoosh.wav", Layout(1, kEffectRate, 16),
         PcmBytes16(Sweep(0.5, 1600.0, 200.0, 0.3, 5, kEffectRate)), "a falling sweep");

  // Deciding rises by a fifth, 880 to 1320 Hz, and cancelling falls by one, 660 to 440 Hz.
  AddWav(files, "SOUND\\SE\\SYSTEM\\ok.wav", Layout(1, kEffectRate, 16), PcmBytes16(Blips({880.0, 1320.0}, 0.06)),
         "decide");
  AddWav(files, "SOUND\\SE\\SYSTEM\\cancel.wav", Layout(1, kEffectRate, 16),
         PcmBytes16(Blips({660.0, 440.0}, 0.07)), "cancel");
  AddWav(files, "SOUND\\SE\\SYSTEM\\logo.wav", Layout(1, kEffectRate, 16), PcmBytes16(Logo()), "logo");
  AddWav(files, "SOUND\\SE\\SYSTEM\\test.wav", Layout(1, kEffectRate, 16),
         PcmBytes16(Sweep(0.5, 1046.5, 1046.5, 0.25, 4, kEffectRate)), "the option screen's volume test");
  AddWav(files, "SOUND\\SE\\SYSTEM\\watch01.wav", Layout(1, kEffectRate, 16), PcmBytes16(Watch()),
         "timed choice: ticking, looped");
  AddWav(files, "SOUND\\SE\\SYSTEM\\beep01.wav", Layout(1, kEffectRate, 16),
         PcmBytes16(Sweep(0.1, 1000.0, 1000.0, 0.1, 2, kEffectRate)), "timed choice: a late segment");
  AddWav(files, "SOUND\\SE\\SYSTEM\\beep02.wav", Layout(1, kEffectRate, 16), PcmBytes16(Buzzer()),
         "timed choice: time out");
  return true;
}

namespace {

// Nothing is written until every sound is built. A failed write ends the run, and the files before
// it have already been handed to WriteLoose.
bool GenerateSampleSounds(SampleGame& game, std::string* error) {
  std::vector<SampleSoundFile> files;
  if (!BuildSampleSounds(&files, error)) return false;
  for (const SampleSoundFile& file : files) {
    if (!game.WriteLoose(file.path, file.bytes, error)) return false;
  }
  return true;
}

}  // namespace

ADV_SAMPLE_GENERATOR(sound, GenerateSampleSounds);
