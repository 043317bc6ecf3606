/*
 * Builds the full-screen ad as a tree of scene objects and runs it from Show to Hide.
 * CreateAdOverlay makes the tree once and leaves it inactive; the same objects then serve each ad.
 * Show starts the Countdown coroutine, which rewrites the texts, unlocks the close button at its
 * end and tells the listener. Button presses go to the listener as well: a press on Close does not
 * take the overlay down here, which happens only when Hide is called. The showing and ended flags
 * decide which presses are passed on.
 */
#include "services/ads/ad_overlay.hpp"

#include <cmath>
#include <utility>

#include "engine/core/engine.hpp"
#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/key_shortcut.hpp"
#include "engine/ui/modal.hpp"
#include "services/service_host.hpp"

namespace services {

namespace {

// Shared by CreateAdOverlay, which gives the root this name, and FindAdOverlay, which searches for
// it.
constexpr const char* kOverlayName = "AdOverlay";

engine::RectTransform& AddRect(engine::SceneObject& o, engine::vec2 size, engine::vec2 anchor,
                               engine::vec2 offset = {0.0f, 0.0f}) {
  auto& rt = o.AddComponent<engine::RectTransform>();
  rt.size = size;
  rt.anchor = anchor;
  rt.offset = offset;
  return rt;
}

engine::Text& AddLabel(engine::SceneObject& o, std::string_view text, float fontSize) {
  auto& label = o.AddComponent<engine::Text>();
  label.SetText(text);
  label.fontSize = fontSize;
  label.color = engine::vec4(1.0f);
  return label;
}

engine::Button& AddButton(engine::SceneObject& parent, std::string name, std::string_view text,
                          engine::vec2 size, engine::vec2 anchor, engine::vec2 offset) {
  engine::SceneObject& o = parent.CreateChild(std::move(name));
  AddRect(o, size, anchor, offset);
  auto& face = o.AddComponent<engine::Image>();
  face.color = engine::vec4(0.25f, 0.25f, 0.3f, 1.0f);
  auto& button = o.AddComponent<engine::Button>();
  button.targetGraphic = &face;
  engine::SceneObject& label = o.CreateChild("Label");
  AddRect(label, size, {0.0f, 0.0f}).stretch = true;
  AddLabel(label, text, 48.0f);
  return button;
}

// Relies on AddButton naming the caption's child "Label"; callers skip the caption when this
// returns null.
engine::Text* CaptionOf(const engine::Button& button) {
  engine::SceneObject* label = button.gameObject().FindChild("Label");
  return label ? label->GetComponent<engine::Text>() : nullptr;
}

} // namespace

AdOverlay& CreateAdOverlay(engine::SceneObject& parent) {
  engine::SceneObject& root = parent.CreateChild(kOverlayName);
  root.SetActive(false); // hidden until an ad shows
  root.AddComponent<engine::RectTransform>();
  auto& canvas = root.AddComponent<engine::Canvas>();
  canvas.sortOrder = AdOverlay::kSortOrder;

  // Everything else lies on the backdrop, so each word is drawn on the colour it sits on.
  engine::SceneObject& backdropObject = root.CreateChild("AdBackdrop");
  AddRect(backdropObject, {0.0f, 0.0f}, {0.0f, 0.0f}).stretch = true;
  auto& backdrop = backdropObject.AddComponent<engine::Image>();
  backdrop.raycastTarget = true; // the game underneath gets no tap while an ad is up
  backdropObject.AddComponent<engine::Modal>();

  engine::SceneObject& titleObject = backdropObject.CreateChild("AdTitle");
  AddRect(titleObject, {900.0f, 160.0f}, {0.0f, 0.3f});
  engine::Text& title = AddLabel(titleObject, "Advertisement", 96.0f);

  engine::SceneObject& countdownObject = backdropObject.CreateChild("AdCountdown");
  AddRect(countdownObject, {900.0f, 120.0f}, {0.0f, 0.0f});
  engine::Text& countdown = AddLabel(countdownObject, "", 64.0f);

  engine::Button& learnMore = AddButton(backdropObject, "AdLearnMore", "Learn more",
                                        {600.0f, 140.0f}, {0.0f, -0.2f}, {0.0f, 0.0f});
  engine::Button& close = AddButton(backdropObject, "AdClose", "Close", {320.0f, 110.0f},
                                    {0.5f, 0.5f}, {-190.0f, -90.0f});
  close.interactable = false;
  // Escape (and a phone's back) closes a finished ad, as its Close does once it can be pressed.
  close.gameObject().AddComponent<engine::KeyShortcut>().key = engine::Key::Escape;

  auto& overlay = root.AddComponent<AdOverlay>();
  overlay.canvas = &canvas;
  overlay.backdrop = &backdrop;
  overlay.title = &title;
  overlay.countdown = &countdown;
  overlay.learnMoreButton = &learnMore;
  overlay.closeButton = &close;
  // Has to follow the pointer assignments above, since ApplyLook goes through them. It also
  // replaces the provisional colours set while building, such as the buttons' grey.
  overlay.ApplyLook({});
  // The handlers keep a plain reference to the overlay, which sits on the root that the buttons
  // hang under.
  learnMore.onClick.AddPersistentListener([&overlay] {
    if (overlay.listener && overlay.isShowing())
      overlay.listener->OnAdContentClicked();
  });
  // Tests the count-down again besides the button's interactable flag, so an early press never
  // reaches the listener.
  close.onClick.AddPersistentListener([&overlay] {
    if (overlay.listener && overlay.isShowing() && overlay.countdownEnded())
      overlay.listener->OnAdCloseClicked();
  });
  return overlay;
}

void AdOverlay::ApplyLook(const AdOverlayLook& look) {
  // Only red, green and blue are taken from the look: a backdrop alpha of 0.5 still ends up as 1.
  backdrop->color = engine::vec4(engine::vec3(look.backdrop), 1.0f);
  title->color = countdown->color = look.text;
  title->fontSize = look.titleSize;
  countdown->fontSize = look.countdownSize;
  for (engine::Button* b : {learnMoreButton, closeButton}) {
    // Not checked for null: AddButton puts the Image on the button's own object, and it must stay
    // there.
    b->gameObject().GetComponent<engine::Image>()->color = look.button;
    if (auto* caption = CaptionOf(*b)) {
      caption->color = look.buttonCaption;
      caption->fontSize = look.captionSize;
    }
  }
}

void AdOverlay::Show(AdFormat format, double countdownSeconds) {
  // A second Show while an ad is up is ignored, so the running count-down and its format stay.
  if (showing_)
    return;
  showing_ = true;
  countdownEnded_ = false;
  closeButton->interactable = false;
  // Rounded the same way as in Countdown, so the caption agrees with its first number: 2.5 seconds
  // reads "Close in 3".
  SetCloseCaption(static_cast<int>(std::ceil(countdownSeconds - 1e-6)));
  gameObject().SetActive(true);
  countdownRoutine_ = StartCoroutine(Countdown(format, countdownSeconds));
}

void AdOverlay::Hide() {
  // Stopped first: a count-down left running would later unlock the button and report an end for
  // an ad already taken down.
  StopCoroutine(countdownRoutine_);
  showing_ = false;
  countdownEnded_ = false;
  closeButton->interactable = false;
  SetCloseCaption(0);
  gameObject().SetActive(false);
}

engine::Sequence AdOverlay::Countdown(AdFormat format, double seconds) {
  // Counted against the real clock's end point, so late frames do not stretch the ad.
  const double end = engine().time.unscaledTime + seconds;
  for (;;) {
    const double left = end - engine().time.unscaledTime;
    // Rounds up, so "1" stays until the time is over. The tiny subtraction absorbs floating-point
    // error: 2.0000001 left gives 2, not a brief 3.
    const int whole = static_cast<int>(std::ceil(left - 1e-6));
    if (whole <= 0)
      break;
    SetCountdownText(format, whole);
    // Sleeps just until the number must change. With 2.5 left it shows 3 and waits 0.5; if it
    // wakes 0.02 late, 1.98 is left, so it shows 2 and waits 0.98. Lateness is not added up, and a
    // long stall skips numbers.
    co_await engine::WaitRealSeconds(left - (whole - 1));
  }
  countdown->SetText(format == AdFormat::Rewarded ? "Reward earned" : "Ad finished");
  countdownEnded_ = true;
  closeButton->interactable = true;
  SetCloseCaption(0);
  // Told last, once the flag and button are set, so a listener that calls Hide from here does not
  // have its reset overwritten. Any reward is left to the listener; the text above only announces
  // it.
  if (listener)
    listener->OnAdCountdownEnded();
}

void AdOverlay::SetCountdownText(AdFormat format, int secondsLeft) {
  // Rewritten once a second, not every frame.
  const char* prefix = format == AdFormat::Rewarded ? "Reward in " : "Close in ";
  countdown->SetText(prefix + std::to_string(secondsLeft));
  SetCloseCaption(secondsLeft);
}

void AdOverlay::SetCloseCaption(int secondsLeft) {
  // Zero or less gives the plain "Close", which is also what Hide leaves behind for the next ad.
  if (engine::Text* caption = CaptionOf(*closeButton))
    caption->SetText(secondsLeft > 0 ? "Close in " + std::to_string(secondsLeft) : "Close");
}

AdOverlay* FindAdOverlay(const engine::Engine& engine) {
  ServiceHost* host = ServiceHost::Of(engine);
  engine::SceneObject* o = host ? host->gameObject().FindDescendant(kOverlayName) : nullptr;
  return o ? o->GetComponent<AdOverlay>() : nullptr;
}

} // namespace services
