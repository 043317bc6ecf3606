/*
 * Checks OneFinger, which lets a single touch act as the pointer: a Start is accepted only while
 * no finger is followed, and after that only touches with the same id are. Each case lists touches
 * with their expected answers and feeds them in order to one new object, because an answer depends
 * on the touches before it.
 */
#include "platform/glfw/one_finger.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::glfw::OneFinger;
using platform::glfw::TouchPhase;

struct Touch {
  TouchPhase phase;
  long id;
  bool accepted;
};

struct Case {
  const char* name;
  std::vector<Touch> touches;
};

class OneFingerTest : public testing::TestWithParam<Case> {};

TEST_P(OneFingerTest, OnlyTheFirstFingerDownIsThePointer) {
  OneFinger finger;
  int step = 0;
  for (const Touch& t : GetParam().touches) {
    // EXPECT lets the rest of the sequence run after a mismatch, and the step number tells which
    // touch differed.
    EXPECT_EQ(finger.Accept(t.phase, t.id), t.accepted) << "touch " << step;
    ++step;
  }
}

constexpr auto S = TouchPhase::Start;
constexpr auto M = TouchPhase::Move;
constexpr auto E = TouchPhase::End;
constexpr auto C = TouchPhase::Cancel;

// In the fourth case finger 1 lifts while finger 2 is still down. Finger 2 does not take over,
// because only a new Start can: its move and end are refused, and the Start of finger 3 is
// accepted.
INSTANTIATE_TEST_SUITE_P(
    Touches, OneFingerTest,
    testing::Values(Case{"tap", {{S, 1, true}, {E, 1, true}, {S, 2, true}, {E, 2, true}}},
                    Case{"drag", {{S, 7, true}, {M, 7, true}, {M, 7, true}, {E, 7, true}}},
                    Case{"second finger ignored while the first is down",
                         {{S, 1, true},
                          {S, 2, false},
                          {M, 2, false},
                          {M, 1, true},
                          {E, 2, false},
                          {E, 1, true}}},
                    Case{"a finger put down meanwhile stays ignored after the first lifts",
                         {{S, 1, true},
                          {S, 2, false},
                          {E, 1, true},
                          {M, 2, false},
                          {E, 2, false},
                          {S, 3, true}}},
                    Case{"a cancelled touch lets the finger go",
                         {{S, 1, true}, {C, 1, true}, {M, 1, false}, {S, 2, true}}},
                    Case{"moves and ends of no finger down are ignored",
                         {{M, 4, false}, {E, 4, false}}}),
    [](const testing::TestParamInfo<Case>& info) {
      // GoogleTest does not allow spaces in test names, so each character that is no letter or
      // digit becomes an underscore. Case names must still differ after that.
      std::string name = info.param.name;
      for (char& c : name)
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

} // namespace
