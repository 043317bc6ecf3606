/*
 * Builds the service settings from an optional JSON file and then from environment variables,
 * which are applied second and so win. Both routes end in the same setters for the secrets,
 * latency, fill rate and event log, so a value meets the same limits wherever it comes from. A
 * refused entry adds a message to the errors and leaves the earlier value standing, and reading
 * goes on with the next entry. One table, kEnvironment, drives both the applying of the variables
 * and the list that ServiceEnvironment returns.
 */
#include "services/service_settings.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/data/bounded_json.hpp"
#include "engine/data/regular_file.hpp"
#include "engine/log/log.hpp"
#include "services/ads/ad_mediation.hpp"

namespace services {

const std::string_view kPlaceholderSdkKey =
    "PLACEHOLDER_SDK_KEY_for_the_local_ad_network_set_TAVLON_ADS_SDK_KEY_000000000000000000";
const std::string_view kPlaceholderRewardedAdUnitId = "a000000000000001";
const std::string_view kPlaceholderInterstitialAdUnitId = "a000000000000002";

namespace {

using json = nlohmann::json;

// The error messages and the variable's help text spell this limit out as 600, so they must change
// with it.
constexpr double kMaxLatencySeconds = 600.0;
// A settings file holds a dozen short entries, two levels deep.
constexpr engine::JsonLimits kSettingsFileLimits{1u << 20, 16};

// ---- value checks shared by the file and the environment ----

std::string SdkKeyProblem(std::string_view key) {
  // Gives the length instead of the value, which may be a real key with one character missing. The
  // length is in bytes, so a letter outside ASCII adds more than one.
  return "expected " + std::to_string(kSdkKeyLength) +
         " letters, digits or underscores (the value has " + std::to_string(key.size()) +
         " characters)";
}

std::string AdUnitProblem(std::string_view id) {
  return "expected " + std::to_string(kAdUnitIdLength) + " hexadecimal digits (the value has " +
         std::to_string(id.size()) + " characters)";
}

// Callers work out the problem text in every case, but it is used only when valid is false. A
// refused value leaves target alone, so a mistyped variable does not wipe out a key that the file
// supplied.
void SetSecret(std::string_view value, bool valid, const std::string& problem, std::string& target,
               std::string_view where, std::vector<std::string>& errors) {
  if (valid) {
    target.assign(value);
  } else {
    errors.push_back(std::string(where) + ": " + problem);
  }
}

bool ParseDouble(std::string_view text, double& out) {
  // strtod rather than from_chars: the web build's library has no floating from_chars.
  const std::string copy(text);
  // strtod would skip leading white space, so that is refused here: "1.5" passes and " 1.5" does
  // not.
  if (copy.empty() || std::isspace(static_cast<unsigned char>(copy.front())))
    return false;
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  // The end must be reached, which refuses "1.5s". strtod also accepts "inf" and "nan" and turns
  // 1e999 into infinity; isfinite refuses all three.
  if (end != copy.c_str() + copy.size() || !std::isfinite(value))
    return false;
  out = value;
  return true;
}

// For values that a message may show; SetSecret does not use it.
std::string Quoted(std::string_view text) {
  return engine::QuotedForLog(text, 80);
}

// ---- one entry each ----

void SetLatency(double value, std::string_view where, ServiceSettings& s,
                std::vector<std::string>& errors) {
  // Both ends are allowed. NaN fails the comparison and so lands in the error branch.
  if (value >= 0.0 && value <= kMaxLatencySeconds) {
    s.adNetwork.loadLatencySeconds = value;
  } else {
    errors.push_back(std::string(where) + ": expected seconds from 0 to 600");
  }
}

void SetFillRate(double value, std::string_view where, ServiceSettings& s,
                 std::vector<std::string>& errors) {
  if (value >= 0.0 && value <= 1.0) {
    s.adNetwork.fillRate = value;
  } else {
    errors.push_back(std::string(where) + ": expected a number from 0 to 1");
  }
}

void SetEventLog(std::string_view value, std::string_view where, ServiceSettings& s,
                 std::vector<std::string>& errors) {
  // Choosing memory clears the path, and choosing a path below clears the flag, so a variable
  // replaces the file's choice completely, whichever of the two it was.
  if (value == "memory") {
    s.eventsInMemoryOnly = true;
    s.eventLogPath.clear();
    return;
  }
  const std::filesystem::path path(value);
  // A path that ends in a slash has an empty filename: "/data/" is refused as a folder, while
  // "/data/events.jsonl" passes.
  if (value.empty() || !path.is_absolute() || path.filename().empty()) {
    errors.push_back(std::string(where) +
                     ": expected an absolute path of a file or \"memory\", got " + Quoted(value));
    return;
  }
  s.eventsInMemoryOnly = false;
  s.eventLogPath = path;
}

// ---- the settings file ----

// An unknown member's name as a message shows it: it may be a secret pasted where the name
// should be (the SDK key as a name), so one longer than any short word is shown cut to its
// first few characters and its length.
constexpr std::size_t kShownNameBytes = 12; // a name up to this long is shown whole
constexpr std::size_t kCutNameCharacters = 6;

std::string ShownName(std::string_view name) {
  static_assert(kShownNameBytes < kSdkKeyLength && kShownNameBytes < kAdUnitIdLength,
                "a name as long as a secret is never shown whole");
  static_assert(kCutNameCharacters < kShownNameBytes);
  if (name.size() <= kShownNameBytes)
    return engine::PrintableText(name);
  std::size_t characters = 0, end = 0;
  // Counts UTF-8 characters by their first bytes and notes where the seventh one starts, so the
  // cut never splits a character. "interstitialUnit" has 16 letters, so end becomes 6 and the
  // result is "inters... (a name of 16 characters)".
  for (std::size_t i = 0; i < name.size(); ++i) {
    if ((static_cast<unsigned char>(name[i]) & 0xC0) == 0x80)
      continue; // a continuation byte of the character before
    if (characters == kCutNameCharacters)
      end = i;
    ++characters;
  }
  // A name of six characters or fewer can still be over 12 bytes, as four characters of four bytes
  // make 16. No cut point was found then, and the name is shown whole.
  if (end == 0)
    end = name.size();
  return engine::PrintableText(name.substr(0, end)) + "... (a name of " +
         std::to_string(characters) + " characters)";
}

// type_name() gives the kind of JSON value, such as "number", so the message does not repeat the
// value itself.
std::string JsonTypeProblem(const json& value, std::string_view expected) {
  return "expected " + std::string(expected) + ", got " + std::string(value.type_name());
}

// Entries stand alone: one of the wrong type adds its error and the loop continues, so the good
// entries around it still apply.
void ApplyAdsObject(const json& ads, const std::string& source, ServiceSettings& s,
                    std::vector<std::string>& errors) {
  for (const auto& item : ads.items()) {
    // Named, not bound: lambdas below use them, which older compilers refuse for bindings.
    const std::string& key = item.key();
    const json& value = item.value();
    // Used only once the name is known to be one of ours; an unknown one is shown cut.
    std::string where = source;
    where += ": ads." + key;
    const auto wrongType = [&](std::string_view expected) {
      errors.push_back(where + ": " + JsonTypeProblem(value, expected));
    };
    if (key == "sdkKey" || key == "rewardedAdUnitId" || key == "interstitialAdUnitId") {
      if (!value.is_string()) {
        wrongType("a string");
        continue;
      }
      const std::string& text = value.get_ref<const std::string&>();
      if (key == "sdkKey") {
        SetSecret(text, IsValidSdkKey(text), SdkKeyProblem(text), s.sdkKey, where, errors);
      } else {
        // Only the two ad unit ids get this far, so whatever is not the rewarded one is taken as
        // the interstitial one. A key added to the outer condition needs a branch of its own, or
        // its value would be written there.
        std::string& target =
            key == "rewardedAdUnitId" ? s.rewardedAdUnitId : s.interstitialAdUnitId;
        SetSecret(text, IsValidAdUnitId(text), AdUnitProblem(text), target, where, errors);
      }
    } else if (key == "loadLatencySeconds" || key == "fillRate") {
      if (!value.is_number()) {
        wrongType("a number");
        continue;
      }
      // Whole numbers count as numbers too, so a fillRate of 1 is read as 1.0.
      const double number = value.get<double>();
      if (key == "fillRate") {
        SetFillRate(number, where, s, errors);
      } else {
        SetLatency(number, where, s, errors);
      }
    } else if (key == "failLoads" || key == "failDisplays" || key == "testMode") {
      if (!value.is_boolean()) {
        wrongType("true or false");
        continue;
      }
      // As with the ad unit ids, the last case takes whatever is left: a new switch added to the
      // condition above would set testMode unless it is named here.
      bool& target = key == "failLoads"      ? s.adNetwork.failLoads
                     : key == "failDisplays" ? s.adNetwork.failDisplays
                                             : s.adNetwork.testMode;
      target = value.get<bool>();
    } else if (key == "seed") {
      // The parser stores a whole number without a minus sign as unsigned, so -1 and 1.5 are
      // refused. So is 20000000000000000000, which does not fit 64 bits and becomes a
      // floating-point number.
      if (!value.is_number_unsigned()) {
        wrongType("a whole number of 0 or more");
        continue;
      }
      s.adNetwork.seed = value.get<uint64_t>();
    } else {
      // The list of known names is written by hand and has to follow the branches above.
      errors.push_back(source + ": ads." + ShownName(key) +
                       ": unknown entry (known: sdkKey, rewardedAdUnitId, interstitialAdUnitId, "
                       "loadLatencySeconds, fillRate, failLoads, failDisplays, testMode, seed)");
    }
  }
}

// ---- the environment ----

using Errors = std::vector<std::string>;

// A variable of the environment, what it takes and how its value is applied.
struct EnvironmentSetting {
  engine::EnvironmentVariable about;
  // A plain function pointer, so the lambdas in the table cannot capture anything; all they need
  // comes in as arguments, with the name used to head the messages.
  void (*apply)(const char* name, const std::string& v, ServiceSettings& s, Errors& errors);
};

void ApplyLatency(const char* name, const std::string& v, ServiceSettings& s, Errors& errors) {
  double seconds = 0.0;
  // Text and range fail separately: "abc" is reported here with its text, while "700" parses and
  // is then refused by SetLatency, whose message does not quote it.
  if (ParseDouble(v, seconds))
    SetLatency(seconds, name, s, errors);
  else
    errors.push_back(std::string(name) + ": expected seconds from 0 to 600, got " + Quoted(v));
}

void ApplyFillRate(const char* name, const std::string& v, ServiceSettings& s, Errors& errors) {
  double rate = 0.0;
  if (ParseDouble(v, rate))
    SetFillRate(rate, name, s, errors);
  else
    errors.push_back(std::string(name) + ": expected a number from 0 to 1, got " + Quoted(v));
}

void ApplyFailures(const char* name, const std::string& v, ServiceSettings& s, Errors& errors) {
  // Only these five spellings get through, which is what makes the plain substring searches below
  // reliable. "load" sets failLoads and clears failDisplays, and "none" clears both, even when the
  // file had set them.
  if (v == "none" || v == "load" || v == "display" || v == "load,display" || v == "display,load") {
    s.adNetwork.failLoads = v.find("load") != std::string::npos;
    s.adNetwork.failDisplays = v.find("display") != std::string::npos;
  } else {
    errors.push_back(std::string(name) + ": expected none, load, display or load,display, got " +
                     Quoted(v));
  }
}

void ApplyTestMode(const char* name, const std::string& v, ServiceSettings& s, Errors& errors) {
  // The match is exact, capitals included: "On" is an error and leaves the mode as it was.
  if (v == "on" || v == "1" || v == "true")
    s.adNetwork.testMode = true;
  else if (v == "off" || v == "0" || v == "false")
    s.adNetwork.testMode = false;
  else
    errors.push_back(std::string(name) + ": expected on or off, got " + Quoted(v));
}

void ApplySeed(const char* name, const std::string& v, ServiceSettings& s, Errors& errors) {
  uint64_t seed = 0;
  const char* end = v.data() + v.size();
  // from_chars takes no leading space or sign here, so "-1" fails at once. "12x" yields 12 but
  // stops before the end, and a number too large for 64 bits sets ec; the test below refuses both.
  const auto [ptr, ec] = std::from_chars(v.data(), end, seed);
  if (v.empty() || ec != std::errc() || ptr != end)
    errors.push_back(std::string(name) + ": expected a whole number of 0 or more, got " +
                     Quoted(v));
  else
    s.adNetwork.seed = seed;
}

// Applied in this order, after the settings file.
const EnvironmentSetting kEnvironment[] = {
    {{"TAVLON_ADS_SDK_KEY", "KEY",
      "the ad mediation SDK's key: 86 letters, digits or underscores (a secret: never shown)"},
     [](const char* name, const std::string& v, ServiceSettings& s, Errors& errors) {
       SetSecret(v, IsValidSdkKey(v), SdkKeyProblem(v), s.sdkKey, name, errors);
     }},
    {{"TAVLON_ADS_REWARDED_AD_UNIT_ID", "ID",
      "the rewarded ads' unit id: 16 hexadecimal digits (a secret)"},
     [](const char* name, const std::string& v, ServiceSettings& s, Errors& errors) {
       SetSecret(v, IsValidAdUnitId(v), AdUnitProblem(v), s.rewardedAdUnitId, name, errors);
     }},
    {{"TAVLON_ADS_INTERSTITIAL_AD_UNIT_ID", "ID",
      "the interstitial ads' unit id: 16 hexadecimal digits (a secret)"},
     [](const char* name, const std::string& v, ServiceSettings& s, Errors& errors) {
       SetSecret(v, IsValidAdUnitId(v), AdUnitProblem(v), s.interstitialAdUnitId, name, errors);
     }},
    {{"TAVLON_ADS_LOAD_LATENCY", "SECONDS",
      "how long the local ad network takes to load an ad, 0 to 600 seconds of real time"},
     ApplyLatency},
    {{"TAVLON_ADS_FILL_RATE", "0..1", "the share of ad requests that fill (default 1: every one)"},
     ApplyFillRate},
    {{"TAVLON_ADS_FAIL", "none|load|display|load,display",
      "makes every ad load, or every ad display, fail"},
     ApplyFailures},
    {{"TAVLON_ADS_TEST_MODE", "on|off", "on: a shown ad closes by itself"}, ApplyTestMode},
    {{"TAVLON_ADS_SEED", "N", "the seed of the ad network's fill draws"}, ApplySeed},
    {{"TAVLON_EVENT_LOG", "FILE|memory",
      "the analytics event log (an absolute path), or memory to keep events in memory only "
      "(default: events.jsonl in the data folder, or beside --prefs)"},
     [](const char* name, const std::string& v, ServiceSettings& s, Errors& errors) {
       SetEventLog(v, name, s, errors);
     }},
};

constexpr engine::EnvironmentVariable kSettingsFile{
    "TAVLON_SETTINGS", "FILE",
    "the services' settings file (JSON: the same settings as the TAVLON_ADS_* variables and the "
    "event log; default services.json in the data folder, read when it is there); the "
    "variables below override it"};

void ApplyEnvironment(const EnvironmentLookup& env, ServiceSettings& s, Errors& errors) {
  // A variable set to an empty text still counts as set and goes to its apply function, where an
  // empty latency or seed, for instance, is an error. TAVLON_SETTINGS differs: LoadServiceSettings
  // takes an empty one as unset.
  for (const EnvironmentSetting& setting : kEnvironment) {
    if (auto v = env(setting.about.name))
      setting.apply(setting.about.name, *v, s, errors);
  }
}

} // namespace

// Works on top of what settings already holds: entries the file leaves out keep their values. If
// the text does not parse, or its root is not an object, nothing is applied at all.
void ApplySettingsFile(std::string_view text, std::string_view source, ServiceSettings& settings,
                       std::vector<std::string>& errors) {
  const std::string where = engine::PrintableText(source);
  json root;
  // Only the position and what was expected: the text itself may hold the SDK key.
  if (const auto error = engine::ParseBoundedJson(text, kSettingsFileLimits, root)) {
    errors.push_back(where + ": not valid JSON: " + error->Message());
    return;
  }
  if (!root.is_object()) {
    errors.push_back(where + ": " + JsonTypeProblem(root, "an object"));
    return;
  }
  // Bindings will do here, since no lambda captures them as one does in ApplyAdsObject.
  for (const auto& [key, value] : root.items()) {
    if (key == "ads") {
      if (value.is_object()) {
        ApplyAdsObject(value, where, settings, errors);
      } else {
        errors.push_back(where + ": ads: " + JsonTypeProblem(value, "an object"));
      }
    } else if (key == "eventLog") {
      if (value.is_string()) {
        SetEventLog(value.get_ref<const std::string&>(), where + ": eventLog", settings, errors);
      } else {
        errors.push_back(where + ": eventLog: " + JsonTypeProblem(value, "a string"));
      }
    } else {
      errors.push_back(where + ": " + ShownName(key) + ": unknown entry (known: ads, eventLog)");
    }
  }
}

std::optional<std::filesystem::path> DefaultServiceSettingsPath(const EnvironmentLookup& env) {
  // Uses the folder of the default event log, so both defaults share one folder, and without it
  // there is no default settings file either.
  const auto log = DefaultEventLogPath(env);
  if (!log)
    return std::nullopt;
  return log->parent_path() / "services.json";
}

LoadedServiceSettings LoadServiceSettings(const EnvironmentLookup& env) {
  LoadedServiceSettings loaded;
  std::optional<std::filesystem::path> file;
  bool named = false;
  if (auto v = env(kSettingsFile.name); v && !v->empty()) {
    file = std::filesystem::path(*v);
    named = true;
  } else {
    file = DefaultServiceSettingsPath(env);
  }
  if (file) {
    std::error_code ec;
    // With an error_code a failed lookup does not throw; it yields false and is handled like a
    // missing file.
    const bool exists = std::filesystem::exists(*file, ec);
    const std::string prefix = named ? std::string(kSettingsFile.name) + ": " : "";
    engine::FileProblem problem;
    std::optional<std::string> text;
    // The same byte limit bounds the reading here and the parsing in ApplySettingsFile.
    if (exists)
      text = engine::ReadRegularFile(*file, kSettingsFileLimits.maxBytes, problem);
    if (!exists) {
      // A file someone named must be there; the default one is optional.
      if (named)
        loaded.errors.push_back(prefix + "no settings file at " + Quoted(file->string()));
    } else if (!text) {
      // problem.message is joined on after "it", so it has to read as the rest of that sentence.
      loaded.errors.push_back(prefix + "cannot read the settings file " + Quoted(file->string()) +
                              ": it " + problem.message);
    } else {
      // Set as soon as the file has been read, even if its content is then refused, so it tells
      // which file was used and not that all of it was valid.
      loaded.file = file;
      ApplySettingsFile(*text, file->string(), loaded.settings, loaded.errors);
    }
  }
  // Runs whatever became of the file. With a fillRate of 0.5 in the file, TAVLON_ADS_FILL_RATE=0.8
  // leaves 0.8, while a value of 2 leaves 0.5 and adds an error.
  ApplyEnvironment(env, loaded.settings, loaded.errors);
  return loaded;
}

LoadedServiceSettings LoadServiceSettings() {
  return LoadServiceSettings(ProcessEnvironment());
}

// The memory flag is tested before the path, and an empty path means that none was chosen. nullopt
// can therefore mean memory by choice or no default location; MakeSinks looks at the flag again to
// warn only in the second case.
std::optional<std::filesystem::path> EventLogPathOf(const ServiceSettings& settings,
                                                    const EnvironmentLookup& environment) {
  if (settings.eventsInMemoryOnly)
    return std::nullopt;
  if (!settings.eventLogPath.empty())
    return settings.eventLogPath;
  return DefaultEventLogPath(environment);
}

std::vector<engine::EnvironmentVariable> ServiceEnvironment() {
  // This variable is read by LoadServiceSettings itself and is not in kEnvironment, so it is added
  // by hand. It goes first because its help text speaks of "the variables below".
  std::vector<engine::EnvironmentVariable> variables = {kSettingsFile};
  for (const EnvironmentSetting& setting : kEnvironment)
    variables.push_back(setting.about);
  return variables;
}

EnvironmentLookup ProcessEnvironment() {
  return [](const char* name) -> std::optional<std::string> {
    // The pointer belongs to the environment and may not outlast a later change to it, so the text
    // is copied out below. A variable set to nothing gives an empty string, and only an unset one
    // gives nullopt.
    const char* value = std::getenv(name);
    if (value == nullptr)
      return std::nullopt;
    return std::string(value);
  };
}

} // namespace services
