#pragma once
// The browser's history as a phone's back gesture: every pop-up that opens puts an entry on
// the page's history, so the browser's back (and Android's back gesture, which is the same in
// a browser) takes it off and the game does what Escape does (closes the top pop-up). A pop-up
// the player closes in the game takes its entry back off, so the history never holds entries
// of pop-ups gone. Below them lies one entry of the game's own: a back with nothing open takes
// it and is answered as Escape too (the game's leave question); the entry comes back and the
// page stays, unless Escape found nothing to press there, when the page is left as the player
// asked. Going back is asynchronous in a browser: while one of our own steps back has not
// arrived, nothing is pushed (a push then would be lost to the pending step).
namespace platform::glfw {

class DialogHistory {
public:
  struct Steps {
    int push = 0; // entries to push
    int back = 0; // entries to go back over in one step (history.go(-back))
  };
  // What a back (popstate) was.
  enum class Back {
    OwnStep,     // our own step back arriving
    Popup,       // the player's back on a pop-up's entry: answered as Escape
    NothingOpen, // the player's back on the game's own entry: answered as Escape, then
                 // AfterNothingOpen
    Leaving,     // a back past every entry of ours: the page is being left
  };

  // After a frame that ends with `openDialogs` pop-ups open.
  Steps Update(int openDialogs);
  Back OnBack();
  // After a NothingOpen back: `answered` when Escape pressed something (the page stays and the
  // game's entry comes back with the next Update); else the page goes back once more, leaving.
  void AfterNothingOpen(bool answered);

  int entries() const { return entries_; }

private:
  int entries_ = 0;         // pop-up entries of ours still on the history
  bool base_ = false;       // the game's own entry is on the history
  bool leaving_ = false;    // the player left through a back with nothing to answer it
  bool ownStepDue_ = false; // our step back has not arrived yet
};

} // namespace platform::glfw
