/*
 * Checks how DialogHistory turns the number of open pop-ups, given to Update, into history entries
 * to push or steps to take back. OnBack is told of a back that arrived and returns true only for
 * one the player made. The entry count and a step back still on its way carry over between calls,
 * so the order of calls in each test matters.
 */
#include "platform/glfw/dialog_history.hpp"

#include <gtest/gtest.h>

namespace {

using platform::glfw::DialogHistory;

TEST(DialogHistory, AnOpenedPopupPushesAnEntryAndThePlayersBackIsAnswered) {
  DialogHistory h;
  EXPECT_EQ(h.Update(0).push, 0);
  EXPECT_EQ(h.Update(1).push, 1);
  EXPECT_EQ(h.Update(1).push, 0) << "one entry for a pop-up, however many frames it stays";
  EXPECT_TRUE(h.OnBack()) << "the player's back on the pop-up's entry";
  const DialogHistory::Steps closed = h.Update(0); // Escape closed it
  EXPECT_EQ(closed.push, 0);
  EXPECT_EQ(closed.back, 0) << "its entry is already gone";
}

TEST(DialogHistory, APopupThatEscapeDoesNotCloseGetsItsEntryBack) {
  DialogHistory h;
  h.Update(1);
  EXPECT_TRUE(h.OnBack());
  // The back took the entry off while the pop-up stayed open, so the same count of 1 now lacks an
  // entry and is pushed again.
  EXPECT_EQ(h.Update(1).push, 1);
  EXPECT_EQ(h.entries(), 1);
}

TEST(DialogHistory, APopupClosedInTheGameTakesItsEntryOffWithoutAnEscape) {
  DialogHistory h;
  h.Update(2); // a pop-up over a pop-up
  const DialogHistory::Steps closed = h.Update(0);
  EXPECT_EQ(closed.back, 2) << "both entries in one step";
  EXPECT_EQ(h.Update(1).push, 0) << "nothing is pushed while our step back is on its way";
  EXPECT_FALSE(h.OnBack()) << "our own step back is no back of the player's";
  EXPECT_EQ(h.Update(1).push, 1) << "the pop-up opened meanwhile gets its entry";
}

TEST(DialogHistory, ABackWithNoEntryOfOursIsThePageBeingLeft) {
  DialogHistory h;
  EXPECT_FALSE(h.OnBack());
  EXPECT_EQ(h.Update(0).push, 0);
}

} // namespace
