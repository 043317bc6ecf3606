#pragma once
// The first syntax error of a JSON text, as the JSON library words it (position and cause),
// found without exceptions: the web build runs without exception handling.
#include <string>
#include <string_view>

namespace engine {

// "syntax error" when the library gives no account of its own.
std::string JsonSyntaxError(std::string_view text);

} // namespace engine
