#pragma once

#include <functional>
#include <string_view>

namespace services {

// Where the analytics layer writes its own error lines. The game hands in the engine's log;
// a sink that was left empty falls back to standard error so nothing is lost silently.
using ErrorSink = std::function<void(std::string_view)>;

ErrorSink StderrErrorSink();

// The sink itself when it is set, otherwise StderrErrorSink().
ErrorSink OrStderr(ErrorSink sink);

} // namespace services
