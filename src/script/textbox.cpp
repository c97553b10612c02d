// The message window: set-up, frame drawing, the wait icon and the cell
// effects (the text side is textbox_text.cpp).
#include "script/textbox.h"

#include <ctime>

#include "base/log.h"
#include "resources/font_table.h"
#include "resources/glyph_cell.h"
#include "resources/pack_file.h"

namespace {

// Create fills four textures and cuts every sprite out of them once; after that Draw only places
// those sprites. What Draw shows of the text comes from members that the typing methods keep: the
// glyph count, the glyph places, the name length and the icon's place. StartWindowEffect loads a
// delay and a level into each effect cell and raises a running flag. While that flag is up, Draw
// hands the whole frame to DrawEffect, which lowers it when the last cell has settled. Create has
// to come first, because it stores the device that drawing uses.
constexpr int kCell = kGlyphCellSize;  // 32
constexpr int kEffectCell = 16;

// A w x h sprite at (0, 0) showing the texel rectangle (tx, ty, tw, th) of
// a 256x256 texture.
void CutCell(CSprite* sprite, int tx, int ty, int tw, int th, CDynamicTexture* texture) {
  const TexelUv uv = TexelRectUv({tx, ty, tw, th});
  sprite->Init(0, 0, static_cast<float>(tw), static_cast<float>(th), uv.left, uv.top, uv.right, uv.bottom,
               texture);
}

// The texture (0 or 1) and texel of window pixel column x (a multiple of
// the cell size) and row y: the 800x128 window is stored as two 256-pixel
// halves per texture, one above the other, and its last 32 columns beside
// the name plate in the lower half of texture 2.
struct WindowTexel {
  int texture;
  int x;
  int y;
};
// Works for a cell only if the cell stays inside one 256-pixel part, which holds because both 16
// and 32 divide 256. For example x = 768, y = 32 gives part 3, so texture 1, texel (0, 160).
WindowTexel WindowSource(int x, int y) {
  const int part = x / 256;  // 0..3
  const int tx = x % 256;
  return {part / 2, tx, (part % 2) * 128 + y};
}

}  // namespace

CTEXTBOX::CTEXTBOX(const CPackFile& pack) : pack_(pack) {}

CTEXTBOX::~CTEXTBOX() { ReleaseGdi(); }

// A source given through SetGlyphSource is used as it is; after ReleaseGdi has dropped the source,
// the next call makes a new one.
IGlyphSource* CTEXTBOX::GlyphSource() {
  if (!glyph_source_) glyph_source_ = CreateGlyphSource(GlyphLineFont());
  return glyph_source_.get();
}

