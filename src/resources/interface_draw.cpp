// The interface kit's drawing routines: solid rectangles, rounded frame
// boxes, tiled window frames, the panel's menu icon, and the set-up of the
// sprites they and the system menu draw with.
#include <cmath>

#include "resources/interface_kit.h"

namespace {

constexpr float kFrameCorner = 8.0f;  // the corner pictures are 8x8
constexpr int kFrameBoxAlpha = 192;
constexpr float kTile = 32.0f;
constexpr int kWindowFrameAlpha = 168;
constexpr float kOutline = 3.0f;
constexpr float kMenuIconX = 752;
constexpr float kMenuIconY = 412;
constexpr float kMenuIconSide = 32;
// One turn a second.
constexpr float kMenuIconDegreesPerMs = 0.36f;

// The corner picture at the four corners of a box around (x, y, w, h),
// turned for each: unturned at the top left, then clockwise.
void DrawCorners(CGfxDevice* device, CSprite& corner, float x, float y, float w, float h, uint32_t rgb, int alpha) {
  corner.SetColor(rgb);
  corner.SetAlpha(alpha);
  // The box given is the inner area and the corners lie outside it: with x = 100 and w = 200 the
  // left ones cover 92 to 100 and the right ones 300 to 308.
  corner.DrawRotated(device, x - kFrameCorner, y - kFrameCorner, kFrameCorner, kFrameCorner, 0);
  corner.DrawRotated(device, x + w, y - kFrameCorner, kFrameCorner, kFrameCorner, 90);
  corner.DrawRotated(device, x + w, y + h, kFrameCorner, kFrameCorner, 180);
  corner.DrawRotated(device, x - kFrameCorner, y + h, kFrameCorner, kFrameCorner, 270);
}

// The box itself, corners and three bands, drawn as it is (the callers
// switch the depth test).
void FillFrameBox(CGfxDevice* device, CSprite& corner, CSprite& edge, float x, float y, float w, float h, uint32_t rgb,
                  int alpha) {
  DrawCorners(device, corner, x, y, w, h, rgb, alpha);
  edge.SetColor(rgb);
  edge.SetAlpha(alpha);
  edge.Draw(device, x - kFrameCorner, y, kFrameCorner, h);
  // The middle band also covers the strips above and below the box, while the side bands keep to
  // its height. The pieces therefore meet without overlapping, which would show as denser patches
  // at partial alpha. With y = 100 and h = 50 this band runs from 92 to 158.
  edge.Draw(device, x, y - kFrameCorner, w, h + 2 * kFrameCorner);
  edge.Draw(device, x + w, y, kFrameCorner, h);
}

}  // namespace

// Sets the quad up afresh on each call, so nothing carries over from the previous rectangle.
// Unlike the frame boxes, it leaves the depth test as the caller set it.
void CInterfaceKit::FillRectColor(CGfxDevice* device, float x, float y, float w, float h, uint32_t rgb, int alpha) {
  // An untextured sprite in blend mode 3: no texture on stage 0, no blend
  // states of its own.
  fill_quad_.InitUntextured(x, y, w, h);
  fill_quad_.SetBlendMode(3);
  fill_quad_.SetColor(rgb);
  fill_quad_.SetAlpha(alpha);
  fill_quad_.Draw(device, x, y, w, h);
}

void CInterfaceKit::DrawFrameBox(CGfxDevice* device, float x, float y, float w, float h, uint32_t rgb) {
  DrawFrameBoxAlpha(device, x, y, w, h, rgb, kFrameBoxAlpha);
}

void CInterfaceKit::DrawFrameBoxAlpha(CGfxDevice* device, float x, float y, float w, float h, uint32_t rgb, int alpha) {
  if (device == nullptr) return;
  device->SetRenderState(GfxState::ZEnable, 0);
  FillFrameBox(device, frame_corner_, frame_edge_, x, y, w, h, rgb, alpha);
  // The depth test is switched on here, not put back to its earlier value, so a caller that had it
  // off must switch it off again.
  device->SetRenderState(GfxState::ZEnable, 1);
}

void CInterfaceKit::DrawFrameBoxBordered(CGfxDevice* device, float x, float y, float w, float h, uint32_t rgb,
                                         uint32_t border_rgb) {
  if (device == nullptr) return;
  device->SetRenderState(GfxState::ZEnable, 0);
  FillFrameBox(device, frame_corner_, frame_edge_, x, y, w, h, rgb, kFrameBoxAlpha);
  // The border goes over the finished fill, so it must come second. The edge sprite is shared with
  // the fill and has to be recoloured before the outline strips.
  DrawCorners(device, frame_ring_, x, y, w, h, border_rgb, kFrameBoxAlpha);
  frame_edge_.SetColor(border_rgb);
  frame_edge_.SetAlpha(kFrameBoxAlpha);
  frame_edge_.Draw(device, x, y - kFrameCorner, w, kOutline);
  // The strips lie just inside the outer rim: with y = 100 and h = 50 the box ends at 158 and this
  // strip covers 155 to 158.
  frame_edge_.Draw(device, x, y + h + kFrameCorner - kOutline, w, kOutline);
  frame_edge_.Draw(device, x - kFrameCorner, y, kOutline, h);
  frame_edge_.Draw(device, x + w + kFrameCorner - kOutline, y, kOutline, h);
  device->SetRenderState(GfxState::ZEnable, 1);
}

