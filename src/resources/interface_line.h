// The interface line object: connected lines through a list of points,
// antialiased, with the crawling dash pattern of dash_pattern.h. The
// option screen, the galleries, the save/load screen and the timed choice
// draw their selection outlines with it.
//
// How a line is drawn: each dash is a quad 2 pixels wider than the line,
// centred on the path, textured with a ramp whose alpha is the share of a
// pixel that the line covers at that distance from the path (full within
// width/2 - 0.5, none beyond width/2 + 0.5). The device samples at pixel
// centres, so the ramp gives each pixel its coverage across the line. On
// a path through whole pixel coordinates a 3-pixel line fills exactly the
// three rows or columns around it.
//
// Corners: where a dash runs through a point of the path, the dash that
// arrives is drawn on by half the width and the dash that leaves starts
// half the width later, so a right-angled corner is filled once, also in a
// translucent colour. A dash that only arrives at, or only leaves, a point
// is drawn on by half the width over it. The ends of a path that is not
// closed (first point equal to the last) are not extended.
//
// Drawing state: normal alpha blending, no depth test; the blend and depth
// states are put back afterwards. The ramp texture is bound to stage 0 and
// stays bound.
//
// The line object belongs to the device: released before a device reset
// or a window-mode switch and made again after it, when its phase starts
// again at 0. Drawing without a line object does nothing.
//
// Main thread only, inside the scene.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx_device.h"
#include "resources/dash_pattern.h"

class CInterfaceLine {
 public:
  CInterfaceLine();
  ~CInterfaceLine();
  CInterfaceLine(const CInterfaceLine&) = delete;
  CInterfaceLine& operator=(const CInterfaceLine&) = delete;

  // Makes the line object: width in pixels, pattern scale in pixels per
  // pattern bit. Phase 0. On failure there is no line object, the result is
  // false and a log line names the reason ("E_OUTOFMEMORY" when the device
  // is out of memory, "D3DERR_INVALIDCALL" without a device or for a width
  // it cannot draw).
  bool Create(float width, float pattern_scale, CGfxDevice* device);

  // Draws the connected line through count points in colour 0xAARRGGBB,
  // the dash phase first advanced by phase_step (AdvanceDashPhase).
  void Draw(CGfxDevice* device, const LinePoint* points, int count, uint32_t colour, int phase_step);

  // Releases the line object; releasing none does nothing.
  void Release();

  bool IsCreated() const { return ramp_ != nullptr; }
  int GetPhase() const { return phase_; }
  int GetPatternIndex() const { return pattern_index_; }

  // The quads Draw hands to the device for the dashes of pattern along
  // the points, for a line width pixels wide: each quad is width + 2 wide
  // (the ramp's margin), its corners in strip order, the first two on the
  // side the ramp starts (v = 0).
  static std::vector<LineQuad> DashQuads(const LinePoint* points, int count, uint32_t pattern, float width,
                                         float bit_length);

 private:
  std::shared_ptr<CGfxTexture> ramp_;
  int phase_ = 0;
  int pattern_index_ = 0;
  float width_ = 3.0f;
  float bit_length_ = 0.5f;
};
