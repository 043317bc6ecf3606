#include "game/scenes/art/sound_art.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace game::scene_art {

namespace {

constexpr float kTau = 6.28318530718f;

// A small deterministic noise source, so every run sounds the same.
class Noise {
public:
  explicit Noise(uint32_t seed) : state_(seed) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ & 0xFFFFFF) / 8388607.5f - 1.0f;
  }
  uint32_t NextSeed() {
    Next();
    return state_;
  }

private:
  uint32_t state_;
};

// Noise as a function of the sample's place, so any stretch of a sound can be made alone.
float NoiseAt(uint32_t seed, size_t i) {
  uint32_t x = seed ^ (static_cast<uint32_t>(i) * 0x9E3779B9u);
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return static_cast<float>(x & 0xFFFFFF) / 8388607.5f - 1.0f;
}

// A stretch of a sound being made: samples [first, first + samples.size()) of a sound of
// `length` samples. A loop's notes that ring past its end come back in at its start.
struct Buffer {
  std::vector<float> samples;
  int rate = 0;
  size_t first = 0;
  size_t length = 0;
  bool wrap = false;

  size_t At(float seconds) const {
    return static_cast<size_t>(std::max(0.0f, seconds) * static_cast<float>(rate));
  }

  // Calls render(from, to, out) for the part [from, to) of a note of `count` samples from
  // sample `start` of the sound that falls in this stretch; out[0] takes the note's sample
  // `from`.
  template <class Render> void Note(size_t start, size_t count, Render&& render) {
    const size_t end = first + samples.size();
    auto piece = [&](size_t shift) { // the note as heard `shift` samples earlier
      const size_t from = std::max(start, first + shift);
      const size_t to = std::min(start + count, end + shift);
      if (from < to)
        render(from - start, to - start, samples.data() + (from - shift - first));
    };
    piece(0);
    if (wrap && length > 0)
      piece(length);
  }
};

// A tone with a few harmonics, a short attack and an exponential decay.
void Tone(Buffer& b, float start, float duration, float freq, float gain, float decay,
          std::array<float, 3> harmonics = {1.0f, 0.0f, 0.0f}, float attack = 0.005f) {
  const auto count = static_cast<size_t>(duration * static_cast<float>(b.rate));
  const float rate = static_cast<float>(b.rate);
  const double fall = std::exp(-1.0 / (decay * rate)); // the decay, one sample at a time
  const double step = static_cast<double>(kTau) * freq / b.rate;
  b.Note(b.At(start), count, [&](size_t from, size_t to, float* out) {
    // The sine turns by a fixed step each sample (a rotation, no sine call a sample); its
    // second and third harmonics follow from it: sin 2x = 2 sin x cos x, sin 3x = 3 sin x -
    // 4 sin^3 x.
    const double turnCos = std::cos(step);
    const double turnSin = std::sin(step);
    double sine = std::sin(step * static_cast<double>(from));
    double cosine = std::cos(step * static_cast<double>(from));
    double level = std::pow(fall, static_cast<double>(from));
    for (size_t i = from; i < to; ++i) {
      const float t = static_cast<float>(i) / rate;
      const float env = std::min(1.0f, t / attack) * static_cast<float>(level) *
                        std::min(1.0f, (duration - t) / 0.01f);
      level *= fall;
      const auto x = static_cast<float>(sine);
      const auto y = static_cast<float>(cosine);
      const float v = harmonics[0] * x + harmonics[1] * 2.0f * x * y +
                      harmonics[2] * (3.0f * x - 4.0f * x * x * x);
      out[i - from] += gain * env * v;
      const double nextSine = sine * turnCos + cosine * turnSin;
      cosine = cosine * turnCos - sine * turnSin;
      sine = nextSine;
    }
  });
}

// A click of noise through a simple high-pass, for impacts.
void Tick(Buffer& b, float start, float gain, float decay, uint32_t seed) {
  const auto count = static_cast<size_t>(decay * 8.0f * static_cast<float>(b.rate));
  const float rate = static_cast<float>(b.rate);
  b.Note(b.At(start), count, [&](size_t from, size_t to, float* out) {
    for (size_t i = from; i < to; ++i) {
      const float t = static_cast<float>(i) / rate;
      const float high = NoiseAt(seed, i) - (i > 0 ? NoiseAt(seed, i - 1) : 0.0f);
      out[i - from] += gain * std::exp(-t / decay) * high;
    }
  });
}

