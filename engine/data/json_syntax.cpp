#include "engine/data/json_syntax.hpp"

#include <nlohmann/json.hpp>

namespace engine {

namespace {
using json = nlohmann::json;

// Reads only as far as the first syntax error and keeps the library's account of it.
class SyntaxErrorCatcher final : public nlohmann::json_sax<json> {
public:
  std::string message;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    // Drop the "[json.exception.parse_error.101] " tag; keep the position and the cause.
    message = e.what();
    if (const auto tagEnd = message.find("] "); tagEnd != std::string::npos)
      message.erase(0, tagEnd + 2);
    return false;
  }
};
} // namespace

std::string JsonSyntaxError(std::string_view text) {
  SyntaxErrorCatcher catcher;
  json::sax_parse(text, &catcher);
  return catcher.message.empty() ? "syntax error" : catcher.message;
}

} // namespace engine
