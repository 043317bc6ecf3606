#include "engine/core/ref.hpp"
#include "engine/core/scene_manager.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "tests/engine/engine_test_support.hpp"

namespace {

using engine_tests::kFrame;
using engine_tests::QuietEngine;

// In its OnDestroy, refers to `other` and notes whether it is still there (the note outlives
// the component, which is freed with its object).
class Watcher : public engine::Component {
public:
  engine::Ref<engine::Component> watched;
  engine::Component* other = nullptr;
  std::optional<bool>* sawOther = nullptr;
  void OnDestroy() override {
    if (sawOther) {
      watched = other;
      *sawOther = static_cast<bool>(watched);
    }
  }
};

struct Plain : engine::RefTarget {
  int value = 7;
};

TEST(Ref, ReadsNullOnceTheComponentsOnDestroyHasRun) {
  QuietEngine e;
  auto& target = e.CreateObject("target").AddComponent<Watcher>();
  engine::Ref<Watcher> ref = &target;
  std::optional<bool> sawItself;
  target.other = &target;
  target.sawOther = &sawItself;
  e.Destroy(target.gameObject());
  EXPECT_EQ(ref, &target) << "a destroy takes effect at the end of the frame";
  e.Step(kFrame);
  EXPECT_EQ(sawItself, true) << "still there while its own OnDestroy runs";
  EXPECT_EQ(ref, nullptr);
  EXPECT_FALSE(ref);
}

TEST(Ref, EveryCopyClearsAndCopiesDroppedOnTheWayLeaveTheOthersIntact) {
  QuietEngine e;
  auto& target = e.CreateObject("target").AddComponent<engine::Component>();
  auto& other = e.CreateObject("other").AddComponent<engine::Component>();
  std::vector<engine::Ref<engine::Component>> refs;
  for (int i = 0; i < 9; ++i)
    refs.emplace_back(&target); // the vector grows and copies them as it goes
  refs.erase(refs.begin() + 4); // one from the middle of the target's list
  refs.front().reset();         // and its newest
  refs.back() = &other;         // and its oldest, which moves to another object
  auto moved = std::make_unique<engine::Ref<engine::Component>>(refs[1]);
  moved.reset();

  e.Destroy(target.gameObject());
  e.Step(kFrame);
  for (size_t i = 0; i + 1 < refs.size(); ++i)
    EXPECT_FALSE(refs[i]) << i;
  EXPECT_EQ(refs.back(), &other);
  refs.clear(); // dropping cleared references after their target went is fine
  e.Destroy(other.gameObject());
  e.Step(kFrame);
}

TEST(Ref, AReferenceMadeToAnAlreadyDestroyedComponentReadsNull) {
  QuietEngine e;
  auto& o = e.CreateObject("pair");
  auto& first = o.AddComponent<engine::Component>();
  auto& second = o.AddComponent<Watcher>();
  std::optional<bool> sawFirst;
  second.other = &first; // destroyed just before second's OnDestroy, in the same walk
  second.sawOther = &sawFirst;
  e.Destroy(o);
  e.Step(kFrame);
  EXPECT_EQ(sawFirst, false);
}

TEST(Ref, ASurvivingComponentsReferenceIntoAnUnloadedSceneReadsNull) {
  QuietEngine e;
  engine::Component* inScene = nullptr;
  e.scenes.Register("level", 3, [&inScene](engine::Engine& en) {
    inScene = &en.CreateObject("dice").AddComponent<engine::Component>();
  });
  e.scenes.Register("menu", 1, [](engine::Engine& en) { en.CreateObject("menu"); });
  auto& keeper = e.CreateObject("SoundManager").AddComponent<Watcher>();
  e.DontDestroyOnLoad(keeper.gameObject());
  e.LoadSceneNow("level");
  keeper.watched = inScene;
  ASSERT_TRUE(keeper.watched);
  e.LoadSceneNow("menu");
  EXPECT_FALSE(keeper.watched);
  EXPECT_EQ(e.Find("SoundManager"), &keeper.gameObject()) << "the keeper itself stays";
}

TEST(Ref, WorksForAnyTargetAndClearsWhenItIsFreed) {
  auto plain = std::make_unique<Plain>();
  engine::Ref<Plain> a = plain.get();
  engine::Ref<Plain> b = a;
  EXPECT_EQ(b->value, 7);
  EXPECT_EQ(a, b);
  plain.reset();
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);

  // A reference that goes first leaves its target's list: the target's end touches nothing.
  auto kept = std::make_unique<Plain>();
  { engine::Ref<Plain> shortLived = kept.get(); }
  engine::Ref<Plain> late = kept.get();
  kept.reset();
  EXPECT_FALSE(late);
}

TEST(Ref, ACopyOfATargetStartsWithNoReferences) {
  Plain original;
  engine::Ref<Plain> ref = &original;
  {
    Plain copy = original;
    copy.value = 8;
  }
  EXPECT_EQ(ref.get(), &original);
  EXPECT_EQ(ref->value, 7);
}

} // namespace