// A wash of noise that swells and dies away, brighter than a tick: a cymbal, a shaker.
void Wash(Buffer& b, float start, float duration, float gain, float decay, uint32_t seed) {
  const auto count = static_cast<size_t>(duration * static_cast<float>(b.rate));
  const float rate = static_cast<float>(b.rate);
  b.Note(b.At(start), count, [&](size_t from, size_t to, float* out) {
    for (size_t i = from; i < to; ++i) {
      const float t = static_cast<float>(i) / rate;
      const float high = NoiseAt(seed, i) - (i > 0 ? NoiseAt(seed, i - 1) : 0.0f);
      const float env = std::min(1.0f, t / 0.004f) * std::exp(-t / decay) *
                        std::min(1.0f, (duration - t) / 0.02f);
      out[i - from] += gain * env * high;
    }
  });
}

// A kick: a sine that falls in pitch as it fades (its phase in closed form, so it can start
// anywhere).
void Kick(Buffer& b, float start, float gain, float low = 48.0f, float fall = 90.0f) {
  const float rate = static_cast<float>(b.rate);
  const auto count = static_cast<size_t>(0.22f * rate);
  b.Note(b.At(start), count, [&](size_t from, size_t to, float* out) {
    for (size_t i = from; i < to; ++i) {
      const float t = static_cast<float>(i) / rate;
      const float phase = kTau * (low * t + fall * 0.03f * (1.0f - std::exp(-t / 0.03f)));
      const float env = std::min(1.0f, t / 0.002f) * std::exp(-t / 0.07f);
      out[i - from] += gain * env * std::sin(phase);
    }
  });
}

// A struck bell: partials out of the harmonic series, the higher ones dying sooner.
void Bell(Buffer& b, float start, float freq, float gain, float decay) {
  const float partials[3][2] = {{1.0f, 1.0f}, {2.76f, 0.45f}, {5.40f, 0.2f}};
  for (const auto& p : partials)
    Tone(b, start, std::min(decay * 4.0f / p[0] + 0.05f, 1.5f), freq * p[0], gain * p[1],
         decay / p[0], {1.0f, 0.0f, 0.0f}, 0.001f);
}

// A brass note: a bright tone that swells in and holds, with a slow vibrato made of two tones a
// hair apart.
void Brass(Buffer& b, float start, float duration, float freq, float gain) {
  for (float detune : {0.998f, 1.002f})
    Tone(b, start, duration, freq * detune, gain * 0.5f, duration * 1.6f, {1.0f, 0.55f, 0.35f},
         0.025f);
}

// A bed of soft noise (a one-pole low-pass of white noise) under the clacks of a roll.
void Rumble(Buffer& b, float start, float duration, float gain, float cutoff, uint32_t seed) {
  const auto count = static_cast<size_t>(duration * static_cast<float>(b.rate));
  const float rate = static_cast<float>(b.rate);
  const float keep = std::exp(-kTau * cutoff / rate);
  b.Note(b.At(start), count, [&](size_t from, size_t to, float* out) {
    float low = 0.0f;
    for (size_t i = from; i < to; ++i) {
      const float t = static_cast<float>(i) / rate;
      low = keep * low + (1.0f - keep) * NoiseAt(seed, i);
      const float env = std::min(1.0f, t / 0.03f) * (1.0f - 0.5f * t / duration) *
                        std::min(1.0f, (duration - t) / 0.1f);
      out[i - from] += gain * env * low;
    }
  });
}