bool CTEXTBOX::Create(CGfxDevice* device, uint32_t clock_ms) {
  device_ = device;

  // The window pictures.
  CImage32 picture;
  const bool first = picture.LoadPngFromPack("textbox\\textbox_bg1.png", pack_) == 0;
  if (!first) LogWrite(2, "textbox_bg1.png Load failed.", "CTEXTBOX::Create", 0);
  window_textures_[0].Create(device, 256, 256, GfxFormat::A8R8G8B8);
  // The same picture object serves both files, so the upload depends on this load having succeeded
  // and never passes on leftovers.
  if (first) window_textures_[0].Upload(picture);

  const bool second = picture.LoadPngFromPack("textbox\\textbox_bg2.png", pack_) == 0;
  if (!second) LogMessage(2, "textbox_bg2.png Load failed.");
  window_textures_[1].Create(device, 256, 256, GfxFormat::A8R8G8B8);
  if (second) window_textures_[1].Upload(picture);

  for (int c = 0; c < kWindowColumns; ++c) {
    for (int r = 0; r < kWindowRows; ++r) {
      const WindowTexel t = WindowSource(kCell * c, kCell * r);
      // Sprites are stored column by column, so Draw must use the same index, 4 c + r. The last
      // column, c = 24, starts at x = 768 and lands at texel (0, 128) of the second texture.
      CutCell(&window_sprites_[kWindowRows * c + r], t.x, t.y, kCell, kCell, &window_textures_[t.texture]);
    }
  }
  // Starts at texel 32 because the 32 columns to its left hold the last window column.
  CutCell(&name_plate_, 32, 128, 224, 48, &window_textures_[1]);
  for (int c = 0; c < kEffectColumns; ++c) {
    for (int r = 0; r < kEffectRows; ++r) {
      const WindowTexel t = WindowSource(kEffectCell * c, kEffectCell * r);
      // The same window pixels cut a second time on a finer grid: 50 x 16 = 800 across and 8 x 16
      // = 128 down.
      CutCell(&effect_sprites_[kEffectRows * c + r], t.x, t.y, kEffectCell, kEffectCell,
              &window_textures_[t.texture]);
    }
  }

  // The glyph textures: 1 starts clear, 2 from the text table.
  CImage16 glyphs;
  glyphs.Create(256, 256);
  glyphs.Fill(0);
  glyph_textures_[0].Create(device, 256, 256, GfxFormat::A4R4G4B4);
  glyph_textures_[0].Upload(glyphs);

  if (glyphs.LoadPngFromPack("textbox\\text_table1.png", pack_) != 0) LogMessage(2, "text_table1.png Load failed.");
  glyph_textures_[1].Create(device, 256, 256, GfxFormat::A4R4G4B4);
  glyph_textures_[1].Upload(glyphs);

  cell_.Create(kCell, kCell);
  // Sprites 64 to 95 map to cells 0 to 31 of the second glyph texture. The last six overlap
  // wait-icon cells, but typing stops at 90 glyphs, so Draw does not reach them.
  for (int g = 0; g < kGlyphSpriteCount; ++g) {
    const int cell = g < 64 ? g : g - 64;
    const AtlasRect r = GlyphCellRect(cell);
    CutCell(&glyph_sprites_[g], r.x, r.y, kCell, kCell, &glyph_textures_[g < 64 ? 0 : 1]);
  }
  for (int i = 0; i < kNameSpriteCount; ++i) {
    const AtlasRect r = GlyphCellRect(kNameFirstCell + i);
    CutCell(&name_sprites_[i], r.x, r.y, kCell, kCell, &glyph_textures_[1]);
  }
  for (int f = 0; f < kWaitIconFrames; ++f) {
    const AtlasRect r = GlyphCellRect(kWaitIconFirstCell + f);
    CutCell(&wait_icon_sprites_[f], r.x, r.y, kCell, kCell, &glyph_textures_[1]);
  }

  // Mixing in the clock lets two starts within the same second get different delays.
  SeedRandom(static_cast<uint32_t>(std::time(nullptr)) ^ clock_ms);
  text_style_ = 1;
  alpha_ = 255;
  return true;
}

void CTEXTBOX::ReleaseGdi() {
  for (CDynamicTexture& t : window_textures_) t.Release();
  for (CDynamicTexture& t : glyph_textures_) t.Release();
  glyph_source_.reset();
  glyph_table_.reset();
}

// Draw reads y_ on each frame, but the wait icon's place is worked out from y_ in PutText, so the
// position should be set before a page is reset or typed.
void CTEXTBOX::SetPosition(int x, int y) {
  x_ = static_cast<float>(x);
  y_ = static_cast<float>(y);
}

void CTEXTBOX::SetAlpha(int alpha) { alpha_ = alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha); }

int CTEXTBOX::SetTextStyle(int style) {
  const int previous = text_style_;
  text_style_ = style;
  return previous;
}

void CTEXTBOX::ShowWaitIcon(uint8_t on) {
  wait_icon_shown_ = on;
  // With so short a first wait, the kept frame is drawn once and the icon moves on at the first
  // draw that takes 3 ms or more.
  wait_icon_timer_ = 3;
}