// The far corners start at cols and rows tiles from the origin, so the frame spans one tile more
// each way: cols = 3 puts corners at x and x + 96, edges at x + 32 and x + 64, 128 pixels in all.
// Whole numbers make the tiles meet exactly; with cols = 2.5 the edge tile at x + 64 overlaps the
// corner at x + 80.
void CInterfaceKit::DrawWindowFrame(CGfxDevice* device, float x, float y, float cols, float rows) {
  const float right = x + kTile * cols;
  const float bottom = y + kTile * rows;
  auto tile = [&](int piece, float tx, float ty) { window_frame_tiles_[piece].Draw(device, tx, ty, kTile, kTile); };
  tile(0, x, y);
  for (int i = 1; i < cols; ++i) tile(1, x + kTile * i, y);
  tile(2, right, y);
  tile(6, x, bottom);
  for (int i = 1; i < cols; ++i) tile(7, x + kTile * i, bottom);
  tile(8, right, bottom);
  for (int j = 1; j < rows; ++j) {
    tile(3, x, y + kTile * j);
    tile(5, right, y + kTile * j);
  }
  for (int j = 1; j < rows; ++j)
    for (int i = 1; i < cols; ++i) tile(4, x + kTile * i, y + kTile * j);
}

void CInterfaceKit::DrawMenuIcon(CGfxDevice* device, bool turning, uint32_t ms) {
  if (turning) {
    // The angle advances only while turning, so a resting icon keeps the angle at which it
    // stopped.
    menu_icon_angle_ += kMenuIconDegreesPerMs * static_cast<float>(ms);
    // Removes whole turns, so 725 becomes 5, while 359.5 stays as it is. Keeping the angle small
    // stops float rounding from swallowing the small steps of each frame.
    if (menu_icon_angle_ > 359.0f) menu_icon_angle_ -= 360.0f * std::trunc(menu_icon_angle_ / 360.0f);
  }
  CSprite& icon = menu_icon_[turning ? 1 : 0];
  icon.SetAlpha(turning ? 255 : 128);
  icon.DrawRotated(device, kMenuIconX, kMenuIconY, kMenuIconSide, kMenuIconSide, menu_icon_angle_);
}

void CInterfaceKit::SetupSystemButtonUV() {
  // Each row of the sheet gives a pair, the even index from the left half and the odd from the
  // right: k = 2 cuts icons 4 and 5 at height 96.
  for (int k = 0; k < 4; ++k) {
    const float ty = 32.0f + 32.0f * k;
    CutSprite(&system_menu_icons_[2 * k], 128, 32, &systex_[0], 0, ty, 128, 32);
    CutSprite(&system_menu_icons_[2 * k + 1], 128, 32, &systex_[0], 128, ty, 128, 32);
  }
  CutSprite(&menu_icon_[0], 32, 32, &systex_[0], 192, 160, 32, 32);
  CutSprite(&menu_icon_[1], 32, 32, &systex_[0], 224, 160, 32, 32);
  menu_icon_angle_ = 0;
}

void CInterfaceKit::SetupFrameBoxSprites() {
  CutSprite(&frame_corner_, kFrameCorner, kFrameCorner, &systex_[1], 240, 224, 8, 8);
  CutSprite(&frame_ring_, kFrameCorner, kFrameCorner, &systex_[1], 224, 224, 8, 8);
  // The size here is only a starting value, as each band or strip passes its own to Draw.
  frame_edge_.InitUntextured(0, 0, kFrameCorner, kFrameCorner);
}

void CInterfaceKit::SetupWindowFrameTiles(CDynamicTexture* dialog_texture) {
  for (int piece = 0; piece < 9; ++piece) {
    // Pieces are numbered row by row, the order DrawWindowFrame relies on: piece 5 is column 2,
    // row 1, cut at (64, 32).
    CutSprite(&window_frame_tiles_[piece], kTile, kTile, dialog_texture, kTile * (piece % 3), kTile * (piece / 3), kTile,
              kTile);
    // DrawWindowFrame sets no alpha itself, so the frame's translucency comes from here.
    window_frame_tiles_[piece].SetAlpha(kWindowFrameAlpha);
  }
}
