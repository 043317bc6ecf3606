// The URL opener: any address is opened or refused, and what reaches the browser launcher is
// always an address the check accepts, lower-cased in its scheme, with nothing a shell or a
// terminal could act on; the log line of a refusal prints no control character.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/log/log.hpp"
#include "engine/net/url_opener.hpp"
#include "fuzz/support/printable.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view url(reinterpret_cast<const char*>(data), size);
  static engine::Log log(4);
  log.SetEchoToStderr(false);
  log.Clear();
  std::string launched;
  int launches = 0;
  engine::UrlOpener opener(log, [&](const std::string& address) {
    launched = address;
    ++launches;
    return true;
  });
  const bool opened = opener.Open(url);
  if (opened != (launches == 1))
    std::abort(); // said opened without a launch, or launched and said refused
  if (opened) {
    if (engine::WebUrlProblem(launched))
      std::abort(); // launched an address the check refuses
    if (!launched.starts_with("http://") && !launched.starts_with("https://"))
      std::abort(); // the scheme was not lower-cased
    for (const char c : launched)
      if (c == ' ' || c == '\'' || c == '"' || c == '`' || c == '$' || c == ';' || c == '|' ||
          c == '&' || c == '<' || c == '>' || c == '\\' || static_cast<unsigned char>(c) < 0x21 ||
          static_cast<unsigned char>(c) >= 0x7f)
        std::abort(); // a character a shell or a terminal acts on
  }
  for (const std::string& line : log.Lines())
    fuzz_support::AbortUnlessPrintable(line); // outside text in it is quoted, even raw
  return 0;
}
