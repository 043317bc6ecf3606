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

  const nlohmann::json root = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false,
                                                    /*ignore_comments=*/false);
  if (root.is_discarded()) {
    // A syntax error gives the place and what was expected: no 12 letters of the text in a row.
    for (std::size_t at = 0; at + 12 <= text.size(); ++at) {
      const std::string_view piece = text.substr(at, 12);
      bool word = true;
      for (char c : piece)
        word &= IsWordCharacter(c);
      if (word && piece != "services_jso" && AnyErrorHas(errors, piece))
        std::abort();
    }
    return 0;
  }
  if (!root.is_object() || !root.contains("ads") || !root["ads"].is_object())
    return 0;
  for (const char* secret : {"sdkKey", "rewardedAdUnitId", "interstitialAdUnitId"}) {
    const auto it = root["ads"].find(secret);
    if (it != root["ads"].end() && it->is_string() &&
        it->get_ref<const std::string&>().size() >= 8 &&
        AnyErrorHas(errors, it->get_ref<const std::string&>()))
      std::abort();
  }
  return 0;
}
