/*
 * Turns preference entries into the JSON text of the file and back. Writing wraps each value in an
 * object named after its type and puts them all under one header; reading parses the bytes within
 * limits, checks the header, then decodes entry by entry. Nothing here touches the disk or keeps
 * state. FilePreferenceStore acts on the result: it refuses a Newer file, and for an Invalid one
 * asks IsPreferenceFileOf whether it may be moved aside.
 */
#include "engine/prefs/preference_file.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/data/bounded_json.hpp"

namespace engine {
namespace {

using nlohmann::json;
using Written = nlohmann::ordered_json; // members in the order they are set

Written EntryToJson(const PreferenceValue& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value))
    return {{"int", *i}};
  if (const auto* t = std::get_if<std::string>(&value))
    return {{"text", *t}};
  const float f = std::get<float>(value);
  // Widening to double is exact, so narrowing on load gives the same float back.
  if (std::isfinite(f))
    return {{"float", static_cast<double>(f)}};
  char bits[16];
  std::snprintf(bits, sizeof bits, "0x%08x", static_cast<unsigned>(FloatToBits(f)));
  return {{"floatBits", bits}};
}

std::optional<PreferenceValue> IntFromJson(const json& v) {
  if (v.is_number_integer()) {
    const auto n = v.get<std::int64_t>();
    // The library holds non-negative integers as unsigned, and one above the int64 range would
    // wrap here: 18446744073709551615 would look like -1. So this test takes only signed values,
    // and unsigned ones are compared at full width below.
    if (!v.is_number_unsigned() && n >= std::numeric_limits<std::int32_t>::min() &&
        n <= std::numeric_limits<std::int32_t>::max())
      return static_cast<std::int32_t>(n);
    if (v.is_number_unsigned() &&
        v.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max())
      return static_cast<std::int32_t>(v.get<std::uint64_t>());
  }
  return std::nullopt;
}

std::optional<PreferenceValue> FloatFromJson(const json& v) {
  if (!v.is_number())
    return std::nullopt;
  const double d = v.get<double>();
  // Casting a double beyond the float range is undefined, so 1e39 is refused first. The negated
  // form also turns away NaN, which fails every comparison.
  if (!(std::abs(d) <= std::numeric_limits<float>::max()))
    return std::nullopt;
  return static_cast<float>(d);
}

std::optional<PreferenceValue> FloatBitsFromJson(const json& v) {
  if (!v.is_string())
    return std::nullopt;
  const auto& s = v.get_ref<const std::string&>();
  // Ten characters are "0x" and eight digits, which always fit 32 bits. from_chars knows no
  // prefix, hence the start at +2, and it stops at the first bad character, so `end` must be
  // checked too: "0x7fc0000g" stops one short.
  if (s.size() != 10 || s.compare(0, 2, "0x") != 0)
    return std::nullopt;
  std::uint32_t bits = 0;
  const auto [end, ec] = std::from_chars(s.data() + 2, s.data() + s.size(), bits, 16);
  if (ec != std::errc() || end != s.data() + s.size())
    return std::nullopt;
  return FloatFromBits(bits);
}

// One entry: an object with exactly one member, named after the value's type.
std::optional<PreferenceValue> EntryFromJson(const json& entry, std::string& expected) {
  // Set before each check and narrowed once the type is known, so on nullopt it holds the rule
  // that failed. An unknown type keeps this general wording.
  expected = "an object with one member \"int\", \"float\", \"floatBits\" or \"text\"";
  if (!entry.is_object() || entry.size() != 1)
    return std::nullopt;
  const std::string& type = entry.begin().key();
  const json& v = entry.begin().value();
  if (type == "int") {
    expected = "\"int\" to be an integer from -2147483648 to 2147483647";
    return IntFromJson(v);
  }
  if (type == "float") {
    expected = "\"float\" to be a number within the float range";
    return FloatFromJson(v);
  }
  if (type == "floatBits") {
    expected = "\"floatBits\" to be a text of the form 0x followed by 8 hex digits";
    return FloatBitsFromJson(v);
  }
  if (type != "text")
    return std::nullopt;
  expected = "\"text\" to be a string";
  if (!v.is_string())
    return std::nullopt;
  return v.get<std::string>();
}

// The member `name` of an object, or nullptr. Never copies: a member may be a large tree.
const json* Member(const json& object, const char* name) {
  // The pointer is into `object` and is good only while that lives unchanged.
  const auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}

