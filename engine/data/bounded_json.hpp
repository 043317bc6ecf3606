#pragma once
// Reads a JSON document from outside the program (a saved file, content, settings, a log line)
// within fixed bounds, without exceptions (the web build has none) and without recursion: a
// file of 150,000 nested brackets is refused with a message instead of exhausting the stack.
//
// A syntax error is described by its position and what was expected, never by an excerpt of
// the text, so a secret in a settings file cannot leak through an error message.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// What a reader tells about the text it read is printed by this rule.
#include "engine/data/printable_text.hpp"

namespace engine {

struct JsonLimits {
  std::size_t maxBytes = 0; // the whole text; 0 = no limit on the size
  std::size_t maxDepth = 0; // objects and arrays inside each other
};

struct JsonParseError {
  std::size_t byte = 0; // 1-based offset where reading stopped; 0 when the text was too large
  int line = 0;         // 1-based; 0 when the text was too large
  int column = 0;
  std::string reason; // "syntax error while parsing value - unexpected end of input; expected ..."

  // "parse error at line 1, column 5: <reason>", or the reason alone without a position.
  std::string Message() const;
};

// Parses `text` into `out`. On failure `out` is left null and the error says why.
std::optional<JsonParseError> ParseBoundedJson(std::string_view text, const JsonLimits& limits,
                                               nlohmann::json& out);

} // namespace engine
