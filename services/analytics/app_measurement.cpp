/*
 * Converts dependency statuses to their names and back. ParseDependencyStatus keeps no names of
 * its own: it asks ToString for the name of each listed status and compares, so the two directions
 * agree on the spelling.
 */
#include "services/analytics/app_measurement.hpp"

#include <array>

namespace services {

namespace {

// Parsing looks only at this list. A new enumerator has to be added here as well as to the switch
// below, or its name could be written but not read back.
constexpr std::array kStatuses = {DependencyStatus::Available,
                                  DependencyStatus::UnavailableDisabled,
                                  DependencyStatus::UnavailableInvalid,
                                  DependencyStatus::UnavailableMissing,
                                  DependencyStatus::UnavailablePermission,
                                  DependencyStatus::UnavailableUpdating,
                                  DependencyStatus::UnavailableUpdaterequired,
                                  DependencyStatus::UnavailableOther};

} // namespace

std::string_view ToString(DependencyStatus status) {
  switch (status) {
  case DependencyStatus::Available:
    return "Available";
  case DependencyStatus::UnavailableDisabled:
    return "UnavailableDisabled";
  case DependencyStatus::UnavailableInvalid:
    return "UnavailableInvalid";
  case DependencyStatus::UnavailableMissing:
    return "UnavailableMissing";
  case DependencyStatus::UnavailablePermission:
    return "UnavailablePermission";
  case DependencyStatus::UnavailableUpdating:
    return "UnavailableUpdating";
  case DependencyStatus::UnavailableUpdaterequired:
    return "UnavailableUpdaterequired";
  case DependencyStatus::UnavailableOther:
    return "UnavailableOther";
  }
  return "Invalid"; // a value cast from outside the enumeration
}

// The comparison is exact and case-sensitive, so "available" gives nullopt. So does "Invalid",
// since no listed status has that name.
std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name) {
  for (DependencyStatus status : kStatuses) {
    if (ToString(status) == name) {
      return status;
    }
  }
  return std::nullopt;
}

} // namespace services