// The die tumbling over the wooden plate: wooden clacks coming closer together and softer,
// over the soft rumble of its rolling, and a knock as it settles.
void Dice(Buffer& b, float length) {
  Noise noise(17);
  const int hits = 12;
  for (int k = 0; k < hits; ++k) {
    const float f = static_cast<float>(k) / hits;
    const float t = length * 0.8f * (1.0f - (1.0f - f) * (1.0f - f)) + 0.01f * noise.Next();
    const float gain = 0.55f * (1.0f - 0.3f * f);
    Tick(b, t, gain * 0.35f, 0.002f, noise.NextSeed());
    Tone(b, t, 0.09f, 900.0f + 300.0f * noise.Next(), gain * 0.55f, 0.025f, {1.0f, 0.35f, 0.1f},
         0.001f);
    Tone(b, t, 0.07f, 1900.0f + 500.0f * noise.Next(), gain * 0.25f, 0.012f, {1.0f, 0.2f, 0.0f},
         0.0005f);
    Tone(b, t, 0.12f, 200.0f + 30.0f * noise.Next(), gain * 0.45f, 0.035f, {1.0f, 0.3f, 0.0f},
         0.001f);
  }
  Rumble(b, 0.0f, length * 0.85f, 1.5f, 900.0f, noise.NextSeed());
  // The die settles on the wooden plate: a soft knock.
  Kick(b, length * 0.82f, 0.25f);
  Tone(b, length * 0.82f, 0.12f, 320.0f, 0.12f, 0.03f, {1.0f, 0.5f, 0.2f}, 0.001f);
}

// A rising C major arpeggio over a warm low C, with a glitter of quick high notes at its top.
void Reward(Buffer& b) {
  const float notes[4] = {1046.5f, 1318.5f, 1568.0f, 2093.0f};
  const float starts[4] = {0.0f, 0.08f, 0.16f, 0.26f};
  Tone(b, 0.0f, 1.0f, 523.25f, 0.14f, 0.4f, {1.0f, 0.35f, 0.1f}, 0.01f);
  for (int i = 0; i < 4; ++i)
    Tone(b, starts[i], 0.9f, notes[i], 0.22f, 0.35f, {1.0f, 0.3f, 0.1f});
  const float glitter[5] = {3136.0f, 2637.0f, 4186.0f, 3520.0f, 4698.6f};
  for (int i = 0; i < 5; ++i)
    Bell(b, 0.34f + 0.05f * static_cast<float>(i), glitter[i], 0.05f, 0.12f);
}

void Punishment(Buffer& b) {
  struct Note {
    float start, duration, from, to;
  };
  const Note notes[2] = {{0.0f, 0.45f, 220.0f, 185.0f}, {0.5f, 0.62f, 165.0f, 110.0f}};
  for (const Note& n : notes) {
    const float rate = static_cast<float>(b.rate);
    b.Note(b.At(n.start), static_cast<size_t>(n.duration * rate),
           [&](size_t from, size_t to, float* out) {
             for (size_t i = from; i < to; ++i) {
               const float t = static_cast<float>(i) / rate;
               // The pitch glides from `from` to `to`: its phase is the glide's integral.
               const float phase =
                   kTau * (n.from * t + (n.to - n.from) * t * t / (2.0f * n.duration));
               float v = 0.0f;
               for (int h = 1; h <= 6; ++h)
                 v += std::sin(phase * static_cast<float>(h)) / static_cast<float>(h);
               const float tremolo = 0.75f + 0.25f * std::sin(kTau * 12.0f * t);
               const float env =
                   std::min(1.0f, t / 0.01f) * std::min(1.0f, (n.duration - t) / 0.06f);
               out[i - from] += 0.20f * env * tremolo * v;
             }
           });
    Kick(b, n.start, 0.3f); // a dull thump under each note
  }
}

// Two bell strokes a fourth apart, as if a note were being handed over.
void Clue(Buffer& b) {
  Bell(b, 0.0f, 880.0f, 0.25f, 0.22f);
  Bell(b, 0.14f, 1174.7f, 0.2f, 0.2f);
}

void Click(Buffer& b) {
  Tick(b, 0.0f, 0.35f, 0.002f, 5);
  Tone(b, 0.0f, 0.06f, 2000.0f, 0.3f, 0.006f, {1.0f, 0.0f, 0.0f}, 0.0005f);
}