void CTEXTBOX::DrawGlyph(CSprite& sprite, float x, float y) {
  // Keeps the copies at 60 percent of the window alpha: 255 gives 153, 100 gives 60 and 0 gives 0.
  const int shadow = ((alpha_ - 255) * 6) / 10 + 153;
  if (text_style_ == 1 || text_style_ == 2) {
    // The copies darken what lies below by their alpha: black in the
    // normal blend mode gives exactly the darkening mode's result without
    // switching the blend states (which would end a batch twice a glyph).
    sprite.SetBlendMode(0);
    sprite.SetColor(0x000000);
    sprite.SetAlpha(shadow);
    if (text_style_ == 1) {
      sprite.Draw(device_, x + 2, y + 2, kCell, kCell);
    } else {
      sprite.Draw(device_, x - 1, y - 1, kCell, kCell);
      sprite.Draw(device_, x + 1, y - 1, kCell, kCell);
      sprite.Draw(device_, x - 1, y + 1, kCell, kCell);
      sprite.Draw(device_, x + 1, y + 1, kCell, kCell);
    }
  }
  // The copies used this same sprite, so colour and alpha are set back before the glyph itself
  // goes on top of them.
  sprite.SetBlendMode(0);
  sprite.SetColor(0xFFFFFF);
  sprite.SetAlpha(alpha_);
  sprite.Draw(device_, x, y, kCell, kCell);
}

bool CTEXTBOX::Draw(int elapsed_ms) {
  // Text, name plate and wait icon are left out during an effect, and the icon's timer stands
  // still.
  if (effect_running_) {
    DrawEffect(elapsed_ms);
    return true;
  }
  const float top = y_;
  // The division comes first, so the result moves in steps of 4: 255 gives 204, 254 gives 200.
  const int frame_alpha = (alpha_ / 5) * 4;

  for (int c = 0; c < kWindowColumns; ++c) {
    for (int r = 0; r < kWindowRows; ++r) {
      CSprite& cell = window_sprites_[kWindowRows * c + r];
      cell.SetAlpha(frame_alpha);
      cell.Draw(device_, static_cast<float>(kCell * c), top + static_cast<float>(kCell * r), kCell, kCell);
    }
  }

  for (int g = 0; g < glyph_count_ && g < kGlyphSpriteCount; ++g)
    DrawGlyph(glyph_sprites_[g], static_cast<float>(glyph_places_[g].x + 28),
              top + static_cast<float>(glyph_places_[g].y + 12));

  if (name_plate_shown_) {
    name_plate_.SetBlendMode(0);
    name_plate_.SetAlpha(frame_alpha);
    name_plate_.Draw(device_, 0, top - 48, 224, 48);
    const int n = name_length_ < kNameSpriteCount ? name_length_ : kNameSpriteCount;
    // Centres the name in seven places of 24 pixels: three glyphs start at 64, seven at 16. The
    // over-long notice has eight glyphs and starts at 4.
    const int left = ((7 - n) * 24) / 2 + 16;
    for (int i = 0; i < n; ++i) DrawGlyph(name_sprites_[i], static_cast<float>(left + 28 * i), top - 37);
  }

  if (wait_icon_shown_) {
    CSprite& icon = wait_icon_sprites_[wait_icon_frame_];
    icon.SetAlpha(alpha_);
    icon.Draw(device_, static_cast<float>(wait_icon_x_), static_cast<float>(wait_icon_y_), kCell, kCell);
    wait_icon_timer_ -= elapsed_ms;
    // The timer is set afresh, not carried over, so a slow draw of 100 ms still advances the icon
    // by one frame only.
    if (wait_icon_timer_ <= 0) {
      wait_icon_frame_ = (wait_icon_frame_ + 1) % kWaitIconFrames;
      wait_icon_timer_ = kWaitIconFrameMs;
    }
  }
  return true;
}

void CTEXTBOX::SetRandomSource(std::function<uint32_t()> source) { random_source_ = std::move(source); }

int CTEXTBOX::RandomDelay() {
  if (random_source_) return static_cast<int>(random_source_() % 64);
  // xorshift32: the low bits are as good as the high ones.
  random_state_ ^= random_state_ << 13;
  // These shifts never turn a non-zero state into zero, and zero would repeat for ever; SeedRandom
  // therefore replaces a zero seed by 1.
  random_state_ ^= random_state_ >> 17;
  random_state_ ^= random_state_ << 5;
  return static_cast<int>(random_state_ % 64);
}

