#pragma once
// What the last frame cost the GPU driver: the benchmark and the tests read these counters.
namespace platform::gl {

struct RenderStats {
  int drawCalls = 0;
  int instances = 0;       // 3D objects, particles and fragments drawn
  int interfaceQuads = 0;  // quads of the interface and of labels in the scene
  float sceneScale = 1.0f; // the 3D scene's resolution over the framebuffer's, per side
  bool drawn = false;      // false: skipped, it would have drawn what the last frame did
  void Reset() { *this = RenderStats{}; }
};

} // namespace platform::gl