// A level won: three quick brass notes up the C major chord to a held high C over the full
// chord, a bright cymbal and a kick under the last note.
void LevelWon(Buffer& b) {
  const float run[3] = {523.25f, 659.25f, 783.99f};
  for (int i = 0; i < 3; ++i)
    Brass(b, 0.11f * static_cast<float>(i), 0.16f, run[i], 0.24f);
  const float held = 0.33f;
  Brass(b, held, 1.05f, 1046.5f, 0.26f);
  for (float f : {523.25f, 659.25f, 783.99f})
    Brass(b, held, 1.0f, f, 0.10f);
  Tone(b, held, 1.1f, 130.81f, 0.22f, 0.5f, {1.0f, 0.4f, 0.1f}, 0.01f);
  Kick(b, held, 0.35f);
  Wash(b, held, 1.0f, 0.10f, 0.35f, 41);
  for (int i = 0; i < 4; ++i)
    Bell(b, held + 0.18f + 0.07f * static_cast<float>(i),
         2093.0f * (1.0f + 0.25f * static_cast<float>(i)), 0.04f, 0.15f);
}

// The ending: a trumpet call (three quick G's and a long C), answered by a rising line to a
// grand C major chord with timpani, a cymbal swell and bells.
void Ending(Buffer& b) {
  struct Call {
    float start, duration, freq;
  };
  const Call call[] = {{0.00f, 0.12f, 392.00f}, {0.15f, 0.12f, 392.00f}, {0.30f, 0.12f, 392.00f},
                       {0.45f, 0.55f, 523.25f}, {1.05f, 0.16f, 659.25f}, {1.25f, 0.16f, 587.33f},
                       {1.45f, 0.16f, 659.25f}, {1.65f, 0.16f, 783.99f}};
  for (const Call& c : call)
    Brass(b, c.start, c.duration, c.freq, 0.24f);
  for (float t : {0.0f, 0.45f, 1.05f, 1.65f})
    Kick(b, t, 0.22f, 70.0f, 60.0f); // timpani
  const float grand = 1.9f;
  Brass(b, grand, 2.0f, 1046.5f, 0.24f);
  for (float f : {523.25f, 659.25f, 783.99f, 392.0f})
    Brass(b, grand, 1.9f, f, 0.10f);
  Tone(b, grand, 2.1f, 130.81f, 0.24f, 0.9f, {1.0f, 0.4f, 0.1f}, 0.01f);
  Tone(b, grand, 2.1f, 65.41f, 0.16f, 0.9f, {1.0f, 0.3f, 0.0f}, 0.01f);
  for (int i = 0; i < 6; ++i)
    Kick(b, grand + 0.06f * static_cast<float>(i), 0.12f, 70.0f, 60.0f); // a roll
  Wash(b, grand, 2.0f, 0.12f, 0.7f, 43);
  const float bells[6] = {2093.0f, 2637.0f, 3136.0f, 4186.0f, 3136.0f, 4186.0f};
  for (int i = 0; i < 6; ++i)
    Bell(b, grand + 0.25f + 0.12f * static_cast<float>(i), bells[i], 0.045f, 0.2f);
}

// One chord of the loop: the three notes of its pad (low to high) and its bass root.
struct Chord {
  float pad[3];
  float root;
};

// C, G, A minor, E minor, F, C, D minor, G: a progression whose last chord leads back to the
// first, so the loop never seems to end.
constexpr Chord kProgression[8] = {
    {{261.63f, 329.63f, 392.00f}, 130.81f}, {{246.94f, 293.66f, 392.00f}, 98.00f},
    {{220.00f, 261.63f, 329.63f}, 110.00f}, {{246.94f, 329.63f, 392.00f}, 82.41f},
    {{220.00f, 261.63f, 349.23f}, 87.31f},  {{261.63f, 329.63f, 392.00f}, 130.81f},
    {{220.00f, 293.66f, 349.23f}, 73.42f},  {{246.94f, 293.66f, 392.00f}, 98.00f}};
// The tune: four steps of the C major scale from C5 a bar (-1 rests), on the chord's notes.
constexpr float kScale[8] = {523.25f, 587.33f, 659.25f, 698.46f,
                             783.99f, 880.00f, 987.77f, 1046.50f};
constexpr int kTune[8][4] = {{2, 4, 2, 0}, {1, 4, 6, 4},  {5, 4, 2, -1}, {4, 6, 4, 2},
                             {3, 5, 7, 5}, {4, 2, 0, -1}, {1, 3, 5, 3},  {1, 6, 4, -1}};
