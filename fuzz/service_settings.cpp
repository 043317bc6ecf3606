// The services settings file: any text gives settings or errors, and no error shows a secret of
// the file: the errors do not change when the SDK key or an ad unit id does, and a file that is
// not JSON gets an error without any stretch of its text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "fuzz/support/same_shape.hpp"
#include "services/service_settings.hpp"

namespace {

using nlohmann::json;

bool AnyErrorHas(const std::vector<std::string>& errors, std::string_view piece) {
  for (const std::string& error : errors)
    if (error.find(piece) != std::string::npos)
      return true;
  return false;
}

std::vector<std::string> ErrorsOf(const std::string& text) {
  services::ServiceSettings settings;
  std::vector<std::string> errors;
  services::ApplySettingsFile(text, "services.json", settings, errors);
  return errors;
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
  // The same file with each secret changed to another of the same shape must give the very
  // same errors: an error that shows a secret (or any part of it) would differ.
  json changed = root;
  for (const char* secret : {"sdkKey", "rewardedAdUnitId", "interstitialAdUnitId"}) {
    auto it = changed["ads"].find(secret);
    if (it != changed["ads"].end() && it->is_string())
      *it = fuzz_support::SameShape(it->get<std::string>());
  }
  if (ErrorsOf(root.dump()) != ErrorsOf(changed.dump()))
    std::abort();
  return 0;
}
