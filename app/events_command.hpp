#pragma once
// `tavlon events [--file F]`: summarises the analytics event log — counts per event, levels
// started, completed and failed, advertisement requests, impressions and revenue. Without
// --file it reads the log the service settings name (TAVLON_EVENT_LOG, the settings file, or
// the default one under the user's data folder).
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "services/analytics/event_log.hpp"

namespace app {

// argc and argv as main() got them, with argv[1] == "events". Returns the exit code: 0 when a
// log was read, 1 when there was none to read, 2 for a bad command line.
// Its --help: the option and the environment it reads.
std::string EventsHelp();
int RunEventsCommand(int argc, char** argv);

// The same over the arguments after "events", for tests.
int RunEventsCommand(const std::vector<std::string_view>& args,
                     const services::EnvironmentLookup& env, std::ostream& out, std::ostream& err);

} // namespace app