constexpr int kBeatsPerPhrase = 32; // eight bars of four

// A light loop of five voices over the progression: a warm pad (two detuned voices a note), a
// bass on the first and third beats, a plucked arpeggio in eighths, a tune (in quarters in the
// first phrase, in halves in the second) and soft drums (a kick, off-beat hats, a brush on two
// and four). The tempo is chosen so that whole phrases fill the clip. Every note is made only
// where it falls in the stretch being made.
void Music(Buffer& b, float length) {
  const int phrases = std::max(1, static_cast<int>(std::lround(length / 16.0f)));
  const float beat = length / static_cast<float>(phrases * kBeatsPerPhrase);
  uint32_t drum = 99;
  for (int p = 0; p < phrases; ++p) {
    for (int bar = 0; bar < 8; ++bar) {
      const Chord& chord = kProgression[bar];
      const float barStart = beat * static_cast<float>(p * kBeatsPerPhrase + bar * 4);
      for (float f : chord.pad) {
        for (float detune : {0.997f, 1.003f})
          Tone(b, barStart, beat * 4.3f, f * detune, 0.030f, beat * 4.0f, {1.0f, 0.2f, 0.0f},
               beat * 0.8f);
      }
      for (int k : {0, 2})
        Tone(b, barStart + beat * static_cast<float>(k), beat * 1.9f, chord.root, 0.12f,
             beat * 1.1f, {1.0f, 0.45f, 0.15f}, 0.008f);
      for (int e = 0; e < 8; ++e) {
        const int note = e % 4 == 3 ? 1 : e % 4;
        Tone(b, barStart + beat * 0.5f * static_cast<float>(e), beat * 0.9f, chord.pad[note] * 2.0f,
             0.028f, beat * 0.22f, {1.0f, 0.5f, 0.25f}, 0.002f);
      }
      const bool halves = p % 2 == 1;
      for (int k = 0; k < 4; k += halves ? 2 : 1) {
        const int note = kTune[bar][k];
        if (note >= 0)
          Tone(b, barStart + beat * static_cast<float>(k), beat * (halves ? 2.2f : 1.4f),
               kScale[note], 0.06f, beat * (halves ? 0.9f : 0.45f), {1.0f, 0.3f, 0.12f}, 0.01f);
      }
      for (int k = 0; k < 4; ++k) {
        const float t = barStart + beat * static_cast<float>(k);
        if (k % 2 == 0)
          Kick(b, t, 0.08f);
        else
          Tick(b, t, 0.05f, 0.02f, drum++); // the brush
        Tick(b, t + beat * 0.5f, 0.035f, 0.004f, drum++);
      }
    }
  }
}

// Mastering. Every effect is brought to one loudness (the mean power of its loudest tenth of a
// second), its peaks held under the ceiling by a limiter, and the whole brought down if a peak
// between its samples (as a player's output rebuilds the wave) still rises past the ceiling:
// so none stands out of the others, and one sounding over the music and a click stays under
// full scale. The music is brought to a steady loudness by a fixed gain (a stretch of it is
// made alone, so no whole-track measure can set it) and its few peaks, the kicks, are rounded
// off above a knee. The levels are those the sounds
// play at in the mix at the default volumes (the sources' gains undo the default volumes).
constexpr float kEffectBodyRms = 0.80f;  // about -6 dBFS over its loudest 100 ms
constexpr float kEffectCeiling = 0.56f;  // -5 dBFS, true peak
constexpr float kClickLevel = 0.35f;     // a click is a touch, under the game's own sounds
constexpr float kMusicMasterGain = 2.0f; // about -18 dBFS RMS
constexpr float kMusicKnee = 0.22f;
constexpr float kMusicCeiling = 0.34f;

void SoftLimit(std::vector<float>& samples, float knee, float ceiling) {
  const float room = ceiling - knee;
  for (float& s : samples) {
    const float a = std::abs(s);
    if (a > knee)
      s = std::copysign(knee + room * std::tanh((a - knee) / room), s);
  }
}

