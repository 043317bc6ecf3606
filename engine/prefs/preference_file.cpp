#include "engine/prefs/preference_file.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/data/json_syntax.hpp"

namespace engine {
namespace {

using nlohmann::json;

constexpr const char* kFormatName = "tavlon-preferences";

json EntryToJson(const PreferenceValue& value) {
  if (const auto* i = std::get_if<std::int32_t>(&value))
    return {{"int", *i}};
  if (const auto* t = std::get_if<std::string>(&value))
    return {{"text", *t}};
  const float f = std::get<float>(value);
  if (std::isfinite(f))
    return {{"float", static_cast<double>(f)}};
  char bits[16];
  std::snprintf(bits, sizeof bits, "0x%08x", static_cast<unsigned>(FloatToBits(f)));
  return {{"floatBits", bits}};
}

std::optional<PreferenceValue> IntFromJson(const json& v) {
  if (v.is_number_integer()) {
    const auto n = v.get<std::int64_t>();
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
  if (!(std::abs(d) <= std::numeric_limits<float>::max()))
    return std::nullopt;
  return static_cast<float>(d);
}

std::optional<PreferenceValue> FloatBitsFromJson(const json& v) {
  if (!v.is_string())
    return std::nullopt;
  const auto& s = v.get_ref<const std::string&>();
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

// What is wrong with the file's header, or an empty text.
std::string HeaderProblem(const json& root) {
  if (!root.is_object())
    return "expected a JSON object at the top level";
  if (root.value("format", json()) != kFormatName)
    return "\"format\" is not \"" + std::string(kFormatName) + "\"";
  const json version = root.value("version", json());
  if (!version.is_number_integer() || version.get<std::int64_t>() < 1)
    return "\"version\" is not a positive integer";
  if (version.get<std::int64_t>() > kPreferenceFileVersion)
    return "format version " + version.dump() + " is newer than this build reads (" +
           std::to_string(kPreferenceFileVersion) + ")";
  if (!root.value("entries", json()).is_object())
    return "\"entries\" is not an object";
  return {};
}

std::optional<PreferenceEntries> EntriesFromJson(const json& root, std::string& error) {
  error = HeaderProblem(root);
  if (!error.empty())
    return std::nullopt;
  PreferenceEntries entries;
  for (const auto& [key, entry] : root.at("entries").items()) {
    std::string expected;
    auto value = EntryFromJson(entry, expected);
    if (!value) {
      error = "entry " + json(key).dump() + ": expected " + expected;
      return std::nullopt;
    }
    entries.emplace(key, std::move(*value));
  }
  return entries;
}

} // namespace

std::string SerializePreferences(const PreferenceEntries& entries) {
  json entriesJson = json::object();
  for (const auto& [key, value] : entries)
    entriesJson[key] = EntryToJson(value);
  const json root = {
      {"format", kFormatName}, {"version", kPreferenceFileVersion}, {"entries", entriesJson}};
  return root.dump(2) + '\n';
}

std::optional<PreferenceEntries> ParsePreferences(std::string_view bytes, std::string& error) {
  if (bytes.empty()) {
    error = "the file is empty";
    return std::nullopt;
  }
  const json root = json::parse(bytes, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) {
    error = "not valid JSON: " + JsonSyntaxError(bytes);
    return std::nullopt;
  }
  return EntriesFromJson(root, error);
}

} // namespace engine
