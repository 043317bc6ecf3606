/*
 * Has JavaScript compute the four insets straight into a C++ array, which becomes the returned
 * struct; builds without Emscripten return an empty one.
 */
#include "platform/glfw/page_safe_area.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

// Writes left, top, right, bottom into out[0..3].
EM_JS(void, page_safe_area_insets, (int* out, int framebufferWidth, int framebufferHeight), {
  var insets = Module["safeAreaInsets"];
  var canvas = Module["canvas"];
  var i;
  for (i = 0; i < 4; i++)
    HEAP32[(out >> 2) + i] = 0;
  if (!insets || !canvas)
    return;
  var r = canvas.getBoundingClientRect();
  if (!(r.width > 0 && r.height > 0))
    return;
  var root = document.documentElement;
  var over = [
    insets[0] - r.left, insets[1] - r.top, insets[2] - (root.clientWidth - r.right),
    insets[3] - (root.clientHeight - r.bottom)
  ];
  var perCss = [ framebufferWidth / r.width, framebufferHeight / r.height ];
  for (i = 0; i < 4; i++) {
    // Even indices are left and right and take the horizontal scale, odd ones the vertical. A top
    // inset of 47 over a canvas starting at 20, at 2 pixels per CSS pixel, gives 54. A missing or
    // NaN value counts as 0.
    var v = Math.round(Math.max(0, over[i] || 0) * perCss[i % 2]);
    // out is a byte address, while HEAP32 is indexed in 4-byte ints.
    HEAP32[(out >> 2) + i] = v;
  }
});
#endif

namespace platform::glfw {

engine::ScreenInsets PageSafeArea(int framebufferWidth, int framebufferHeight) {
#ifdef __EMSCRIPTEN__
  int v[4] = {0, 0, 0, 0};
  page_safe_area_insets(v, framebufferWidth, framebufferHeight);
  return {v[0], v[1], v[2], v[3]};
#else
  (void)framebufferWidth;
  (void)framebufferHeight;
  return {};
#endif
}

} // namespace platform::glfw