// The highest peak of the wave the samples stand for, between them too: each gap is looked at
// in quarters, rebuilt from the 16 samples around it (a windowed sinc), as a true-peak meter
// does.
float TruePeak(const std::vector<float>& s) {
  constexpr int kTaps = 8; // on each side
  constexpr float kPi = 3.14159265f;
  float taps[3][2 * kTaps];
  for (int q = 1; q <= 3; ++q) {
    const float frac = 0.25f * static_cast<float>(q);
    for (int k = -kTaps + 1; k <= kTaps; ++k) {
      const float x = static_cast<float>(k) - frac; // distance from the sample k to the point
      const float sinc = std::sin(kPi * x) / (kPi * x);
      const float window = 0.5f + 0.5f * std::cos(kPi * x / static_cast<float>(kTaps));
      taps[q - 1][k + kTaps - 1] = sinc * window;
    }
  }
  float sampled = 0.0f;
  for (float v : s)
    sampled = std::max(sampled, std::abs(v));
  // A peak between samples rises at most a few decibels over the samples around it: only the
  // gaps next to a sample within 6 dB of the highest need rebuilding.
  float peak = sampled;
  const auto n = static_cast<std::ptrdiff_t>(s.size());
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    const bool high = std::abs(s[static_cast<size_t>(i)]) > 0.5f * sampled ||
                      (i + 1 < n && std::abs(s[static_cast<size_t>(i + 1)]) > 0.5f * sampled);
    if (!high)
      continue;
    for (const auto& phase : taps) {
      float v = 0.0f;
      for (int k = -kTaps + 1; k <= kTaps; ++k) {
        const std::ptrdiff_t j = i + k;
        if (j >= 0 && j < n)
          v += phase[k + kTaps - 1] * s[static_cast<size_t>(j)];
      }
      peak = std::max(peak, std::abs(v));
    }
  }
  return peak;
}

// Holds the peaks under `ceiling` by turning the gain down around each of them, smoothly: the
// gain each sample needs is the least over the 4 ms either side, averaged over the same span
// (so it is already down when the peak comes, and never above what the peak needs), then let
// back up slowly (50 ms). A whole sound is at hand, so it looks ahead and back freely.
void LimitPeaks(std::vector<float>& samples, int rate, float ceiling) {
  const size_t n = samples.size();
  const auto span = static_cast<size_t>(0.004f * static_cast<float>(rate));
  std::vector<float> need(n);
  for (size_t i = 0; i < n; ++i)
    need[i] = std::min(1.0f, ceiling / std::max(std::abs(samples[i]), 1e-9f));
  // The least need over [i - span, i + span], with a queue of rising minima.
  std::vector<float> least(n);
  std::vector<size_t> queue(n);
  size_t head = 0;
  size_t tail = 0;
  for (size_t j = 0; j < n + span; ++j) {
    if (j < n) {
      while (tail > head && need[queue[tail - 1]] >= need[j])
        --tail;
      queue[tail++] = j;
    }
    if (j < span)
      continue;
    const size_t i = j - span;
    while (queue[head] + span < i)
      ++head;
    least[i] = need[queue[head]];
  }
  std::vector<double> sums(n + 1, 0.0);
  for (size_t i = 0; i < n; ++i)
    sums[i + 1] = sums[i] + least[i];
  const float recover = 1.0f / (0.05f * static_cast<float>(rate));
  float gain = 1.0f;
  for (size_t i = 0; i < n; ++i) {
    const size_t from = i > span ? i - span : 0;
    const size_t to = std::min(n, i + span + 1);
    const auto mean = static_cast<float>((sums[to] - sums[from]) / static_cast<double>(to - from));
    gain = std::min(mean, gain + (1.0f - gain) * recover);
    samples[i] *= gain;
  }
}

void MasterEffect(std::vector<float>& samples, int rate, float level) {
  const auto window = static_cast<size_t>(rate / 10);
  double loudest = 0.0;
  double sum = 0.0;
  for (size_t i = 0; i < samples.size(); ++i) {
    sum += static_cast<double>(samples[i]) * samples[i];
    if (i >= window)
      sum -= static_cast<double>(samples[i - window]) * samples[i - window];
    loudest = std::max(loudest, sum);
  }
  const double rms = std::sqrt(loudest / static_cast<double>(std::min(window, samples.size())));
  if (rms > 1e-6) {
    const auto gain = static_cast<float>(kEffectBodyRms / rms);
    for (float& s : samples)
      s *= gain;
  }
  LimitPeaks(samples, rate, kEffectCeiling);
  const float peak = TruePeak(samples);
  const float fit = std::min(1.0f, kEffectCeiling / std::max(peak, 1e-6f)) * level;
  for (float& s : samples)
    s *= fit;
}

