/*
 * Checks a gate that analytics calls ask for permission by operation name. Until consent is set,
 * Allows returns false and sends one line per operation to the log sink; with consent it returns
 * true and logs nothing. Withdrawing consent makes the gate report afresh.
 */
#include "services/analytics/consent_gate.hpp"

#include "test_support.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace services {
namespace {

using testing::CapturedLog;

TEST(ConsentGate, RefusesBeforeConsentAndReportsEachOperationOnce) {
  CapturedLog log;
  ConsentGate gate(log.Sink());

  EXPECT_FALSE(gate.Allows("NewDesignEvent"));
  EXPECT_FALSE(gate.Allows("NewDesignEvent"));
  EXPECT_FALSE(gate.Allows("LogEvent"));
  // LogEvent came in between, so this shows that reported names are remembered as a set, not just
  // the latest one.
  EXPECT_FALSE(gate.Allows("NewDesignEvent"));

  EXPECT_EQ(log.Lines(),
            (std::vector<std::string>{"analytics: refused NewDesignEvent before consent",
                                      "analytics: refused LogEvent before consent"}));
}

TEST(ConsentGate, AllowsEverythingQuietlyOnceConsentIsGiven) {
  CapturedLog log;
  ConsentGate gate(log.Sink());
  gate.SetHasUserConsent(true);

  EXPECT_TRUE(gate.HasUserConsent());
  EXPECT_TRUE(gate.Allows("NewDesignEvent"));
  EXPECT_TRUE(gate.Allows("LogEvent"));
  EXPECT_TRUE(log.Lines().empty());
}

TEST(ConsentGate, WithdrawnConsentRefusesAndReportsAgain) {
  CapturedLog log;
  ConsentGate gate(log.Sink());
  EXPECT_FALSE(gate.Allows("LogEvent"));
  gate.SetHasUserConsent(true);
  gate.SetHasUserConsent(false);

  EXPECT_FALSE(gate.Allows("LogEvent"));
  EXPECT_FALSE(gate.Allows("LogEvent"));

  // One line dates from before consent and one from after its withdrawal; the second refusal after
  // withdrawal adds none.
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"analytics: refused LogEvent before consent",
                                                   "analytics: refused LogEvent before consent"}));
}

} // namespace
} // namespace services
