// The rich text of labels: any text splits into runs whose words are the stripped text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/ui/ui_elements.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string joined;
  for (const engine::TextRun& run : engine::ParseRichText(text))
    joined += run.text;
  if (joined != engine::StripRichText(text))
    std::abort(); // the runs and the stripped text disagree
  return 0;
}
