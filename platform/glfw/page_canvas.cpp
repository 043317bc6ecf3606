/*
 * Picks the canvas size from the page's CSS size, and splits one resolution scale between canvas
 * and scene.
 */
#include "platform/glfw/page_canvas.hpp"

#include <algorithm>
#include <cmath>

namespace platform::glfw {

CanvasPixels CanvasPixelsFor(double cssWidth, double cssHeight, double devicePixelRatio,
                             bool softwareRasteriser, float frameScale) {
  const double w = std::max(1.0, cssWidth);
  const double h = std::max(1.0, cssHeight);
  double ratio = std::isfinite(devicePixelRatio) && devicePixelRatio > 0.0 ? devicePixelRatio : 1.0;
  ratio = std::min<double>(ratio, softwareRasteriser ? kSoftwarePixelRatioCap : kGpuPixelRatioCap);
  // For 720 x 1280 CSS pixels the cap gives sqrt(2.25) = 1.5, so 1080 x 1920.
  if (softwareRasteriser)
    ratio = std::min(ratio, std::sqrt(kSoftwarePixelCap / (w * h)));
  // This floor comes before frameScale, so only frameScale can take the ratio below 1.
  ratio = std::max(ratio, 1.0);
  ratio = std::max(ratio * std::clamp<double>(frameScale, 0.0, 1.0), 0.5);
  return {std::max(1, static_cast<int>(std::lround(w * ratio))),
          std::max(1, static_cast<int>(std::lround(h * ratio))), static_cast<float>(ratio)};
}

FrameScales SplitFrameScale(float scale) {
  scale = std::clamp(scale, 0.01f, 1.0f);
  if (scale >= kSceneShare)
    return {1.0f, scale};
  // 0.45 gives canvas 0.75 and scene 0.6; 0.2 hits the floor, giving 0.5 and 0.4.
  const float canvas = std::max(scale / kSceneShare, kCanvasFloor);
  return {canvas, scale / canvas};
}

} // namespace platform::glfw