void CTEXTBOX::StartWindowEffect(int kind) {
  if (kind < 0 || kind > 3) return;
  const bool vanish = kind == 0 || kind == 2;
  for (int c = 0; c < kEffectColumns; ++c) {
    for (int r = 0; r < kEffectRows; ++r) {
      EffectCell& cell = effect_cells_[kEffectRows * c + r];
      cell.level = vanish ? 255 : 0;
      // Rows follow each other 64 ms apart, with up to 63 ms of scatter. When vanishing, row 0
      // waits 0 to 63 ms and row 7 waits 448 to 511 ms; when appearing, the order is reversed.
      cell.delay = RandomDelay() + 64 * (vanish ? r : kEffectRows - 1 - r);
    }
  }
  alpha_ = 255;
  effect_kind_ = kind;
  effect_running_ = 1;
}

// Each cell first waits out its delay, then moves its level by 2 per millisecond, about 128 ms for
// the full range. A whole effect therefore takes roughly 640 ms at most.
void CTEXTBOX::DrawEffect(int elapsed_ms) {
  const bool vanish = effect_kind_ == 0 || effect_kind_ == 2;
  const bool stretch = effect_kind_ == 0 || effect_kind_ == 1;
  const int whole_alpha = (alpha_ / 3) * 2;
  bool any_drawn = false;
  bool all_whole = true;

  for (int c = 0; c < kEffectColumns; ++c) {
    for (int r = 0; r < kEffectRows; ++r) {
      const int i = kEffectRows * c + r;
      EffectCell& cell = effect_cells_[i];
      CSprite& sprite = effect_sprites_[i];
      const float x = static_cast<float>(kEffectCell * c);
      const float y = y_ + static_cast<float>(kEffectCell * r);

      bool whole = false;
      bool animated = false;
      // Runs from 0 at level 255 to about -15.9 at level 0. It is taken before the level moves, so
      // the shape drawn belongs to the level at the start of this frame.
      const float d = static_cast<float>(cell.level - 255) / 16.0f;
      if (vanish) {
        if (cell.delay >= 0) {
          whole = true;
          cell.delay -= elapsed_ms;
        } else if (cell.level > 0) {
          cell.level -= 2 * elapsed_ms;
          animated = true;
        }
      } else if (cell.delay >= 0) {
        // A waiting cell of an appearing window sets neither flag, so it stays undrawn and also
        // keeps the effect running.
        cell.delay -= elapsed_ms;
      } else if (cell.level < 255) {
        cell.level += 2 * elapsed_ms;
        animated = true;
      } else {
        whole = true;
      }

      if (whole) {
        // The sprite may still carry blend mode 2 from its animated frames.
        sprite.SetBlendMode(0);
        sprite.SetAlpha(whole_alpha);
        sprite.Draw(device_, x, y, kEffectCell, kEffectCell);
      } else if (animated) {
        // The upper edge fades with the level, from 127 at 255 to 0 at 0, while the lower edge
        // keeps the full cell alpha.
        const int top_alpha = 127 - (255 - cell.level) / 2;
        sprite.SetBlendMode(2);
        sprite.SetCornerAlpha(CSprite::kTopLeft, top_alpha);
        sprite.SetCornerAlpha(CSprite::kTopRight, top_alpha);
        sprite.SetCornerAlpha(CSprite::kBottomLeft, whole_alpha);
        sprite.SetCornerAlpha(CSprite::kBottomRight, whole_alpha);
        // With d = -8 the stretched cell is 8 wide and 48 high, from y - 16 to y + 32. The other
        // shape is 8 x 8 at (x + 8, y + 4) for d = -4, reaches zero size at d = -8 and has
        // negative sizes beyond that.
        if (stretch)
          sprite.Draw(device_, x - d / 2, y + 2 * d, kEffectCell + d, kEffectCell - 4 * d);
        else
          sprite.Draw(device_, x - 2 * d, y - d, kEffectCell + 2 * d, kEffectCell + 2 * d);
      }
      any_drawn = any_drawn || whole || animated;
      all_whole = all_whole && whole;
    }
  }

  // A vanish ends on the first frame that draws nothing, an appearance once every cell is whole.
  // The next Draw paints the normal window in both cases, so keeping a vanished window off the
  // screen is up to the caller.
  if (vanish ? !any_drawn : all_whole) effect_running_ = 0;
}
