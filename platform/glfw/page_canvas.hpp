#pragma once
// How many pixels the browser page's canvas gets: its size on the page (CSS pixels) times the
// screen's pixel ratio, so text is as sharp as the phone can show it. The ratio is capped: at 3
// on a GPU (a few phones report more, which no eye can tell at arm's length), and at 2 and about
// 1080 x 1920 pixels in all on a software rasteriser, which pays for every pixel of the
// interface on the CPU (the 3D scene has its own resolution scale, the interface has none).
// Never fewer pixels than CSS pixels.
namespace platform::glfw {

struct CanvasPixels {
  int width = 0;
  int height = 0;
  float ratio = 1.0f; // pixels per CSS pixel
};

constexpr float kGpuPixelRatioCap = 3.0f;
constexpr float kSoftwarePixelRatioCap = 2.0f;
constexpr double kSoftwarePixelCap = 1080.0 * 1920.0;

CanvasPixels CanvasPixelsFor(double cssWidth, double cssHeight, double devicePixelRatio,
                             bool softwareRasteriser);

} // namespace platform::glfw
