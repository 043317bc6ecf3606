/*
 * Checks that dependency statuses convert to names and back, and that text matching no name
 * exactly yields nullopt instead of a near match.
 */
#include "services/analytics/app_measurement.hpp"

#include <gtest/gtest.h>

namespace services {
namespace {

TEST(DependencyStatus, EveryStatusReadsBackFromItsName) {
  for (DependencyStatus status :
       {DependencyStatus::Available, DependencyStatus::UnavailableDisabled,
        DependencyStatus::UnavailableInvalid, DependencyStatus::UnavailableMissing,
        DependencyStatus::UnavailablePermission, DependencyStatus::UnavailableUpdating,
        DependencyStatus::UnavailableUpdaterequired, DependencyStatus::UnavailableOther}) {
    EXPECT_EQ(ParseDependencyStatus(ToString(status)), status) << ToString(status);
  }
  // A round trip alone would also pass with consistently wrong names, so one spelling is pinned
  // literally.
  EXPECT_EQ(ToString(DependencyStatus::UnavailableMissing), "UnavailableMissing");
}

TEST(DependencyStatus, UnknownNamesAreNotGuessed) {
  // These differ from real names by case, a trailing space or a missing half.
  for (const char* name : {"", "available", "Available ", "Unavailable", "Invalid"}) {
    EXPECT_EQ(ParseDependencyStatus(name), std::nullopt) << '"' << name << '"';
  }
}

} // namespace
} // namespace services
