// The per-hook lists: a pass visits, in creation order, exactly the components that are active
// and enabled when the pass reaches them, however many sleep on inactive objects around them.
#include "engine/core/hook_list.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/engine_test_support.hpp"

namespace {

using engine_tests::Journal;
using engine_tests::QuietEngine;
using engine_tests::Recorder;

TEST(HookList, NextRunnableFindsTheSetBitsAcrossWordsAndStopsAtTheEnd) {
  engine::HookList list;
  std::vector<size_t> on = {0, 63, 64, 65, 130, 199};
  for (size_t i = 0; i < 200; ++i)
    list.Add(nullptr, std::find(on.begin(), on.end(), i) != on.end());
  std::vector<size_t> seen;
  for (size_t i = list.NextRunnable(0, 200); i < 200; i = list.NextRunnable(i + 1, 200))
    seen.push_back(i);
  EXPECT_EQ(seen, on);
  EXPECT_EQ(list.NextRunnable(131, 199), 199u) << "the end, not a bit at or past it";
  list.SetRunnable(64, false);
  EXPECT_EQ(list.NextRunnable(64, 200), 65u);
}

TEST(HookList, CompactionKeepsOrderAndEachComponentsBit) {
  QuietEngine e;
  auto& o = e.CreateObject("o");
  std::vector<engine::Component*> comps;
  for (int i = 0; i < 150; ++i)
    comps.push_back(&o.AddComponent<engine::Component>());
  engine::HookList list;
  std::vector<size_t> places(150);
  for (int i = 0; i < 150; ++i)
    places[i] = list.Add(comps[i], i % 3 == 0);
  for (int i = 0; i < 150; i += 2)
    list.Remove(places[i]);
  list.Compact([&](engine::Component& c, size_t place) {
    const auto it = std::find(comps.begin(), comps.end(), &c);
    places[static_cast<size_t>(it - comps.begin())] = place;
  });
  ASSERT_EQ(list.size(), 75u);
  for (int i = 1; i < 150; i += 2) {
    EXPECT_EQ(list.at(places[i]), comps[i]);
    EXPECT_EQ(list.NextRunnable(places[i], places[i] + 1) == places[i], i % 3 == 0) << i;
  }
  EXPECT_EQ(list.NextRunnable(75, 75), 75u);
}

// Objects come and go every frame (a burst of coins, a floating score): each pass updates the
// live ones once each in the order they were made, across the frames where the lists are
// compacted and the frames where the holes the others left are kept.
TEST(HookList, ComingAndGoingEveryFrameKeepsCreationOrder) {
  Journal j;
  QuietEngine e;
  e.CreateObject("keeper").AddComponent<Recorder>(j, "keeper");
  std::vector<engine::SceneObject*> live;
  std::vector<std::string> liveNames;
  for (int frame = 0; frame < 120; ++frame) {
    // Two new each frame; one, then (every third frame) three of the oldest go.
    for (int k = 0; k < 2; ++k) {
      const std::string name = "t" + std::to_string(frame) + "_" + std::to_string(k);
      auto& o = e.CreateObject(name);
      o.AddComponent<Recorder>(j, name);
      live.push_back(&o);
      liveNames.push_back(name);
    }
    const size_t going = std::min<size_t>(live.size(), frame % 3 == 0 ? 3 : 1);
    for (size_t k = 0; k < going; ++k)
      e.Destroy(*live[k]);
    j.Clear();
    e.Step(engine_tests::kFrame);
    std::vector<std::string> updated;
    for (const auto& line : j.Only("t")) {
      if (line.size() > 7 && line.compare(line.size() - 7, 7, ":Update") == 0)
        updated.push_back(line.substr(0, line.size() - 7));
    }
    // Those destroyed this frame were updated before the frame's end took them.
    ASSERT_EQ(updated, liveNames) << "frame " << frame;
    ASSERT_EQ(j.CountOf("keeper:Update"), 1) << "frame " << frame;
    live.erase(live.begin(), live.begin() + static_cast<long>(going));
    liveNames.erase(liveNames.begin(), liveNames.begin() + static_cast<long>(going));
  }
}

TEST(HookList, AnObjectWokenByAnEarlierUpdateIsUpdatedInTheSamePassWhenItHasStarted) {
  // a wakes c (made after it) and puts b (between them) to sleep during its Update; the pass
  // reads the lists as they are when it reaches each component.
  Journal j;
  QuietEngine e;
  auto& ao = e.CreateObject("a");
  auto& a = ao.AddComponent<Recorder>(j, "a");
  auto& bo = e.CreateObject("b");
  bo.AddComponent<Recorder>(j, "b");
  // Sleepers between them, so that the three sit in different words of the lists.
  for (int i = 0; i < 130; ++i)
    e.CreateObject("sleeper").AddComponent<Recorder>(j, "z").SetEnabled(false);
  auto& co = e.CreateObject("c");
  co.AddComponent<Recorder>(j, "c");
  e.Step(engine_tests::kFrame); // all three started
  co.SetActive(false);
  a.onUpdate = [&] {
    bo.SetActive(false);
    co.SetActive(true);
  };
  j.Clear();
  e.Step(engine_tests::kFrame);
  EXPECT_EQ(j.Only("a:Update").size(), 1u);
  EXPECT_TRUE(j.Only("b:Update").empty()) << "put to sleep before the pass reached it";
  EXPECT_EQ(j.Only("c:Update").size(), 1u) << "woken before the pass reached it";
  EXPECT_TRUE(j.Only("z:").empty()) << "disabled components get no hook";
}

} // namespace
