/*
 * Turns the text of a content file into checked values, one step at a time. ReadFile fetches the
 * text, ParseJson makes a document of it, and ParseRootObject adds the tests that the root is an
 * object with known fields. The typed reads then take one value each and write it to an out
 * parameter. The parsing and checking functions return nullopt on success and otherwise the first
 * fault they meet, with its place, so a caller can hand it straight up.
 */
#include "game/content/content_json.hpp"

#include "engine/data/regular_file.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <sstream>

namespace game::content {

ContentResult<std::string> ReadFile(const std::string& path) {
  // Opened without blocking: a FIFO or device named as content is refused, never waited on.
  engine::FileProblem problem;
  std::optional<std::string> text = engine::ReadRegularFile(path, kMaxContentFileBytes, problem);
  if (text)
    return std::move(*text);
  // A refused size has its own error kind, with the limit (16777216 bytes) in the message; the
  // other problems come out as Unreadable. For a file that is not regular, problem.message
  // completes the sentence "it ...", while Missing and Failed share the plain text after the
  // switch.
  switch (problem.kind) {
  case engine::FileProblem::Kind::TooLarge:
    return Fault(Place{path}, ContentErrorKind::TooLarge, "",
                 "the file is larger than the " + std::to_string(kMaxContentFileBytes) +
                     " bytes content may take");
  case engine::FileProblem::Kind::NotRegular:
    return Fault(Place{path}, ContentErrorKind::Unreadable, "",
                 "cannot open the file: it " + problem.message);
  case engine::FileProblem::Kind::Missing:
  case engine::FileProblem::Kind::Failed:
    break;
  }
  return Fault(Place{path}, ContentErrorKind::Unreadable, "", "cannot open the file");
}

std::optional<ContentError> ParseJson(std::string_view text, std::string_view file, Json& out) {
  const auto error = engine::ParseBoundedJson(text, {kMaxContentFileBytes, kMaxContentDepth}, out);
  if (!error)
    return std::nullopt;
  ContentError e;
  e.kind = ContentErrorKind::Malformed;
  e.file = std::string(file);
  e.line = error->line;
  e.column = error->column;
  e.detail = "not valid JSON: " + error->reason;
  return e;
}

std::optional<ContentError> ParseRootObject(std::string_view text, std::string_view file,
                                            std::string_view expected,
                                            std::initializer_list<std::string_view> fields,
                                            Json& doc) {
  // Parsing comes first because doc has nothing to test before it. The root's type is tested ahead
  // of OnlyFields, whose loop asks each element for its key, which only an object has: a root of
  // [] ends as WrongType, "found array".
  if (auto e = ParseJson(text, file, doc))
    return e;
  const Place at{std::string(file)};
  if (!doc.is_object())
    return Fault(at, ContentErrorKind::WrongType, "",
                 "expected " + std::string(expected) + ", found " + TypeName(doc));
  return OnlyFields(doc, at, "", fields);
}

// The library's type name is "number" for integers and floats alike, so 2.5 in place of a whole
// number reads "expected a whole number, found number".
std::string TypeName(const Json& j) {
  return j.type_name();
}

// `obj` must be an object. The search stops at the first unknown key in the sorted order
// nlohmann's default object keeps, not the order of the file. `prefix` is the path to obj with its
// final point: with "camera.", an unknown "zoom" is reported as "camera.zoom".
std::optional<ContentError> OnlyFields(const Json& obj, const Place& at, const std::string& prefix,
                                       std::initializer_list<std::string_view> allowed) {
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    bool known = false;
    for (std::string_view a : allowed)
      known |= it.key() == a;
    if (!known) {
      std::string list;
      for (std::string_view a : allowed)
        list += (list.empty() ? "" : ", ") + std::string(a);
      const std::string key = engine::PrintableText(it.key());
      std::string detail = "unknown field \"" + key;
      detail += "\" (this object has: " + list + ")";
      return Fault(at, ContentErrorKind::UnknownField, prefix + key, detail);
    }
  }
  return std::nullopt;
}

// Null means the field is absent. A field holding JSON null gives a pointer to that null, which
// then fails the callers' type tests. The pointer reaches into obj, so it is good only while obj
// lives unchanged.
const Json* Member(const Json& obj, std::string_view name) {
  auto it = obj.find(name);
  return it == obj.end() ? nullptr : &*it;
}

