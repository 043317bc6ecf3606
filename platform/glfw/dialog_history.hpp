#pragma once
// The browser's history as a phone's back gesture: every pop-up that opens puts an entry on
// the page's history, so the browser's back (and Android's back gesture, which is the same in
// a browser) takes it off and the game does what Escape does (closes the top pop-up). A pop-up
// the player closes in the game takes its entry back off, so the history never holds entries
// of pop-ups gone. Going back is asynchronous in a browser: while one of our own steps back has
// not arrived, nothing is pushed (a push then would be lost to the pending step).
namespace platform::glfw {

class DialogHistory {
public:
  struct Steps {
    int push = 0; // entries to push
    int back = 0; // entries to go back over in one step (history.go(-back))
  };

  // After a frame that ends with `openDialogs` pop-ups open.
  Steps Update(int openDialogs);
  // The page went back an entry (popstate): true when it was the player's back on one of our
  // entries, which the game answers as Escape; false for our own step back.
  bool OnBack();

  int entries() const { return entries_; }

private:
  int entries_ = 0;         // our entries still on the history
  bool ownStepDue_ = false; // our step back has not arrived yet
};

} // namespace platform::glfw
