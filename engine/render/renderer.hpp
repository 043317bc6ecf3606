#pragma once

namespace engine {

class Engine;

// Draws the scene; attached by a windowed platform, absent when headless.
class Renderer {
public:
  virtual ~Renderer() = default;
  virtual void Render(Engine& engine) = 0;
};

} // namespace engine
