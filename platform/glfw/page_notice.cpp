/*
 * Passes the sentence and path to the page's handler, if it has one; other builds ignore both.
 */
#include "platform/glfw/page_notice.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace platform::glfw {

void OfferFreshStart(const std::string& sentence, const std::string& path) {
#ifdef __EMSCRIPTEN__
  // UTF8ToString copies both during the call, while c_str() is valid.
  EM_ASM(
      {
        var sentence = UTF8ToString($0);
        var path = UTF8ToString($1);
        if (Module['offerFreshStart'])
          Module['offerFreshStart'](sentence, path);
      },
      sentence.c_str(), path.c_str());
#else
  (void)sentence;
  (void)path;
#endif
}

} // namespace platform::glfw
