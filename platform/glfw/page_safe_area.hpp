#pragma once
// The safe area the browser reports for the page: the CSS env(safe-area-inset-*) values the
// page reads (web/index.html keeps them in Module.safeAreaInsets, in CSS pixels from the
// viewport's edges), turned into insets of the canvas in framebuffer pixels. Only the part
// of an inset that reaches over the canvas counts. A desktop window has none.
#include "engine/ui/safe_area.hpp"

namespace platform::glfw {

engine::ScreenInsets PageSafeArea(int framebufferWidth, int framebufferHeight);

} // namespace platform::glfw
