/*
 * Breaks a string into lines that fit a box, shrinking the font when they do not, and lays out
 * quads for the glyphs and strike-through rules. LayOut drives it: Decode fills chars_ and runs_,
 * Wrap fills lines_ for a trial size as often as needed, and Emit turns the last trial into
 * positions. Widths are kept for a font size of 1, so a new size needs new wrapping but no new
 * decoding. The three lists are shared state that the next call overwrites.
 */
#include "platform/gl/text_layout.hpp"

#include <algorithm>

namespace platform::gl {

void TextLayouter::Decode(const std::string& text, bool rich) {
  chars_.clear();
  runs_.clear();
  auto add = [&](const std::string& s, const RunStyle& style) {
    const FontFace& face = style.bold ? bold_ : regular_;
    const uint16_t run = static_cast<uint16_t>(runs_.size());
    runs_.push_back(style);
    // Starts afresh with each run, so glyphs are not kerned across a change of style.
    uint32_t previous = 0;
    for (size_t i = 0; i < s.size();) {
      const uint32_t cp = NextCodepoint(s, i);
      if (cp == '\r')
        continue;
      const float kern = previous != 0 && cp != '\n' ? face.Kerning(previous, cp) : 0.0f;
      // The advance already holds the kerning; kern is kept beside it so that a glyph starting a
      // line can give it back.
      chars_.push_back(Char{cp, run, kern, face.Find(cp).advance + kern});
      previous = cp == '\n' ? 0 : cp;
    }
  };
  if (!rich) {
    add(text, RunStyle{false, false, false, engine::vec4(1.0f)});
    return;
  }
  for (const engine::TextRun& r : engine::ParseRichText(text))
    add(r.text, RunStyle{r.bold, r.strike, r.hasColor, r.color});
}

float TextLayouter::WidthOf(size_t begin, size_t end) const {
  while (end > begin && chars_[end - 1].codepoint == ' ')
    --end;
  float w = begin < end ? -chars_[begin].kern : 0.0f; // a line's first glyph pairs with nothing
  for (size_t i = begin; i < end; ++i)
    w += chars_[i].advance;
  return w;
}

bool TextLayouter::Wrap(float maxWidth) {
  lines_.clear();
  bool fits = true;
  size_t begin = 0;
  size_t lastSpace = SIZE_MAX;
  float width = 0.0f;
  for (size_t i = 0; i < chars_.size(); ++i) {
    const Char& c = chars_[i];
    if (c.codepoint == '\n') {
      lines_.push_back(Line{begin, i, WidthOf(begin, i)});
      begin = i + 1;
      lastSpace = SIZE_MAX;
      width = 0.0f;
      continue;
    }
    if (c.codepoint == ' ') {
      lastSpace = i;
      width += c.advance;
      continue;
    }
    // i > begin leaves at least one glyph on a line, so even a box narrower than a glyph gets
    // through the text.
    if (width + c.advance > maxWidth && i > begin) {
      if (lastSpace != SIZE_MAX && lastSpace >= begin) {
        lines_.push_back(Line{begin, lastSpace, WidthOf(begin, lastSpace)});
        begin = lastSpace + 1;
      } else {
        // One word wider than the box: break inside it, and let the caller shrink.
        fits = false;
        lines_.push_back(Line{begin, i, WidthOf(begin, i)});
        begin = i;
      }
      lastSpace = SIZE_MAX;
      width = 0.0f;
      // Carries over what was already read of the broken word. With advances of 0.5 and a width of
      // 3, "aaa bbb" breaks at the last b: the first line is 1.5 wide and the two b's before it
      // give 1.0.
      for (size_t k = begin; k < i; ++k)
        width += chars_[k].advance;
    }
    width += c.advance;
  }
  // Added even when empty, so a closing newline counts as a further line.
  lines_.push_back(Line{begin, chars_.size(), WidthOf(begin, chars_.size())});
  return fits;
}

void TextLayouter::LayOut(const std::string& text, const TextStyle& style, TextBlock& out) {
  out.glyphs.clear();
  out.rules.clear();
  out.lineCount = 0;
  out.extent = engine::vec2(0.0f);
  Decode(text, style.richText);
  if (chars_.empty() || style.box.x <= 0.0f || style.box.y <= 0.0f) {
    out.fontSize = style.fontSize;
    return;
  }
  const float lineHeight = regular_.lineHeight();
  float size = std::max(style.fontSize, kMinFontSize);
  for (;;) {
    const bool widthFits = Wrap(style.box.x / size);
    const float height = static_cast<float>(lines_.size()) * lineHeight * size;
    // Accepts 2 % too much height, and at the smallest size accepts whatever overflow is left,
    // which ends the loop.
    if ((widthFits && height <= style.box.y * 1.02f) || size <= kMinFontSize)
      break;
    size = std::max(kMinFontSize, size * 0.92f);
  }
  Emit(style, size, out);
}

void TextLayouter::Emit(const TextStyle& style, float size, TextBlock& out) const {
  const float lineHeight = regular_.lineHeight() * size;
  const float blockHeight = static_cast<float>(lines_.size()) * lineHeight;
  // Centre the lines' ink band (ascent to descent) in the box.
  const float top = blockHeight * 0.5f;
  out.fontSize = size;
  out.lineCount = static_cast<int>(lines_.size());
  float widest = 0.0f;
  for (size_t li = 0; li < lines_.size(); ++li) {
    const Line& line = lines_[li];
    const float width = line.width * size;
    widest = std::max(widest, width);
    float x = -width * 0.5f;
    if (style.align == engine::TextAlign::Left)
      x = -style.box.x * 0.5f;
    else if (style.align == engine::TextAlign::Right)
      x = style.box.x * 0.5f - width;
    // Positions are about the box's centre with y upwards. With ascent 0.8, descent -0.2 and line
    // height 1.2 the baseline sits 0.9 under the line's top, so the spare 0.2 is split evenly
    // above and below.
    const float baseline =
        top -
        (regular_.ascent() +
         (regular_.lineHeight() - regular_.ascent() + regular_.descent()) * 0.5f) *
            size -
        static_cast<float>(li) * lineHeight;
    float strikeFrom = 0.0f;
    int strikeRun = -1;
    auto closeStrike = [&](float toX) {
      if (strikeRun < 0)
        return;
      const RunStyle& rs = runs_[static_cast<size_t>(strikeRun)];
      const float y = baseline + 0.30f * size;
      out.rules.push_back(LaidQuad{engine::vec2(strikeFrom, y - 0.04f * size),
                                   engine::vec2(toX, y + 0.04f * size), engine::vec4(0.0f),
                                   rs.color, rs.hasColor});
      strikeRun = -1;
    };
    for (size_t i = line.begin; i < line.end; ++i) {
      const Char& c = chars_[i];
      const RunStyle& rs = runs_[c.run];
      // A rule has one colour, so it ends where the run changes.
      if (rs.strike && strikeRun != static_cast<int>(c.run)) {
        closeStrike(x);
        strikeRun = c.run;
        strikeFrom = x;
      } else if (!rs.strike) {
        closeStrike(x);
      }
      const Glyph& g = (rs.bold ? bold_ : regular_).Find(c.codepoint);
      // A kerned pair closes up where the pair meets: the glyph itself moves, not the next
      // one; a line's first glyph pairs with nothing.
      const float kern = i > line.begin ? c.kern : 0.0f;
      if (g.hasBitmap && c.codepoint != ' ') {
        const engine::vec2 pen(x + kern * size, baseline);
        out.glyphs.push_back(
            LaidQuad{pen + g.min * size, pen + g.max * size, g.uv, rs.color, rs.hasColor});
      }
      x += (c.advance - c.kern + kern) * size;
    }
    // A struck run that wraps gets a rule on each line.
    closeStrike(x);
  }
  out.extent = engine::vec2(widest, blockHeight);
}

} // namespace platform::gl
