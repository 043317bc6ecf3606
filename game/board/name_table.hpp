#pragma once
// An enumeration's values with the names the content files write, in value order: one table
// per enumeration serves the name of a value, the value of a name and the list an error shows.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace game {

template <class E, size_t N> using NameTable = std::array<std::pair<E, std::string_view>, N>;

template <class E, size_t N> constexpr std::string_view NameIn(const NameTable<E, N>& table, E v) {
  for (const auto& [value, name] : table) {
    if (value == v)
      return name;
  }
  return "out of range";
}

template <class E, size_t N>
constexpr std::optional<E> ValueIn(const NameTable<E, N>& table, std::string_view n) {
  for (const auto& [value, name] : table) {
    if (name == n)
      return value;
  }
  return std::nullopt;
}

// "None, START_TILE, KEY": every name of the table, for a message that lists what a field holds.
template <class E, size_t N> std::string NamesIn(const NameTable<E, N>& table) {
  std::string list;
  for (const auto& entry : table)
    list += (list.empty() ? "" : ", ") + std::string(entry.second);
  return list;
}

} // namespace game
