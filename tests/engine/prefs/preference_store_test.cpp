/*
 * Exercises a preference store through its public calls: what a read returns for a missing or
 * differently typed key, which writes count as changes, and when entries are written out. A real
 * change marks the store dirty; Flush then writes it, while Save writes even when the store is
 * clean. The in-memory store shows this through its save counter, and a subclass with switchable
 * write results covers failures. Tests that provoke warnings or errors pass in their own log.
 */
#include "engine/prefs/preference_store.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/log/log.hpp"

namespace engine {
namespace {

struct QuietLog : Log {
  QuietLog() { SetEchoToStderr(false); }
};

// A backend whose writes succeed or fail on demand.
class ScriptedStore final : public PreferenceStore {
public:
  explicit ScriptedStore(Log& log) : PreferenceStore(log) {}
  bool failWrites = false;
  int attempts = 0;

protected:
  // Counts the attempt before giving the result, so failed writes are counted too. The entries are
  // ignored, because the tests here look at when a write is tried and not at what it contains.
  bool Persist(const PreferenceEntries&) override {
    ++attempts;
    return !failWrites;
  }
};

TEST(PreferenceStore, MissingKeysReadTheCallersDefault) {
  MemoryPreferenceStore store;
  EXPECT_EQ(store.GetInt("Coins"), 0);
  EXPECT_EQ(store.GetInt("Coins", 7), 7);
  EXPECT_EQ(store.GetFloat("_MUSIC"), 0.0f);
  EXPECT_EQ(store.GetFloat("_MUSIC", 0.2f), 0.2f);
  EXPECT_EQ(store.GetString("consent"), "");
  EXPECT_EQ(store.GetString("consent", "none"), "none");
  EXPECT_FALSE(store.HasKey("Coins"));
}

TEST(PreferenceStore, ReadsBackEachTypeExactly) {
  MemoryPreferenceStore store;
  // Values that a lossy round trip would damage: the lowest 32-bit integer, a negative zero, and a
  // text with a zero byte inside. The length 3 is needed, since building the string from the bare
  // literal would stop at "a".
  store.SetInt("Coins", std::numeric_limits<std::int32_t>::min());
  store.SetFloat("_MUSIC", -0.0f);
  store.SetString("consent", std::string("a\0b", 3));
  EXPECT_EQ(store.GetInt("Coins"), std::numeric_limits<std::int32_t>::min());
  // -0.0f == 0.0f is true, so only the sign bit tells them apart. The default is 1.0f, whose sign
  // bit is clear, so falling back to it would fail here.
  EXPECT_TRUE(std::signbit(store.GetFloat("_MUSIC", 1.0f)));
  EXPECT_EQ(store.GetString("consent"), std::string("a\0b", 3));
}

TEST(PreferenceStore, WritingAnotherTypeReplacesTheEntry) {
  MemoryPreferenceStore store;
  store.SetInt("x", 3);
  store.SetString("x", "three");
  EXPECT_EQ(store.GetString("x"), "three");
  EXPECT_EQ(store.GetInt("x", -1), -1);
}

TEST(PreferenceStore, WrongTypeReadsTheDefaultAndWarnsOncePerKey) {
  QuietLog log;
  MemoryPreferenceStore store(log);
  store.SetInt("Coins", 50);
  store.SetFloat("_MUSIC", 0.2f);

  // Three mismatched reads give two log lines: "Coins" warns when read as a float and stays silent
  // when read as a string, then "_MUSIC" warns for itself. The last read uses the right type and
  // adds nothing.
  EXPECT_EQ(store.GetFloat("Coins", 1.5f), 1.5f);
  EXPECT_EQ(store.GetString("Coins", "d"), "d");
  EXPECT_EQ(store.GetInt("_MUSIC", 9), 9);
  EXPECT_EQ(store.GetInt("Coins"), 50);

  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0],
            "preferences: \"Coins\" holds an integer, not a float; using the default");
  EXPECT_EQ(log.Lines()[1],
            "preferences: \"_MUSIC\" holds a float, not an integer; using the default");
}

TEST(PreferenceStore, ChangedTypeWarnsAgain) {
  QuietLog log;
  MemoryPreferenceStore store(log);
  store.SetInt("k", 1);
  store.GetString("k");
  // Storing a float over the integer makes the key eligible for a warning again, so the same
  // GetString call logs a second line.
  store.SetFloat("k", 1.0f);
  store.GetString("k");
  EXPECT_EQ(log.Lines().size(), 2u);
  EXPECT_TRUE(log.Contains("holds a float"));
}

TEST(PreferenceStore, DeleteKeyAndDeleteAll) {
  MemoryPreferenceStore store;
  store.SetInt("Coins", 1);
  store.SetInt("Stars", 2);
  store.DeleteKey("Coins");
  store.DeleteKey("never there");
  EXPECT_FALSE(store.HasKey("Coins"));
  EXPECT_TRUE(store.HasKey("Stars"));
  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("Stars"));
  EXPECT_TRUE(store.Entries().empty());
}

