#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace services {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdaterequired,
  UnavailableOther
};

// The enumerator's own name ("Available", "UnavailableMissing", ...).
std::string_view ToString(DependencyStatus status);

// The status whose name is exactly `name` (as ToString writes it); nullopt for any other text.
std::optional<DependencyStatus> ParseDependencyStatus(std::string_view name);

using ParameterValue = std::variant<std::string, double>;

// One named event parameter; an event's parameters keep the order they were given in.
struct Parameter {
  std::string name;
  ParameterValue value;

  bool operator==(const Parameter&) const = default;
};

// The SDK's default app. Only its address matters to the game: non-null means the SDK is usable.
struct App {
  std::string name;
};

// The app-measurement SDK as the game uses it. Nothing is sent before the player's consent.
class AppMeasurement {
public:
  virtual ~AppMeasurement() = default;

  virtual void SetHasUserConsent(bool hasConsent) = 0;

  // Starts the SDK's dependency check and returns at once. The continuation runs later on a
  // worker thread, not on the caller's thread: it may only touch thread-safe state.
  virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> continuation) = 0;

  // The default app once a dependency check has reported Available; nullptr before that.
  virtual const App* DefaultApp() = 0;

  virtual void LogEvent(std::string_view name) = 0;
  virtual void LogEvent(std::string_view name, std::span<const Parameter> params) = 0;
};

} // namespace services
