/*
 * Measures how readable the text on screen is, by comparing each visible run of text with the
 * colours drawn beneath it. The canvases are first flattened into one list in draw order; for each
 * text, the plain images earlier in that list that contain its centre are collected and blended
 * into a background. The contrast between ink and background is then reported beside the minimum
 * it needs. Where no opaque image closes the stack, the world shows through, and the text is
 * measured over both black and white.
 */
#include "tests/support/text_contrast.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/scene_object.hpp"
#include "engine/ui/ui_elements.hpp"
#include "engine/ui/ui_system.hpp"

namespace testing_support {

namespace {

using engine::vec3;
using engine::vec4;

struct Drawn {
  const engine::Graphic* graphic;
  bool dimmed; // under a button that cannot be pressed
};

// Appends a parent's graphics before its children's, so later entries are drawn on top. `dimmed`
// is passed by value: a button that cannot be pressed dims its whole subtree but not its siblings.
// An inactive object or disabled canvas drops everything below it.
void Walk(const engine::SceneObject& o, bool dimmed, std::vector<Drawn>& out) {
  if (!o.activeSelf())
    return;
  if (const auto* canvas = o.GetComponent<engine::Canvas>(); canvas && !canvas->enabled())
    return;
  if (o.GetComponent<engine::RectTransform>() != nullptr) {
    if (const auto* b = o.GetComponent<engine::Button>(); b && !(b->interactable && b->enabled()))
      dimmed = true;
    for (const auto& c : o.components()) {
      if (c->isDestroyed() || !c->enabled())
        continue;
      if (const auto* g = dynamic_cast<const engine::Graphic*>(c.get()))
        out.push_back({g, dimmed});
    }
  }
  for (const auto& child : o.children())
    Walk(*child, dimmed, out);
}

std::vector<Drawn> InDrawOrder(const engine::Engine& engine) {
  std::vector<const engine::Canvas*> roots;
  for (const engine::Canvas* c : engine.ui.canvases()) {
    if (engine::UiSystem::IsRootCanvas(*c) && c->isActiveAndEnabled())
      roots.push_back(c);
  }
  // The stable sort keeps canvases with equal sortOrder in the order the interface system lists
  // them.
  std::stable_sort(
      roots.begin(), roots.end(),
      [](const engine::Canvas* a, const engine::Canvas* b) { return a->sortOrder < b->sortOrder; });
  std::vector<Drawn> out;
  for (const engine::Canvas* c : roots)
    Walk(c->gameObject(), false, out);
  return out;
}

// A plain colour the image covers its rectangle with: none for a painted picture, whose colour
// varies across it, or for a bar that fills only part of its rectangle.
bool CoversWithItsColour(const engine::Image& image) {
  if (image.filled && image.fillAmount() < 1.0f)
    return false;
  return image.sprite == nullptr || image.sprite->shape == engine::SpriteShape::Panel;
}

// Converts an sRGB channel to linear light, which luminance has to be summed in: 0.5 becomes about
// 0.214.
float Linear(float channel) {
  return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}

float Luminance(vec4 c) {
  return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

// The colours under a point, top first, down to the first opaque one.
std::vector<vec4> Under(const std::vector<Drawn>& drawn, size_t before, engine::vec2 point) {
  std::vector<vec4> layers;
  // Starts just below the text and counts down. Testing before decrementing ends the loop at 0
  // without wrapping the unsigned index.
  for (size_t i = before; i-- > 0;) {
    const auto* image = dynamic_cast<const engine::Image*>(drawn[i].graphic);
    if (image == nullptr || image->color.a <= 0.0f || !CoversWithItsColour(*image))
      continue;
    const auto* rt = image->gameObject().GetComponent<engine::RectTransform>();
    if (rt == nullptr || !rt->Contains(point))
      continue;
    layers.push_back(image->color);
    if (image->color.a >= 0.999f)
      break;
  }
  return layers;
}

vec4 Flatten(const std::vector<vec4>& layers, vec4 world) {
  vec4 c = world;
  // The layers are stored top first, so blending runs from the back of the list, putting the
  // deepest on the world colour first.
  for (size_t i = layers.size(); i-- > 0;)
    c = Over(layers[i], c);
  return c;
}

} // namespace

// The argument order does not matter, as the lighter colour always goes on top of the fraction.
// Black against white gives 1.05 / 0.05 = 21, and equal colours give 1.
float ContrastRatio(vec4 a, vec4 b) {
  const float la = Luminance(a);
  const float lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

vec4 Over(vec4 over, vec4 under) {
  const float a = over.a + under.a * (1.0f - over.a);
  if (a <= 0.0f)
    return vec4(0.0f);
  // Colours are not premultiplied, so the weighted sum is divided by the resulting alpha. White at
  // alpha 0.5 over opaque black gives alpha 1 and grey 0.5.
  const vec3 rgb = (vec3(over) * over.a + vec3(under) * under.a * (1.0f - over.a)) / a;
  return vec4(rgb, a);
}

std::vector<TextContrast> ShownTextContrasts(const engine::Engine& engine, LargeText large) {
  const std::vector<Drawn> drawn = InDrawOrder(engine);
  std::vector<TextContrast> out;
  for (size_t i = 0; i < drawn.size(); ++i) {
    const auto* text = dynamic_cast<const engine::Text*>(drawn[i].graphic);
    if (text == nullptr || drawn[i].dimmed || text->color.a <= 0.0f)
      continue;
    const std::vector<engine::TextRun> runs =
        text->richText ? engine::ParseRichText(text->text())
                       : std::vector<engine::TextRun>{{text->text(), false, false, false, {}}};
    const auto* rt = text->gameObject().GetComponent<engine::RectTransform>();
    // Only the centre of the text's rectangle is sampled, so an image under just one end of it is
    // not seen.
    const std::vector<vec4> layers = Under(drawn, i, rt->ScreenCenter());
    const bool overWorld = layers.empty() || layers.back().a < 0.999f;
    const vec4 worlds[2] = {vec4(0.0f, 0.0f, 0.0f, 1.0f), vec4(1.0f)};
    for (const engine::TextRun& run : runs) {
      if (run.text.find_first_not_of(" \t\n") == std::string::npos)
        continue;
      TextContrast c;
      c.label = text->gameObject().name();
      c.text = engine::StripRichText(text->text());
      c.overWorld = overWorld;
      const float size = text->fontSize;
      // Size alone can earn the lower 3.0 limit, or a smaller size if this run is bold; all else
      // needs 4.5. Runs of one text can therefore have different limits.
      c.needed = size >= large.largeText || (run.bold && size >= large.largeBoldText) ? 3.0f : 4.5f;
      c.ratio = 1e9f;
      for (const vec4 world : worlds) {
        const vec4 background = Flatten(layers, world);
        // A run's own colour replaces only the red, green and blue; the alpha still comes from the
        // text. Blending with the background gives the colour actually seen, so faint text scores
        // lower.
        const vec4 ink =
            Over(run.hasColor ? vec4(vec3(run.color), text->color.a) : text->color, background);
        const float ratio = ContrastRatio(ink, background);
        // Keeps the lower of the two ratios, along with the colours that produced it. An opaque
        // background hides the world, so one pass is enough there.
        if (ratio < c.ratio) {
          c.ratio = ratio;
          c.color = ink;
          c.background = background;
        }
        if (!overWorld)
          break;
      }
      out.push_back(std::move(c));
    }
  }
  return out;
}

std::string Describe(const TextContrast& c) {
  char line[256];
  // Output longer than the buffer is cut off, not overrun, and the text is limited to 40 bytes to
  // leave room for the colours.
  std::snprintf(line, sizeof line,
                "%.2f:1 (needs %.1f) '%s' \"%s\" colour (%.2f, %.2f, %.2f) on (%.2f, %.2f, %.2f)%s",
                c.ratio, c.needed, c.label.c_str(), c.text.substr(0, 40).c_str(), c.color.r,
                c.color.g, c.color.b, c.background.r, c.background.g, c.background.b,
                c.overWorld ? " over the world" : "");
  return line;
}

} // namespace testing_support