Buffer Stretch(int sampleRate, float seconds, size_t first, size_t count) {
  Buffer b;
  b.rate = std::clamp(sampleRate, 8000, 96000);
  b.length = static_cast<size_t>(std::clamp(seconds, 0.02f, 600.0f) * static_cast<float>(b.rate));
  b.first = std::min(first, b.length);
  b.samples.assign(std::min(count, b.length - b.first), 0.0f);
  return b;
}

} // namespace

std::vector<float> Synthesize(SoundKind kind, int sampleRate, float seconds) {
  if (kind == SoundKind::Music)
    return SynthesizeMusicStretch(sampleRate, seconds, 0, static_cast<size_t>(-1));
  Buffer b = Stretch(sampleRate, seconds, 0, static_cast<size_t>(-1));
  const float length = static_cast<float>(b.samples.size()) / static_cast<float>(b.rate);
  switch (kind) {
  case SoundKind::Dice:
    Dice(b, length);
    break;
  case SoundKind::Reward:
    Reward(b);
    break;
  case SoundKind::Punishment:
    Punishment(b);
    break;
  case SoundKind::Clue:
    Clue(b);
    break;
  case SoundKind::Click:
    Click(b);
    break;
  case SoundKind::LevelWon:
    LevelWon(b);
    break;
  case SoundKind::Ending:
    Ending(b);
    break;
  case SoundKind::Music:
    break;
  }
  MasterEffect(b.samples, b.rate, kind == SoundKind::Click ? kClickLevel : 1.0f);
  return std::move(b.samples);
}

std::vector<float> SynthesizeMusicStretch(int sampleRate, float seconds, size_t first,
                                          size_t count) {
  Buffer b = Stretch(sampleRate, seconds, first, count);
  b.wrap = true;
  Music(b, static_cast<float>(b.length) / static_cast<float>(b.rate));
  for (float& s : b.samples)
    s *= kMusicMasterGain;
  SoftLimit(b.samples, kMusicKnee, kMusicCeiling);
  return std::move(b.samples);
}

namespace {
template <SoundKind K> std::vector<float> Make(float seconds, int sampleRate) {
  return Synthesize(K, sampleRate, seconds);
}
void MakeMusicStretch(float seconds, int sampleRate, size_t first, std::span<float> out) {
  const std::vector<float> s = SynthesizeMusicStretch(sampleRate, seconds, first, out.size());
  std::copy(s.begin(), s.end(), out.begin());
}
} // namespace

engine::SoundSynthesizer SynthesizerOf(SoundKind kind) {
  switch (kind) {
  case SoundKind::Dice:
    return Make<SoundKind::Dice>;
  case SoundKind::Reward:
    return Make<SoundKind::Reward>;
  case SoundKind::Punishment:
    return Make<SoundKind::Punishment>;
  case SoundKind::Clue:
    return Make<SoundKind::Clue>;
  case SoundKind::Click:
    return Make<SoundKind::Click>;
  case SoundKind::LevelWon:
    return Make<SoundKind::LevelWon>;
  case SoundKind::Ending:
    return Make<SoundKind::Ending>;
  case SoundKind::Music:
    break;
  }
  return Make<SoundKind::Music>;
}

float PeakOf(SoundKind kind) {
  switch (kind) {
  case SoundKind::Click:
    return kClickLevel * kEffectCeiling;
  case SoundKind::Music:
    return kMusicCeiling;
  case SoundKind::Dice:
  case SoundKind::Reward:
  case SoundKind::Punishment:
  case SoundKind::Clue:
  case SoundKind::LevelWon:
  case SoundKind::Ending:
    break;
  }
  return kEffectCeiling;
}

engine::SoundStretchSynthesizer StretchSynthesizerOf(SoundKind kind) {
  return kind == SoundKind::Music ? MakeMusicStretch : nullptr;
}

} // namespace game::scene_art
