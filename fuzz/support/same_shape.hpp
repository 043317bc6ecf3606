#pragma once
// For the fuzz targets of the settings: a secret changed into another that every check judges
// alike, so that an error which differs between the two shows the secret.
#include <string>

namespace fuzz_support {

// Another text of the same length whose every character is of the same kind (decimal digit,
// hexadecimal letter, other letter, anything else), so every check of a secret judges it alike.
inline std::string SameShape(std::string text) {
  for (char& c : text) {
    if (c >= '0' && c <= '9')
      c = static_cast<char>('0' + (c - '0' + 1) % 10);
    else if (c >= 'a' && c <= 'f')
      c = static_cast<char>('a' + (c - 'a' + 1) % 6);
    else if (c >= 'A' && c <= 'F')
      c = static_cast<char>('A' + (c - 'A' + 1) % 6);
    else if (c >= 'g' && c <= 'z')
      c = static_cast<char>('g' + (c - 'g' + 1) % 20);
    else if (c >= 'G' && c <= 'Z')
      c = static_cast<char>('G' + (c - 'G' + 1) % 20);
  }
  return text;
}

} // namespace fuzz_support
