#pragma once
// An environment variable the program reads, described beside the code that reads it, so the
// program's help can list every variable it reads in the words of the code that reads it.
#include <string_view>

namespace engine {

struct EnvironmentVariable {
  const char* name;       // "TAVLON_NETWORK", as getenv takes it
  std::string_view value; // what it takes, as the help shows it: "on|off", "FILE"
  std::string_view help;  // what it does
};

} // namespace engine