std::optional<ContentError> ReadNumber(const Json& obj, const Place& at, const std::string& prefix,
                                       std::string_view name, float& out, float min, float max) {
  const Json* v = Member(obj, name);
  const std::string field = prefix + std::string(name);
  if (!v)
    return Fault(at, ContentErrorKind::MissingField, field, "required number is missing");
  if (!v->is_number())
    return Fault(at, ContentErrorKind::WrongType, field,
                 "expected a number, found " + TypeName(*v));
  const double d = v->get<double>();
  // Written as a negated "inside" test so that NaN, for which both comparisons are false, is
  // refused too. The bounds are floats, so rounding an accepted double to float cannot carry it
  // past them.
  if (!(d >= min && d <= max)) {
    std::ostringstream s;
    s << "must lie between " << min << " and " << max << ", found " << d;
    return Fault(at, ContentErrorKind::OutOfRange, field, s.str());
  }
  out = static_cast<float>(d);
  return std::nullopt;
}

// Keeps two faults apart: a value that is not whole is WrongType, a whole one outside the bounds
// is OutOfRange. With bounds 0 to 10, 3.0 gives 3, 2.5 fails the first test, and 1e300 passes the
// first but fails the second.
std::optional<ContentError> ReadWhole(const Json& obj, const Place& at, const std::string& prefix,
                                      std::string_view name, int& out, int min, int max) {
  const Json* v = Member(obj, name);
  const std::string field = prefix + std::string(name);
  if (!v)
    return Fault(at, ContentErrorKind::MissingField, field, "required whole number is missing");
  // 3.0 is a whole number as JSON writes it; 2.5 and "3" are not.
  const bool whole =
      v->is_number_integer() || (v->is_number_float() && std::isfinite(v->get<double>()) &&
                                 std::floor(v->get<double>()) == v->get<double>());
  if (!whole)
    return Fault(at, ContentErrorKind::WrongType, field,
                 "expected a whole number, found " + TypeName(*v));
  const double d = v->get<double>();
  if (!(d >= min && d <= max)) {
    std::ostringstream s;
    s << "must lie between " << min << " and " << max << ", found " << d;
    return Fault(at, ContentErrorKind::OutOfRange, field, s.str());
  }
  // The cast has to follow the range test, since converting a double that int cannot hold is
  // undefined.
  out = static_cast<int>(d);
  return std::nullopt;
}

// Nothing is converted: 0, 1 and "true" are all WrongType, and `out` keeps its value on a fault.
std::optional<ContentError> ReadFlag(const Json& obj, const Place& at, const std::string& prefix,
                                     std::string_view name, bool& out) {
  const Json* v = Member(obj, name);
  const std::string field = prefix + std::string(name);
  if (!v)
    return Fault(at, ContentErrorKind::MissingField, field, "required true or false is missing");
  if (!v->is_boolean())
    return Fault(at, ContentErrorKind::WrongType, field,
                 "expected true or false, found " + TypeName(*v));
  out = v->get<bool>();
  return std::nullopt;
}

// A double, because std::clamp needs its three arguments to be of one type.
constexpr double kLargestFloat = std::numeric_limits<float>::max();

// `out` needs room for n floats. Elements are written as they pass, so a fault at [1] leaves
// out[0] already changed; a caller that must keep its old value reads into a local array.
std::optional<ContentError> ReadVector(const Json& v, const Place& at, const std::string& field,
                                       size_t n, float limit, float* out) {
  if (!v.is_array() || v.size() != n) {
    return Fault(at, ContentErrorKind::WrongType, field,
                 "expected an array of " + std::to_string(n) + " numbers, found " +
                     (v.is_array() ? "an array of " + std::to_string(v.size()) : TypeName(v)));
  }
  for (size_t i = 0; i < n; ++i) {
    const std::string element = field + "[" + std::to_string(i) + "]";
    if (!v[i].is_number())
      return Fault(at, ContentErrorKind::WrongType, element,
                   "expected a number, found " + TypeName(v[i]));
    // Checked as the float the game keeps: 1e39 is a finite double but no float.
    const float f =
        static_cast<float>(std::clamp(v[i].get<double>(), -kLargestFloat, kLargestFloat));
    // With a limit of 100, 1e39 has been clamped to the largest float and fails here; the clamp
    // keeps the cast defined. The message prints the number read from the file, not the clamped
    // one.
    if (!(std::abs(f) <= limit)) {
      std::ostringstream s;
      s << "must lie between " << -limit << " and " << limit << ", found " << v[i].get<double>();
      return Fault(at, ContentErrorKind::OutOfRange, element, s.str());
    }
    out[i] = f;
  }
  return std::nullopt;
}

} // namespace game::content
