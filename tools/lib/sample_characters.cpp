// The sample game's character pictures (see the header). Shapes are drawn
// as distance fields with a one-pixel ramp, so outlines are anti-aliased.
#include "sample_characters.h"

#include <algorithm>
#include <cmath>

#include "png_writer.h"
#include "sample_build.h"

namespace {

constexpr int kW = kSampleCharacterWidth;
constexpr int kH = kSampleCharacterHeight;

struct Rgb {
  float r, g, b;
};

struct Palette {
  Rgb hair;
  Rgb clothes;
  Rgb scarf;
  char letter;
};

const Palette kPalettes[kSampleCharacterCount] = {
    {{150, 40, 40}, {200, 70, 60}, {255, 220, 90}, 'A'},
    {{40, 110, 50}, {70, 170, 90}, {120, 200, 255}, 'B'},
    {{40, 60, 150}, {80, 100, 210}, {255, 140, 200}, 'C'},
};

// 5x7 glyphs, one string per row, '#' set.
struct Glyph {
  char c;
  const char* rows[7];
};
const Glyph kGlyphs[] = {
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'C', {" ####", "#    ", "#    ", "#    ", "#    ", "#    ", " ####"}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
};

// Coverage 0..1 of a pixel whose centre lies d pixels outside a shape
// (negative inside).
float Cover(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

float EllipseDistance(float x, float y, float cx, float cy, float rx, float ry) {
  // Scaled circle distance: exact on the axes, close enough elsewhere for
  // a one-pixel ramp.
  const float dx = (x - cx) / rx, dy = (y - cy) / ry;
  const float k = std::sqrt(dx * dx + dy * dy);
  return (k - 1.0f) * std::min(rx, ry);
}

float BoxDistance(float x, float y, float left, float top, float right, float bottom) {
  const float dx = std::max(left - x, x - right), dy = std::max(top - y, y - bottom);
  if (dx <= 0 && dy <= 0) return std::max(dx, dy);
  return std::sqrt(std::max(dx, 0.0f) * std::max(dx, 0.0f) + std::max(dy, 0.0f) * std::max(dy, 0.0f));
}

class Canvas {
 public:
  Canvas() : rgba_(static_cast<size_t>(kW) * kH * 4, 0) {}

  // Paints colour at coverage a (0..1) times opacity over the pixel.
  void Paint(int x, int y, Rgb colour, float a) {
    if (x < 0 || y < 0 || x >= kW || y >= kH || a <= 0) return;
    uint8_t* p = &rgba_[(static_cast<size_t>(y) * kW + x) * 4];
    const float da = p[3] / 255.0f;
    const float oa = a + da * (1 - a);
    if (oa <= 0) return;
    const float src[3] = {colour.r, colour.g, colour.b};
    for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(std::lround((src[i] * a + p[i] * da * (1 - a)) / oa));
    p[3] = static_cast<uint8_t>(std::lround(oa * 255));
  }

  template <typename Distance>
  void Shape(int left, int top, int right, int bottom, Rgb colour, float opacity, Distance distance) {
    for (int y = std::max(top, 0); y < std::min(bottom, kH); ++y)
      for (int x = std::max(left, 0); x < std::min(right, kW); ++x)
        Paint(x, y, colour, Cover(distance(x + 0.5f, y + 0.5f)) * opacity);
  }

  void Text(const char* text, int x, int y, int scale, Rgb colour) {
    for (; *text != 0; ++text, x += 6 * scale) {
      for (const Glyph& g : kGlyphs) {
        if (g.c != *text) continue;
        for (int row = 0; row < 7; ++row)
          for (int col = 0; col < 5; ++col)
            if (g.rows[row][col] == '#')
              for (int py = 0; py < scale; ++py)
                for (int px = 0; px < scale; ++px) Paint(x + col * scale + px, y + row * scale + py, colour, 1);
      }
    }
  }

  std::vector<uint8_t> Take() { return std::move(rgba_); }

 private:
  std::vector<uint8_t> rgba_;
};

Rgb Shade(Rgb c, float f) { return {std::min(c.r * f, 255.0f), std::min(c.g * f, 255.0f), std::min(c.b * f, 255.0f)}; }

}  // namespace

std::string SampleCharacterFile(int character, int expression) {
  std::string name = "chara_";
  name += static_cast<char>('a' + character);
  name += static_cast<char>('0' + expression);
  return name + ".png";
}

std::vector<uint8_t> DrawSampleCharacter(int character, int expression) {
  const Palette& pal = kPalettes[std::clamp(character, 0, kSampleCharacterCount - 1)];
  const bool second = expression == 2;
  const Rgb skin{250, 222, 196};
  const Rgb clothes = second ? Shade(pal.clothes, 0.7f) : pal.clothes;
  Canvas canvas;

  // Body: a wide ellipse that runs off the bottom edge.
  canvas.Shape(60, 250, 452, kH, clothes, 1,
               [](float x, float y) { return EllipseDistance(x, y, 256, 560, 190, 300); });
  // Stripes across the body, one per character number.
  for (int i = 0; i <= character; ++i) {
    const int top = 470 + i * 36;
    canvas.Shape(60, top, 452, top + 14, Shade(clothes, 0.6f), 1, [top](float x, float y) {
      return std::max(BoxDistance(x, y, 0, top, kW, top + 14), EllipseDistance(x, y, 256, 560, 190, 300));
    });
  }
  // Neck and head.
  canvas.Shape(220, 220, 292, 300, skin, 1, [](float x, float y) { return BoxDistance(x, y, 230, 225, 282, 300); });
  canvas.Shape(150, 50, 362, 270, skin, 1, [](float x, float y) { return EllipseDistance(x, y, 256, 160, 92, 102); });
  // Hair: the top of a larger ellipse, cut straight above the eyes.
  canvas.Shape(140, 40, 372, 150, pal.hair, 1, [](float x, float y) {
    return std::max(EllipseDistance(x, y, 256, 150, 104, 108), y - 118.0f);
  });
  // Eyes: open discs, or closed lines for the second expression.
  for (float ex : {220.0f, 292.0f}) {
    if (second) {
      canvas.Shape(static_cast<int>(ex) - 20, 150, static_cast<int>(ex) + 20, 175, Shade(pal.hair, 0.6f), 1,
                   [ex](float x, float y) { return BoxDistance(x, y, ex - 16, 160, ex + 16, 164); });
    } else {
      canvas.Shape(static_cast<int>(ex) - 20, 140, static_cast<int>(ex) + 20, 185, Shade(pal.hair, 0.6f), 1,
                   [ex](float x, float y) { return EllipseDistance(x, y, ex, 162, 11, 15); });
    }
  }
  // Mouth: a flat line, or an open oval for the second expression.
  if (second) {
    canvas.Shape(236, 196, 276, 236, Rgb{170, 40, 60}, 1,
                 [](float x, float y) { return EllipseDistance(x, y, 256, 216, 14, 12); });
  } else {
    canvas.Shape(230, 205, 282, 220, Rgb{170, 40, 60}, 1,
                 [](float x, float y) { return BoxDistance(x, y, 238, 210, 274, 214); });
  }
  // The scarf: half transparent, so what lies below shows through.
  canvas.Shape(100, 280, 412, 340, pal.scarf, 0.55f, [](float x, float y) {
    return std::max(BoxDistance(x, y, 0, 290, kW, 330), EllipseDistance(x, y, 256, 560, 200, 310));
  });
  // Letter and digit on the chest.
  const char label[3] = {pal.letter, static_cast<char>('0' + expression), 0};
  canvas.Text(label, 256 - 55, 370, 10, Rgb{255, 255, 255});
  return canvas.Take();
}

bool BuildSampleCharacters(std::vector<std::pair<std::string, std::vector<uint8_t>>>* members) {
  for (int c = 0; c < kSampleCharacterCount; ++c) {
    for (int e = 1; e <= kSampleCharacterExpressions; ++e) {
      std::vector<uint8_t> png;
      if (!EncodePng(MakeRgbaPicture(kW, kH, DrawSampleCharacter(c, e)), &png)) return false;
      members->emplace_back("CHR\\" + SampleCharacterFile(c, e), std::move(png));
    }
  }
  return true;
}

namespace {

bool GenerateCharacters(SampleGame& game, std::string* error) {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> members;
  if (!BuildSampleCharacters(&members)) {
    *error = "cannot encode the character pictures";
    return false;
  }
  for (auto& [name, png] : members) {
    if (!game.AddMember("chr", name, std::move(png), error)) return false;
  }
  return true;
}

}  // namespace

ADV_SAMPLE_GENERATOR(characters, GenerateCharacters);
