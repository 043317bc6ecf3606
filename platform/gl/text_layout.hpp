#pragma once
// Lays a label's text out in its box: rich-text runs, word wrap, and a font size shrunk until
// the text fits both the box's width and its height. Coordinates are the box's own reference
// units, origin at its centre, y up.
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/ui/ui_elements.hpp"
#include "platform/gl/font_face.hpp"

namespace platform::gl {

struct LaidQuad {
  engine::vec2 min{0.0f};
  engine::vec2 max{0.0f};
  engine::vec4 uv{0.0f}; // unused for rules
  engine::vec4 color{1.0f};
  bool ownColor = false; // a <color> run; otherwise the label's colour applies
};

struct TextBlock {
  std::vector<LaidQuad> glyphs;
  std::vector<LaidQuad> rules; // strike-through lines
  float fontSize = 0.0f;       // the size used after shrinking
  int lineCount = 0;
  engine::vec2 extent{0.0f}; // width and height of the laid-out text
};

struct TextStyle {
  float fontSize = 48.0f;
  engine::vec2 box{100.0f, 100.0f};
  engine::TextAlign align = engine::TextAlign::Center;
  bool richText = true;
};

class TextLayouter {
public:
  TextLayouter(const FontFace& regular, const FontFace& bold) : regular_(regular), bold_(bold) {}

  void LayOut(const std::string& text, const TextStyle& style, TextBlock& out);

  static constexpr float kMinFontSize = 6.0f;

private:
  struct Char {
    uint32_t codepoint;
    uint16_t run;
    float kern;    // em: how far the glyph moves toward the previous character (kerning)
    float advance; // em, the kerning included: the pen moves on by this much past it
  };
  struct Line {
    size_t begin;
    size_t end;  // one past the last character drawn
    float width; // em, trailing spaces left out
  };
  struct RunStyle {
    bool bold;
    bool strike;
    bool hasColor;
    engine::vec4 color;
  };

  void Decode(const std::string& text, bool rich);
  // Breaks into lines no wider than `maxWidthEm`; false when a word alone is wider.
  bool Wrap(float maxWidthEm);
  float WidthOf(size_t begin, size_t end) const;
  void Emit(const TextStyle& style, float size, TextBlock& out) const;

  const FontFace& regular_;
  const FontFace& bold_;
  std::vector<Char> chars_;
  std::vector<RunStyle> runs_;
  std::vector<Line> lines_;
};

} // namespace platform::gl
