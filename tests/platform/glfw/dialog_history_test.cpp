#include "platform/glfw/dialog_history.hpp"

#include <gtest/gtest.h>

namespace {

using platform::glfw::DialogHistory;
using Back = DialogHistory::Back;

// A history whose game entry is already on (the first frame pushes it).
DialogHistory Started() {
  DialogHistory h;
  EXPECT_EQ(h.Update(0).push, 1) << "the game's own entry";
  return h;
}

TEST(DialogHistory, AnOpenedPopupPushesAnEntryAndThePlayersBackIsAnswered) {
  DialogHistory h = Started();
  EXPECT_EQ(h.Update(0).push, 0);
  EXPECT_EQ(h.Update(1).push, 1);
  EXPECT_EQ(h.Update(1).push, 0) << "one entry for a pop-up, however many frames it stays";
  EXPECT_EQ(h.OnBack(), Back::Popup) << "the player's back on the pop-up's entry";
  const DialogHistory::Steps closed = h.Update(0); // Escape closed it
  EXPECT_EQ(closed.push, 0);
  EXPECT_EQ(closed.back, 0) << "its entry is already gone";
}

TEST(DialogHistory, APopupOpenAtTheFirstFrameGetsItsEntryAboveTheGames) {
  DialogHistory h;
  EXPECT_EQ(h.Update(1).push, 2);
  EXPECT_EQ(h.OnBack(), Back::Popup);
  EXPECT_EQ(h.OnBack(), Back::NothingOpen);
}

TEST(DialogHistory, APopupThatEscapeDoesNotCloseGetsItsEntryBack) {
  DialogHistory h = Started();
  h.Update(1);
  EXPECT_EQ(h.OnBack(), Back::Popup);
  EXPECT_EQ(h.Update(1).push, 1);
  EXPECT_EQ(h.entries(), 1);
}

TEST(DialogHistory, APopupClosedInTheGameTakesItsEntryOffWithoutAnEscape) {
  DialogHistory h = Started();
  h.Update(2); // a pop-up over a pop-up
  const DialogHistory::Steps closed = h.Update(0);
  EXPECT_EQ(closed.back, 2) << "both entries in one step, the game's own stays";
  EXPECT_EQ(h.Update(1).push, 0) << "nothing is pushed while our step back is on its way";
  EXPECT_EQ(h.OnBack(), Back::OwnStep) << "our own step back is no back of the player's";
  EXPECT_EQ(h.Update(1).push, 1) << "the pop-up opened meanwhile gets its entry";
}

// With nothing open, back asks what Escape asks (the leave question) and the page stays.
TEST(DialogHistory, ABackWithNothingOpenIsAnsweredAndTheGamesEntryComesBack) {
  DialogHistory h = Started();
  EXPECT_EQ(h.OnBack(), Back::NothingOpen);
  h.AfterNothingOpen(true); // Escape opened the leave question
  const DialogHistory::Steps next = h.Update(1);
  EXPECT_EQ(next.push, 2) << "the game's entry again, and the question's above it";
  EXPECT_EQ(h.OnBack(), Back::Popup) << "a back now answers the question";
}

// Where Escape has nothing to press (nothing open, no way home), back leaves the page.
TEST(DialogHistory, ABackThatNothingAnswersLeavesThePage) {
  DialogHistory h = Started();
  EXPECT_EQ(h.OnBack(), Back::NothingOpen);
  h.AfterNothingOpen(false);
  EXPECT_EQ(h.Update(0).push, 0) << "no entry holds the player back";
  EXPECT_EQ(h.OnBack(), Back::Leaving);
}

} // namespace
