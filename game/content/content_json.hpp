#pragma once
// Reading the content files: a file's text within kMaxContentFileBytes, its JSON within
// kMaxContentDepth, and the typed reads every content object shares (only known fields,
// required numbers within a range, fixed-length vectors, enumerations by name), each fault
// reported with its place. Internal to the content readers in game/content.
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/bounded_json.hpp"
#include "game/content/content_error.hpp"

namespace game::content {

using Json = nlohmann::json;

// The file's text, or the error that stopped reading it.
ContentResult<std::string> ReadFile(const std::string& path);

std::optional<ContentError> ParseJson(std::string_view text, std::string_view file, Json& out);
// The file's root: an object (`expected` says with what) holding only `fields`.
std::optional<ContentError> ParseRootObject(std::string_view text, std::string_view file,
                                            std::string_view expected,
                                            std::initializer_list<std::string_view> fields,
                                            Json& doc);

std::string TypeName(const Json& j);
const Json* Member(const Json& obj, std::string_view name);
std::optional<ContentError> OnlyFields(const Json& obj, const Place& at, const std::string& prefix,
                                       std::initializer_list<std::string_view> allowed);
std::optional<ContentError> ReadNumber(const Json& obj, const Place& at, const std::string& prefix,
                                       std::string_view name, float& out, float min, float max);
// A whole number within [min, max] (a JSON integer, or a float with nothing after the point).
std::optional<ContentError> ReadWhole(const Json& obj, const Place& at, const std::string& prefix,
                                      std::string_view name, int& out, int min, int max);
std::optional<ContentError> ReadFlag(const Json& obj, const Place& at, const std::string& prefix,
                                     std::string_view name, bool& out);
// `n` numbers, each within +-`limit` once converted to float.
std::optional<ContentError> ReadVector(const Json& v, const Place& at, const std::string& field,
                                       size_t n, float limit, float* out);

// The names of `values`, comma separated, for a message that lists what a field may hold.
template <class E> std::string ValueList(std::initializer_list<E> values) {
  std::string list;
  for (E v : values)
    list += (list.empty() ? "" : ", ") + std::string(ToString(v));
  return list;
}

// An enumeration given by name: `parse` maps the name, `all` lists the names for the message.
template <class E, class ParseFn>
std::optional<ContentError> ReadEnum(const Json& obj, const Place& at, std::string_view name,
                                     const char* what, ParseFn parse, const std::string& all,
                                     E& out) {
  const Json* v = Member(obj, name);
  if (!v)
    return std::nullopt; // optional: the field keeps its NONE
  const std::string field(name);
  if (!v->is_string())
    return Fault(at, ContentErrorKind::WrongType, field,
                 std::string("expected a ") + what + " name, found " + TypeName(*v));
  const std::string& s = v->get_ref<const std::string&>();
  std::optional<E> e = parse(s);
  if (!e)
    return Fault(at, ContentErrorKind::UnknownValue, field,
                 std::string("unknown ") + what + " \"" + engine::PrintableText(s) +
                     "\" (expected one of " + all + ")");
  out = *e;
  return std::nullopt;
}

} // namespace game::content
