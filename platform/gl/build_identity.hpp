#pragma once
// What tells one build of the program from another, for caches of things the program makes from
// its own code: the linker's build id of the executable (a hash of all of its code), else the
// executable file's size and modification time. Empty when neither can be read (the browser),
// and then nothing should be cached.
#include <string>

namespace platform::gl {

const std::string& ProgramBuildIdentity();

} // namespace platform::gl
