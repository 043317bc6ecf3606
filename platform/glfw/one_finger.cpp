/*
 * Claims a touch id on a free start and refuses events of other ids until it is released.
 */
#include "platform/glfw/one_finger.hpp"

namespace platform::glfw {

bool OneFinger::Accept(TouchPhase phase, long id) {
  if (phase == TouchPhase::Start) {
    if (finger_)
      return false;
    finger_ = id;
    return true;
  }
  // An empty finger_ equals no id, so without a held finger only a start is accepted.
  if (finger_ != id)
    return false;
  if (phase == TouchPhase::End || phase == TouchPhase::Cancel)
    finger_.reset();
  return true;
}

} // namespace platform::glfw
