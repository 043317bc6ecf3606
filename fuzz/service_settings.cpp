// The services settings file: any text gives settings or errors, and no error repeats a secret
// of the file: neither a value of the SDK key or an ad unit id, nor (for a file that is not
// JSON) any stretch of the text at all.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/service_settings.hpp"

namespace {

using nlohmann::json;

bool AnyErrorHas(const std::vector<std::string>& errors, std::string_view piece) {
  for (const std::string& error : errors)
    if (error.find(piece) != std::string::npos)
      return true;
  return false;
}

bool IsWordCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  services::ServiceSettings settings;
  std::vector<std::string> errors;
  services::ApplySettingsFile(text, "services.json", settings, errors);

  const json root = json::parse(text, nullptr, /*allow_exceptions=*/false,
                                /*ignore_comments=*/false);
  if (root.is_discarded()) {
    // A syntax error gives the place and what was expected: no 12 letters of the text in a row.
    for (std::size_t at = 0; at + 12 <= text.size(); ++at) {
      const std::string_view piece = text.substr(at, 12);
      bool word = true;
      for (char c : piece)
        word &= IsWordCharacter(c);
      if (word && AnyErrorHas(errors, piece))
        std::abort();
    }
    return 0;
  }
  if (!root.is_object() || !root.contains("ads") || !root["ads"].is_object())
    return 0;
  // Entry names are said on purpose: a secret that is part of one proves nothing.
  std::string names = "services.json ads eventLog sdkKey rewardedAdUnitId interstitialAdUnitId "
                      "loadLatencySeconds fillRate failLoads failDisplays testMode seed ";
  for (const json* object : {&root, &root["ads"]})
    for (auto it = object->begin(); it != object->end(); ++it)
      names += it.key() + " ";
  for (const char* secret : {"sdkKey", "rewardedAdUnitId", "interstitialAdUnitId"}) {
    const auto it = root["ads"].find(secret);
    if (it == root["ads"].end() || !it->is_string())
      continue;
    const std::string& value = it->get_ref<const std::string&>();
    if (value.size() >= 8 && names.find(value) == std::string::npos && AnyErrorHas(errors, value))
      std::abort();
  }
  return 0;
}