ParsedPreferences Refused(ParsedPreferences::Outcome outcome, std::string error) {
  ParsedPreferences parsed;
  parsed.outcome = outcome;
  parsed.error = std::move(error);
  return parsed;
}

// The file's header checked, then each entry read on its own: a bad one is dropped and kept
// aside with its reason, the others are read.
ParsedPreferences EntriesFromJson(const json& root, std::string_view formatName) {
  using Outcome = ParsedPreferences::Outcome;
  if (!root.is_object())
    return Refused(Outcome::Invalid, "expected a JSON object at the top level");
  const json* format = Member(root, "format");
  if (!format || !format->is_string() || format->get_ref<const std::string&>() != formatName)
    return Refused(Outcome::Invalid, "\"format\" is not \"" + std::string(formatName) + "\"");
  const json* version = Member(root, "version");
  // A version such as 1.0 is stored as a float and is refused, as are 0 and negatives.
  const bool positive = version && version->is_number_integer() &&
                        (version->is_number_unsigned() ? version->get<std::uint64_t>() >= 1
                                                       : version->get<std::int64_t>() >= 1);
  if (!positive)
    return Refused(Outcome::Invalid, "\"version\" is not a positive integer");
  const bool newer = version->is_number_unsigned()
                         ? version->get<std::uint64_t>() > kPreferenceFileVersion
                         : version->get<std::int64_t>() > kPreferenceFileVersion;
  // Decided before "entries" is looked at: a version 2 file that keeps its entries in another
  // shape must come out as Newer, which is left in place, not as Invalid, which is moved aside.
  if (newer)
    return Refused(Outcome::Newer, "format version " + version->dump() +
                                       " is newer than this build reads (" +
                                       std::to_string(kPreferenceFileVersion) + ")");
  const json* entries = Member(root, "entries");
  if (!entries || !entries->is_object())
    return Refused(Outcome::Invalid, "\"entries\" is not an object");

  ParsedPreferences parsed;
  parsed.outcome = Outcome::Read;
  for (auto it = entries->begin(); it != entries->end(); ++it) {
    std::string expected;
    if (auto value = EntryFromJson(it.value(), expected)) {
      parsed.entries.emplace(it.key(), std::move(*value));
    } else {
      parsed.dropped.push_back({it.key(), "expected " + expected, it.value().dump()});
    }
  }
  return parsed;
}

// Shared by both writers, so a side file has the same header as the main one.
Written FileJson(std::string_view format, Written entries) {
  Written root;
  root["format"] = format;
  root["version"] = kPreferenceFileVersion;
  root["entries"] = std::move(entries);
  return root;
}

} // namespace

std::string SerializePreferences(const PreferenceEntries& entries, std::string_view format) {
  // Starts as an object because a default value is null: with no entries the file would say
  // "entries": null, which the reader refuses.
  Written entriesJson = Written::object();
  for (const auto& [key, value] : entries)
    entriesJson[key] = EntryToJson(value);
  return FileJson(format, std::move(entriesJson)).dump(2) + '\n';
}

std::string SerializeDroppedPreferences(const std::vector<DroppedPreference>& dropped,
                                        std::string_view format) {
  Written entriesJson = Written::object();
  // With exceptions off, text that does not parse gives a discarded value instead of a throw. The
  // texts come from dump() in EntriesFromJson.
  for (const DroppedPreference& entry : dropped)
    entriesJson[entry.key] = Written::parse(entry.json, nullptr, /*allow_exceptions=*/false);
  return FileJson(format, std::move(entriesJson)).dump(2) + '\n';
}

ParsedPreferences ParsePreferences(std::string_view bytes, std::string_view format) {
  using Outcome = ParsedPreferences::Outcome;
  if (bytes.empty())
    return Refused(Outcome::Invalid, "the file is empty");
  json root;
  const JsonLimits limits{kMaxPreferenceFileBytes, kMaxPreferenceFileDepth};
  if (const auto error = ParseBoundedJson(bytes, limits, root))
    return Refused(Outcome::Invalid, "not valid JSON: " + error->Message());
  return EntriesFromJson(root, format);
}

// Searches the raw bytes instead of parsing, so a file cut off after its format name still counts.
// The quotes keep a longer name that merely contains this one from matching. Empty input has no
// non-zero byte, so it passes the first test.
bool IsPreferenceFileOf(std::string_view bytes, std::string_view format) {
  if (bytes.find_first_not_of('\0') == std::string_view::npos)
    return true;
  const std::string named = "\"" + std::string(format) + "\"";
  return bytes.find(named) != std::string_view::npos;
}

} // namespace engine
