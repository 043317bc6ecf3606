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

// `frameScale` (1 unless a slow machine's frames ask for less, see SplitFrameScale) shrinks
// the canvas further, to half a pixel per CSS pixel at the least.
CanvasPixels CanvasPixelsFor(double cssWidth, double cssHeight, double devicePixelRatio,
                             bool softwareRasteriser, float frameScale = 1.0f);

// In a browser the whole frame can be drawn at fewer pixels (the page stretches the canvas), so
// a resolution scale (ResolutionScale::scale(), of the 3D scene's pixels) is shared out: the 3D
// scene alone gives up pixels down to kSceneShare of the canvas's, and below that the canvas
// shrinks (the interface with it, which on a software rasteriser costs as much as the scene),
// keeping the scene at kSceneShare of it. The scene's pixels are `scale` of the full frame's
// either way (until the canvas reaches its floor).
struct FrameScales {
  float canvas = 1.0f; // of the canvas's full pixels, per side
  float scene = 1.0f;  // of the canvas's pixels, per side
};
constexpr float kSceneShare = 0.6f;
constexpr float kCanvasFloor = 0.5f;
FrameScales SplitFrameScale(float scale);

} // namespace platform::glfw
