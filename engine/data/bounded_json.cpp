#include "engine/data/bounded_json.hpp"

#include <cstdio>
#include <utility>
#include <vector>

namespace engine {
namespace {

using json = nlohmann::json;

// Builds the tree from the library's public event interface, with a depth count and a short,
// excerpt-free account of the first syntax error. A repeated key keeps its last value.
class BoundedDomParser final : public nlohmann::json_sax<json> {
public:
  BoundedDomParser(json& root, std::size_t maxDepth) : root_(root), maxDepth_(maxDepth) {}

  bool null() override { return Add(nullptr); }
  bool boolean(bool value) override { return Add(value); }
  bool number_integer(number_integer_t value) override { return Add(value); }
  bool number_unsigned(number_unsigned_t value) override { return Add(value); }
  bool number_float(number_float_t value, const string_t&) override { return Add(value); }
  bool string(string_t& value) override { return Add(std::move(value)); }
  bool binary(binary_t& value) override { return Add(json::binary(std::move(value))); }

  bool start_object(std::size_t) override { return Enter() && Open(json::object()); }
  bool key(string_t& name) override {
    member_ = &(*open_.back())[name];
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Enter() && Open(json::array()); }
  bool end_array() override { return Close(); }

  bool parse_error(std::size_t position, const std::string& lastToken,
                   const json::exception& ex) override {
    failed = true;
    byte = position;
    reason = WithoutExcerpt(ex.what(), lastToken);
    return false;
  }

  bool failed = false;
  bool tooDeep = false;
  std::size_t byte = 0;
  std::string reason;

private:
  bool Enter() {
    if (maxDepth_ != 0 && depth_ >= maxDepth_) {
      tooDeep = true;
      return false;
    }
    ++depth_;
    return true;
  }

  // Where the next value goes: the root, the end of the open array, or the member just named.
  json* Place(json value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    json& container = *open_.back();
    if (container.is_array()) {
      container.push_back(std::move(value));
      return &container.back();
    }
    *member_ = std::move(value);
    return member_;
  }
  bool Add(json value) {
    Place(std::move(value));
    return true;
  }
  bool Open(json container) {
    open_.push_back(Place(std::move(container)));
    return true;
  }
  bool Close() {
    --depth_;
    open_.pop_back();
    return true;
  }

  // The library words it "[json.exception.parse_error.101] parse error at line 1, column 5:
  // syntax error while parsing value - invalid literal; last read: 'tru'; expected ...", or
  // "[json.exception.out_of_range.406] number overflow parsing '1e999'": keep the cause and what
  // was expected, drop the tag, the position (ours is given apart) and the text that was read.
  static std::string WithoutExcerpt(std::string what, const std::string& lastToken) {
    if (what.starts_with("[json.exception."))
      if (const auto tagEnd = what.find("] "); tagEnd != std::string::npos)
        what.erase(0, tagEnd + 2);
    if (what.starts_with("parse error"))
      if (const auto colon = what.find(": "); colon != std::string::npos)
        what.erase(0, colon + 2);
    for (const std::string& excerpt : {"; last read: '" + lastToken + "'", " '" + lastToken + "'"})
      if (const auto at = what.find(excerpt); at != std::string::npos)
        what.erase(at, excerpt.size());
    // Whatever other wording a future library uses, the text itself goes.
    for (auto at = what.find(lastToken); !lastToken.empty() && at != std::string::npos;
         at = what.find(lastToken))
      what.replace(at, lastToken.size(), "...");
    return what;
  }

  json& root_;
  std::size_t maxDepth_;
  std::size_t depth_ = 0;
  std::vector<json*> open_; // the objects and arrays being filled, innermost last
  json* member_ = nullptr;
};

void LineAndColumn(std::string_view text, std::size_t byte, int& line, int& column) {
  line = 1;
  column = 1;
  const std::size_t end = byte == 0 ? 0 : std::min(byte - 1, text.size());
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
}

} // namespace

std::string JsonParseError::Message() const {
  if (line == 0)
    return reason;
  return "parse error at line " + std::to_string(line) + ", column " + std::to_string(column) +
         ": " + reason;
}

std::optional<JsonParseError> ParseBoundedJson(std::string_view text, const JsonLimits& limits,
                                               json& out) {
  out = nullptr;
  if (limits.maxBytes != 0 && text.size() > limits.maxBytes) {
    JsonParseError error;
    error.reason = "the text is " + std::to_string(text.size()) + " bytes, more than the " +
                   std::to_string(limits.maxBytes) + " this reader accepts";
    return error;
  }
  json root;
  BoundedDomParser parser(root, limits.maxDepth);
  const bool ok = json::sax_parse(text.begin(), text.end(), &parser);
  if (ok && !parser.failed && !parser.tooDeep) {
    out = std::move(root);
    return std::nullopt;
  }
  JsonParseError error;
  if (parser.tooDeep) {
    // The reader stops at the bracket that goes too deep; count the bytes up to it.
    std::size_t depth = 0, at = 0;
    for (; at < text.size(); ++at) {
      const char c = text[at];
      if ((c == '[' || c == '{') && ++depth > limits.maxDepth)
        break;
      if (c == ']' || c == '}')
        --depth;
      if (c == '"') { // skip strings, whose brackets do not nest
        for (++at; at < text.size() && text[at] != '"'; ++at)
          at += text[at] == '\\';
      }
    }
    error.byte = at + 1;
    error.reason =
        "objects and arrays are nested more than " + std::to_string(limits.maxDepth) + " deep";
  } else {
    error.byte = parser.byte;
    error.reason = parser.reason.empty() ? "syntax error" : parser.reason;
  }
  LineAndColumn(text, error.byte, error.line, error.column);
  return error;
}

} // namespace engine
