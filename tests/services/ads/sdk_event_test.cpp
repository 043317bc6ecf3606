/*
 * Checks an event that keeps callbacks and hands out owning Subscription handles. Invoke calls the
 * live subscribers synchronously, so results can be checked as soon as it returns. A handle
 * removes its callback when it is reset or destroyed, moving it transfers that duty, and it may
 * outlive the event.
 */
#include "services/ads/sdk_event.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using services::SdkEvent;
using services::Subscription;

TEST(SdkEvent, CallsSubscribersInTheOrderTheySubscribed) {
  SdkEvent<const std::string&, int> event;
  std::vector<std::string> calls;
  Subscription a = event.Subscribe(
      [&](const std::string& id, int n) { calls.push_back("a:" + id + ":" + std::to_string(n)); });
  Subscription b = event.Subscribe([&](const std::string& id, int) { calls.push_back("b:" + id); });
  Subscription c = event.Subscribe([&](const std::string&, int) { calls.push_back("c"); });
  event.Invoke("unit", 7);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:unit:7", "b:unit", "c"}));
}

TEST(SdkEvent, DroppingASubscriptionUnsubscribes) {
  SdkEvent<> event;
  int calls = 0;
  {
    Subscription s = event.Subscribe([&] { ++calls; });
    event.Invoke();
  }
  event.Invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(event.subscriberCount(), 0u);

  Subscription moved;
  {
    Subscription s = event.Subscribe([&] { ++calls; });
    moved = std::move(s); // the moved-from one no longer unsubscribes
  }
  event.Invoke();
  EXPECT_EQ(calls, 2);
  moved.Reset();
  event.Invoke();
  EXPECT_EQ(calls, 2);
}

TEST(SdkEvent, ASubscriptionOutlivingItsEventIsHarmless) {
  Subscription s;
  {
    SdkEvent<> event;
    s = event.Subscribe([] {});
  }
  s.Reset(); // the event is gone: nothing to remove, nothing to crash on
  EXPECT_FALSE(s);
}

TEST(SdkEvent, ASubscriberRemovedDuringAnInvokeIsNotCalledAndNewcomersWait) {
  SdkEvent<> event;
  std::vector<std::string> calls;
  Subscription second;
  Subscription late;
  // The callback captures second and late by reference, so both are declared before it even though
  // they are filled in later.
  Subscription first = event.Subscribe([&] {
    calls.push_back("first");
    second.Reset();
    // Without this check the second Invoke would subscribe again while replacing the handle held
    // in late.
    if (!late)
      late = event.Subscribe([&] { calls.push_back("late"); });
  });
  second = event.Subscribe([&] { calls.push_back("second"); });
  event.Invoke();
  // Although second was subscribed when this Invoke began, it is skipped, and late, added midway,
  // first runs in the next one.
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  event.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "late"}));
}

} // namespace
