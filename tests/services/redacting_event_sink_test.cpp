/*
 * Checks RedactingEventSink as a wrapper around another sink: an event written to it arrives at
 * the inner sink with the configured secrets replaced by labels and the rest unchanged. Tests
 * write to sink and compare what inner recorded.
 */
#include "services/redacting_event_sink.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "services/analytics/in_memory_event_sink.hpp"

namespace {

using services::EventRecord;
using services::Parameter;

struct Redaction {
  // Declared before sink, whose initializer uses it. Keeping a handle here lets the tests read
  // what came out on the far side.
  std::shared_ptr<services::InMemoryEventSink> inner =
      std::make_shared<services::InMemoryEventSink>();
  services::RedactingEventSink sink{inner,
                                    {{"0123456789abcdef", "<rewarded ad unit>"},
                                     {"KEYKEYKEY", "<sdk key>"},
                                     {"", "<never used>"}}};
};

TEST(RedactingEventSink, ReplacesSecretsInEveryTextOfEveryKind) {
  Redaction r;
  r.sink.Write(services::MeasurementEvent{"ad_impression",
                                          {{"ad_unit_name", std::string("0123456789abcdef")},
                                           {"value", 0.5},
                                           {"x", std::string("a")}}});
  // Two different secrets in one string: both are replaced, and the text before, between and after
  // them is kept.
  r.sink.Write(services::DesignEvent{"id:KEYKEYKEY:0123456789abcdef:end", 1.0f});
  r.sink.Write(services::AdEvent{services::AdAction::Show, services::AdType::RewardedVideo,
                                 "applovin", "at 0123456789abcdef"});
  // Here the secret is in the first text field, which shows that progression events are searched
  // as well as the other three kinds.
  r.sink.Write(services::ProgressionEvent{services::ProgressionStatus::Start, "KEYKEYKEY",
                                          "Episode1", "Level3", 4});
  const std::vector<EventRecord> expected = {
      services::MeasurementEvent{"ad_impression",
                                 {{"ad_unit_name", std::string("<rewarded ad unit>")},
                                  {"value", 0.5},
                                  {"x", std::string("a")}}},
      services::DesignEvent{"id:<sdk key>:<rewarded ad unit>:end", 1.0f},
      services::AdEvent{services::AdAction::Show, services::AdType::RewardedVideo, "applovin",
                        "at <rewarded ad unit>"},
      services::ProgressionEvent{services::ProgressionStatus::Start, "<sdk key>", "Episode1",
                                 "Level3", 4},
  };
  EXPECT_EQ(r.inner->Records(), expected);
}

TEST(RedactingEventSink, LeavesOtherTextAndNumbersAlone) {
  Redaction r;
  // The text is the first 15 characters of the 16-character secret, so a partial match must not be
  // replaced. The number differs from 0.3 in its last digits, so a trip through shorter decimal
  // text would show.
  const EventRecord plain = services::MeasurementEvent{
      "Level_3_Started", {{"value", 0.30000000000000004}, {"n", std::string("0123456789abcde")}}};
  r.sink.Write(plain);
  EXPECT_EQ(r.inner->Records(), std::vector<EventRecord>{plain});
  EXPECT_EQ(r.sink.Redact(""), "");
}

} // namespace
