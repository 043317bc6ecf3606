#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A sound: a name, a length and, where it was generated, its samples (mono, float).
struct AudioClip {
  std::string name;
  float length = 0.5f; // seconds
  int sampleRate = 44100;
  std::vector<float> samples;
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace engine