TEST(PreferenceStore, OnlyRealChangesMakeItDirty) {
  MemoryPreferenceStore store;
  EXPECT_FALSE(store.IsDirty());
  store.SetFloat("_GAMEVOLUME", 0.5f);
  EXPECT_TRUE(store.IsDirty());
  EXPECT_TRUE(store.Flush());
  EXPECT_FALSE(store.IsDirty());
  EXPECT_EQ(store.saveCount, 1);

  store.SetFloat("_GAMEVOLUME", 0.5f);
  store.DeleteKey("absent");
  EXPECT_FALSE(store.IsDirty());
  store.SetFloat("_GAMEVOLUME", -0.0f);
  store.SetFloat("_GAMEVOLUME", 0.0f); // same number, other bits: a change
  EXPECT_TRUE(store.IsDirty());
  EXPECT_TRUE(store.Flush());
  // The second Flush finds nothing to write and still reports success, so saveCount goes from 1 to
  // 2, not 3.
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(store.saveCount, 2);
}

TEST(PreferenceStore, SaveWritesEvenWhenClean) {
  MemoryPreferenceStore store;
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(store.saveCount, 1);
}

TEST(PreferenceStore, FailedWriteStaysDirtyAndRetriesOnlyAfterTheNextChange) {
  QuietLog log;
  ScriptedStore store(log);
  store.failWrites = true;
  store.SetInt("Coins", 10);

  // The first Flush calls Persist and fails. The second returns false without calling it, which
  // keeps attempts at 1, and the value stays readable in memory. It takes a new change, 10 to 11
  // below, before Flush tries again.
  EXPECT_FALSE(store.Flush());
  EXPECT_FALSE(store.Flush()); // end of the next frame: no new attempt
  EXPECT_EQ(store.attempts, 1);
  EXPECT_TRUE(store.IsDirty());
  EXPECT_EQ(store.GetInt("Coins"), 10);

  store.failWrites = false;
  store.SetInt("Coins", 11);
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(store.attempts, 2);
  EXPECT_FALSE(store.IsDirty());
}

TEST(PreferenceStore, ExplicitSaveRetriesAfterAFailure) {
  QuietLog log;
  ScriptedStore store(log);
  store.failWrites = true;
  store.SetInt("Coins", 10);
  EXPECT_FALSE(store.Flush());
  store.failWrites = false;
  // Unlike Flush, Save tries again at once, with no new change in between.
  EXPECT_TRUE(store.Save());
  EXPECT_FALSE(store.IsDirty());
}

TEST(PreferenceStore, RefusesBadKeysAndTextsWithAnError) {
  QuietLog log;
  MemoryPreferenceStore store(log);
  store.SetInt("", 1);
  // 0xC3 opens a two-byte UTF-8 sequence, but "(" is not a continuation byte; 0xFF never occurs in
  // UTF-8. The error quotes the key only when the key itself is valid.
  store.SetString("name", "\xC3(");
  store.SetFloat("\xFF", 1.0f);

  EXPECT_TRUE(store.Entries().empty());
  EXPECT_FALSE(store.IsDirty());
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             "preferences: a key is empty; not stored",
                             "preferences: text for \"name\" is not valid UTF-8; not stored",
                             "preferences: a key is not valid UTF-8; not stored"}));
}

} // namespace
} // namespace engine

namespace engine {
namespace {

TEST(PreferenceStore, ChangeCountMovesWithEveryChangeAndOnlyThen) {
  MemoryPreferenceStore store;
  struct Step {
    const char* what;
    std::function<void()> act;
    bool changes;
  };
  // The steps share one store and build on each other, so their order matters: clearing an empty
  // store is a no-op only because the step before it deleted "coins", the last key.
  const Step steps[] = {
      {"a new key", [&] { store.SetInt("coins", 5); }, true},
      {"the same value again", [&] { store.SetInt("coins", 5); }, false},
      {"another value", [&] { store.SetInt("coins", 6); }, true},
      {"a read", [&] { (void)store.GetInt("coins"); }, false},
      {"a save", [&] { store.Save(); }, false},
      {"a missing key deleted", [&] { store.DeleteKey("stars"); }, false},
      {"a key deleted", [&] { store.DeleteKey("coins"); }, true},
      {"an empty store cleared", [&] { store.DeleteAll(); }, false},
      {"a text", [&] { store.SetString("name", "Ada"); }, true},
      {"everything deleted", [&] { store.DeleteAll(); }, true},
  };
  for (const Step& step : steps) {
    const std::uint64_t before = store.changeCount();
    step.act();
    // Compares only whether the counter moved, not by how much, so "everything deleted" may raise
    // it by any amount.
    EXPECT_EQ(store.changeCount() != before, step.changes) << step.what;
  }
}

} // namespace
} // namespace engine
