// Sprites: the one drawing primitive of the game, a 2D quad in screen
// pixels, textured from a CDynamicTexture or untextured, with its own UV
// rectangle, an RGB colour and an alpha per corner, and a blend mode.
//
// Device and frame rules the sprite relies on
// -------------------------------------------
// * Draws go to the device passed to Draw, DrawRotated and DrawQuad, or
//   the stored device for DrawStored. The frame code hands the device to
//   the game's set-up and takes it back (nullptr) before the device is
//   destroyed; the game's areas draw on the device their frame or set-up
//   hands them. A draw with a null device draws nothing and returns false.
// * The frame code sets the fixed render state after creating the device
//   and after every reset or window-mode switch: alpha blending on, source
//   SRCALPHA, destination INVSRCALPHA, culling NONE, texture stage 0 colour
//   and alpha MODULATE. A sprite then shows texture x vertex colour and
//   alpha; an untextured sprite shows its vertex colour and alpha.
// * Depth: every vertex takes z from the device's SpriteDepth(); the
//   depth test keeps the device default (on, LESSEQUAL, writes on) unless a
//   caller switches it.
// * A textured sprite binds its holder's texture to stage 0 unless the
//   device has it bound already (CGfxDevice::GetTexture); an untextured
//   sprite always unbinds. Whoever binds stage 0 otherwise (solid
//   rectangles, lines, movie frames, thumbnails) needs to tell no one.
//
// Vertices are placed half a pixel up and to the left of their screen
// positions, so a w x h sprite at (x, y) covers exactly the pixels x..x+w-1,
// y..y+h-1 and, with a UV rectangle of w x h texels, shows each texel once.
// The strip's vertex order is top-left, top-right, bottom-left,
// bottom-right; the quad is split along the top-right to bottom-left
// diagonal.
//
// Blend modes, set as render states before each draw:
//   0  SRCALPHA, INVSRCALPHA  normal alpha blending
//   1  ZERO, INVSRCALPHA      darkens what lies below by the alpha
//   2  SRCALPHA, ONE          additive
//   3 and any other value     sets nothing: draws with the blend states
//                             the previous draw left
// Modes 1 and 2 leave their states set for whatever draws next.
//
// Clear texels: a textured sprite in blend mode 0, 1 or 2 whose UV
// rectangle (whole texels) shows only texels its holder knows to have
// alpha 0 (CDynamicTexture::TrackEmptyCells) is not sent to the device,
// while blending adds and the stage takes its alpha from the texture:
// drawing it would change no pixel. Its texture and blend states are set
// all the same. Only the depth buffer misses its writes, which changes
// nothing while every sprite of a frame has the same z (SpriteDepth) and the
// depth test passes equal depths.
//
// Main thread only, between BeginScene and EndScene. A draw builds its
// four vertices in the object and issues one DrawPrimitiveUP call, with no
// allocation.
#pragma once

#include <cstdint>

#include "platform/gfx_device.h"
#include "resources/dynamic_texture.h"

// One pre-transformed sprite vertex (x, y, z, rhw, diffuse 0xAARRGGBB,
// specular, u, v): the device's vertex layout, 32 bytes.
using SpriteVertex = GfxVertex;

class CSprite {
 public:
  // Corners, in the order of the alpha and colour arrays and the strip.
  enum Corner { kTopLeft = 0, kTopRight = 1, kBottomLeft = 2, kBottomRight = 3 };

  // Blend mode 0, size 0x0, no texture, every colour, alpha and UV 0.
  CSprite();

  // Stores the rectangle, the UV rectangle and the texture (not owned; it
  // must outlive the sprite or be replaced first); every corner becomes
  // RGB 0xFFFFFF, alpha 255, specular 0; blend mode 0. Always true.
  bool Init(float x, float y, float w, float h, float left_u, float top_v, float right_u, float bottom_v,
            CDynamicTexture* texture);
  // Stores the rectangle, the UV rectangle 0, 0, 1, 1 and no texture;
  // every corner RGB 0xFFFFFF and alpha 255. Blend mode and specular stay.
  // Always true.
  bool InitUntextured(float x, float y, float w, float h);

  // Draws the w x h quad with its top-left corner at (x, y). True once
  // the quad went to the device; false only for a null device.
  bool Draw(CGfxDevice* device, float x, float y, float w, float h);
  // Draw with the stored device and the stored rectangle.
  bool DrawStored();
  // The quad of Draw turned about its centre; positive degrees turn
  // clockwise on the screen. Specular 0 on every vertex.
  bool DrawRotated(CGfxDevice* device, float x, float y, float w, float h, float degrees);
  // A free quad with the given corners (top-left, top-right, bottom-left,
  // bottom-right). Specular 0 on every vertex.
  bool DrawQuad(CGfxDevice* device, float x0, float y0, float x1, float y1, float x2, float y2, float x3,
                float y3);

  void SetBlendMode(int mode) { blend_mode_ = mode; }
  // Every corner, clamped to 0..255.
  void SetAlpha(int alpha);
  // One corner (0..3), clamped to 0..255; another corner number does
  // nothing.
  void SetCornerAlpha(int corner, int alpha);
  // Adds delta to every corner, clamping each to 0..255; returns the new
  // alpha of corner 0.
  int AddAlpha(int delta);
  // The low 24 bits (0xRRGGBB) on every corner.
  void SetColor(uint32_t rgb);
  // The low 24 bits on one corner (0..3); another corner number does
  // nothing.
  void SetCornerColor(int corner, uint32_t rgb);
  // The stored x and y. Always 0.
  int SetPosition(float x, float y);
  // The device DrawStored draws on.
  void SetDevice(CGfxDevice* device) { device_ = device; }

  float GetX() const { return x_; }
  float GetY() const { return y_; }
  float GetWidth() const { return w_; }
  float GetHeight() const { return h_; }
  // Corner values; 0 for a corner number outside 0..3.
  int GetAlpha(int corner) const;
  uint32_t GetColor(int corner) const;
  int GetBlendMode() const { return blend_mode_; }
  CDynamicTexture* GetTexture() const { return texture_; }
  CGfxDevice* GetDevice() const { return device_; }
  // The vertices of the last draw, in strip order.
  const SpriteVertex* GetVertices() const { return vertices_; }

 private:
  // Fills z (the device's sprite depth), rhw, diffuse and (textured) the UVs of every vertex.
  void FillVertices(const CGfxDevice* device, bool with_specular);
  // The four positions, in strip order.
  void SetPositions(const float xs[4], const float ys[4]);
  // Binds the texture (or none), sets the blend states and draws.
  void Submit(CGfxDevice* device);
  // The quad would show only clear texels and change no pixel (above).
  bool ShowsNothing(const CGfxDevice* device) const;

  int alpha_[4];
  float x_, y_, w_, h_;
  float left_u_, top_v_, right_u_, bottom_v_;
  SpriteVertex vertices_[4];
  CDynamicTexture* texture_;
  int blend_mode_;
  CGfxDevice* device_;
  uint32_t rgb_[4];
  uint32_t specular_[4];
};
