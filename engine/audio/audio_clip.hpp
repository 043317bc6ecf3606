#pragma once
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Makes `seconds` of a sound at `sampleRate`: mono samples in -1..1.
using SoundSynthesizer = std::vector<float> (*)(float seconds, int sampleRate);
// Makes samples [first, first + out.size()) of the same sound, so that a long one can be made a
// stretch at a time between frames; the stretches join into what the synthesizer makes.
using SoundStretchSynthesizer = void (*)(float seconds, int sampleRate, std::size_t first,
                                         std::span<float> out);

// A sound: a name, a length and its samples (mono, float), given or made by `synthesize` when a
// backend first plays it (a run without sound output never makes them). Clips with the same
// synthesizer, length and rate sound the same, so a backend may share what it made for them.
struct AudioClip {
  std::string name;
  float length = 0.5f; // seconds
  int sampleRate = 44100;
  std::vector<float> samples;
  SoundSynthesizer synthesize = nullptr;
  SoundStretchSynthesizer synthesizeStretch = nullptr; // optional, beside `synthesize`
  // How high its samples reach (0 to 1), as its maker knows it: for sharing headroom.
  float peak = 1.0f;
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace engine
