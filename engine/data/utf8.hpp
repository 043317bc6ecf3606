#pragma once
// Reading UTF-8 text from outside (files, keys, log lines) without trusting it.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

// The length (1 to 4) of the well-formed UTF-8 sequence at text[i], or 0 when there is none
// (a stray or missing continuation byte, an overlong form, a surrogate, past U+10FFFF).
// `codePoint`, when given, receives the character it stands for.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t i,
                           std::uint32_t* codePoint = nullptr);

// Whether `text` is well-formed UTF-8 throughout.
bool IsValidUtf8(std::string_view text);

} // namespace engine
