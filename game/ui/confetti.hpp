#pragma once
// A burst of confetti for a celebration (a level won, the game's ending): paper pieces thrown
// up from near the top of the screen's middle that spin and flutter as they fall, and go out
// at the bottom of the safe area or when the burst is over. None leaves the safe area. The
// scatter is the same on every run and draws from no random stream of the game. With Reduce
// motion nothing is thrown.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace game {

class Confetti : public engine::Component {
public:
  static constexpr float kSeconds = 2.6f;
  static constexpr int kPieces = 48;

  // Puts the pieces under this object, hidden: the object is best a full-screen node drawn
  // behind the screen's panel.
  void MakePieces(const std::vector<engine::vec4>& colours);
  const std::vector<engine::SceneObject*>& pieces() const { return pieces_; }

  bool throwOnStart = false; // a screen built to celebrate at once
  void Throw();              // starts the burst, unless the player reduced motion
  void Stop();               // hides every piece
  bool falling() const { return falling_; }

  void Start() override {
    if (throwOnStart)
      Throw();
  }
  void Update() override;
  void OnDisable() override { Stop(); }

private:
  void Place(float t);
  std::vector<engine::SceneObject*> pieces_;
  float time_ = 0.0f;
  bool falling_ = false;
};

} // namespace game
