// The drawing device: the small part of a fixed-function 3D device that the
// engine draws with, implemented once on OpenGL 3.3 core and shared by the
// window (SDL2) and the offscreen (EGL surfaceless) context.
//
// What the engine can rely on
// ---------------------------
// * The screen is a fixed 800x600 back buffer (colour 8 bits per channel,
//   no stored alpha: destination alpha reads as 1) with a 16-bit depth
//   buffer. Window scaling and full-screen letterboxing happen at present
//   time and never change what is drawn or read back.
// * Vertices are pre-transformed (`GfxVertex`, 32 bytes): x and y in screen
//   pixels, z in 0..1 as the depth value, rhw (1/w, the engine always passes
//   1.0), the diffuse colour as 0xAARRGGBB, a specular colour that is
//   ignored, and u, v. Pixel centres lie on whole coordinates: pixel (i, j)
//   is sampled at (i, j), so a quad from (x - 0.5, y - 0.5) to
//   (x + w - 0.5, y + h - 0.5) covers exactly the pixels x..x+w-1,
//   y..y+h-1, and with u, v spanning w, h texels each pixel shows exactly one
//   texel, unfiltered. A pixel centre lying exactly on an edge belongs to the
//   triangle to its right and below (the top-left rule).
// * `DrawPrimitiveUP` with a triangle strip of 4 vertices in the order
//   top-left, top-right, bottom-left, bottom-right draws the triangles
//   (v0, v1, v2) and (v1, v3, v2): the quad is split along the top-right to
//   bottom-left diagonal, which decides how per-corner colours interpolate.
// * Texture stage 0: colour and alpha are each the texture value times the
//   diffuse value (MODULATE) once the frame loop has set them so; the
//   defaults after creation and after `Reset` are colour MODULATE and alpha
//   SELECTARG1 (texture alpha only), as on the device this layer stands in
//   for. Argument 1 is always the texture and argument 2 the diffuse colour.
//   With no texture bound the texture reads as opaque white, so an
//   untextured draw shows its vertex colour and alpha.
// * Sampling is always point sampling with wrap addressing.
// * Render states (`GfxState`) keep their values until changed. Defaults,
//   also restored by `Reset`: alpha blending off, source ONE, destination
//   ZERO, blend op ADD, depth test on, depth writes on, depth function
//   LESSEQUAL, alpha test off (ref 0, func ALWAYS), culling CCW (the engine
//   sets NONE). Depth writes happen only while the depth test is on.
// * Textures (`CGfxTexture`) are "managed": they keep their contents across
//   `Reset`, lost states and window-mode switches. Formats: A8R8G8B8 and
//   X8R8G8B8 (4 bytes: B, G, R, A/X in memory; X8 reads alpha as 1),
//   A4R4G4B4, A1R5G5B5 and R5G6B5 (16-bit little-endian words). Uploads take
//   tightly packed rows (or a given pitch) in that byte order.
// * Drawing is batched: consecutive draws with unchanged render and stage
//   states go to the GPU as one call, whatever textures they bind (or
//   none). Changing a state, clearing, uploading into or releasing a
//   texture the batch draws with, reading the back buffer and presenting
//   flush the batch, so the result is always as if every draw ran at once,
//   in order. Where a quad continues the one drawn just before it (the
//   next cell of a row or column: same colour on every corner, same
//   texture, edges and texels meeting, one texel a pixel), the two go to
//   the GPU as one quad, which draws the same pixels. Textures of one
//   format and size share texture arrays of 8; a batch samples from one
//   array of each kind (and at most four arrays), so drawing from the
//   textures of another array of the same kind ends a batch, as do more
//   than 8,192 quads.
// * Draws are accepted only between `BeginScene` and `EndScene` (false
//   otherwise); `Clear` and `ReadBackBuffer` work at any time.
// * All calls, texture uploads and releases included, belong to the main
//   thread. Other threads hand CPU pictures to the main thread.
// * A texture may outlive its device: once the device is gone its uploads
//   fail and its release does nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The fixed logical screen.
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

// One pre-transformed vertex, 32 bytes, laid out as the engine fills it.
struct GfxVertex {
  float x, y, z, rhw;
  uint32_t diffuse;   // 0xAARRGGBB
  uint32_t specular;  // ignored
  float u, v;
};
static_assert(sizeof(GfxVertex) == 32, "GfxVertex must be 32 bytes");

enum class GfxFormat : uint32_t {
  A8R8G8B8 = 21,
  X8R8G8B8 = 22,
  R5G6B5 = 23,
  A1R5G5B5 = 25,
  A4R4G4B4 = 26,
};
// Bytes per texel of a format; 0 for a value outside the enum.
int GfxBytesPerTexel(GfxFormat format);

enum class GfxPrimitive : uint32_t {
  TriangleList = 4,
  TriangleStrip = 5,
  TriangleFan = 6,
};

// Render states. Values are the ones listed with each.
enum class GfxState : uint32_t {
  ZEnable,           // 0 / 1
  ZWriteEnable,      // 0 / 1 (effective only while ZEnable is 1)
  ZFunc,             // GfxCmp
  AlphaBlendEnable,  // 0 / 1
  SrcBlend,          // GfxBlend
  DestBlend,         // GfxBlend
  BlendOp,           // GfxBlendOp
  AlphaTestEnable,   // 0 / 1
  AlphaRef,          // 0..255
  AlphaFunc,         // GfxCmp
  CullMode,          // GfxCull
  Lighting,          // stored only: vertices are pre-transformed and unlit
  FogEnable,         // stored only
  SpecularEnable,    // stored only
  Count
};

enum GfxBlend : uint32_t {
  kBlendZero = 1,
  kBlendOne = 2,
  kBlendSrcColor = 3,
  kBlendInvSrcColor = 4,
  kBlendSrcAlpha = 5,
  kBlendInvSrcAlpha = 6,
  kBlendDestAlpha = 7,
  kBlendInvDestAlpha = 8,
  kBlendDestColor = 9,
  kBlendInvDestColor = 10,
  kBlendSrcAlphaSat = 11,
  kBlendBothSrcAlpha = 12,     // source SRCALPHA, destination INVSRCALPHA
  kBlendBothInvSrcAlpha = 13,  // source INVSRCALPHA, destination SRCALPHA
};

enum GfxBlendOp : uint32_t {
  kBlendOpAdd = 1,
  kBlendOpSubtract = 2,     // source - destination
  kBlendOpRevSubtract = 3,  // destination - source
  kBlendOpMin = 4,
  kBlendOpMax = 5,
};

enum GfxCmp : uint32_t {
  kCmpNever = 1,
  kCmpLess = 2,
  kCmpEqual = 3,
  kCmpLessEqual = 4,
  kCmpGreater = 5,
  kCmpNotEqual = 6,
  kCmpGreaterEqual = 7,
  kCmpAlways = 8,
};

enum GfxCull : uint32_t {
  kCullNone = 1,
  kCullCW = 2,   // drops triangles that run clockwise on the screen
  kCullCCW = 3,  // drops triangles that run counter-clockwise on the screen
};

// Texture stage 0 operations (argument 1 = texture, argument 2 = diffuse).
enum class GfxStageState : uint32_t { ColorOp, AlphaOp };
enum GfxTextureOp : uint32_t {
  kTopDisable = 1,     // the diffuse value passes unchanged
  kTopSelectArg1 = 2,  // texture
  kTopSelectArg2 = 3,  // diffuse
  kTopModulate = 4,    // texture * diffuse
};

// The device's cooperative level as the frame loop tests it each frame.
enum class GfxCoopLevel {
  kOk,
  kLost,       // frames must be skipped; Reset fails
  kNeedsReset  // Reset must be called before drawing again
};

class CGfxDevice;

// A texture in device memory with one level. Obtained from
// CGfxDevice::CreateTexture, released by dropping the last shared_ptr or by
// Release(). Main thread only.
class CGfxTexture {
 public:
  virtual ~CGfxTexture() = default;

  int Width() const { return width_; }
  int Height() const { return height_; }
  GfxFormat Format() const { return format_; }
  int BytesPerTexel() const { return GfxBytesPerTexel(format_); }

  // Copies a whole width x height picture, rows of width * BytesPerTexel()
  // bytes, tightly packed. False when released or the device is gone.
  virtual bool Upload(const void* pixels) = 0;
  // Copies a w x h block with its top-left texel at (x, y). src_pitch is the
  // distance in bytes between source rows; 0 means tightly packed. False,
  // touching nothing, when the rectangle is empty or leaves the texture, or
  // the texture is released or its device is gone.
  virtual bool UploadRect(const void* pixels, int x, int y, int w, int h,
                          int src_pitch = 0) = 0;
  // Frees the device memory now; later uploads fail and draws with it show
  // an untextured quad. Releasing twice does nothing.
  virtual void Release() = 0;
  virtual bool IsReleased() const = 0;

 protected:
  CGfxTexture(int width, int height, GfxFormat format)
      : width_(width), height_(height), format_(format) {}

 private:
  int width_;
  int height_;
  GfxFormat format_;
};

// Why a texture could not be created.
enum class GfxTextureError { kNone, kBadFormat, kBadSize, kOutOfMemory, kDeviceGone };

class CGfxDevice {
 public:
  virtual ~CGfxDevice() = default;

  // --- frame -------------------------------------------------------------
  virtual GfxCoopLevel TestCooperativeLevel() = 0;
  // Brings a device that needs a reset back: restores the default render
  // and stage states and unbinds the texture; textures keep their contents.
  // Fails while the device is lost (and when a failure was injected).
  virtual bool Reset() = 0;
  // Clears the whole back buffer: colour (0xAARRGGBB, alpha not stored)
  // and/or depth.
  virtual bool Clear(bool color, uint32_t argb, bool depth, float z) = 0;
  virtual bool BeginScene() = 0;
  virtual bool EndScene() = 0;
  // Shows the back buffer. In a window it waits for the display (swap
  // interval 1) and caps the rate near 60 frames a second where the display
  // does not make it wait. In both it then waits until the frame before
  // this one is drawn, so that GL never queues more than one frame behind
  // the one being built. False while lost. The back buffer keeps its
  // contents after a present (not guaranteed on the device this layer
  // stands in for: clear every frame).
  virtual bool Present() = 0;

  // --- state ---------------------------------------------------------------
  virtual void SetRenderState(GfxState state, uint32_t value) = 0;
  virtual uint32_t GetRenderState(GfxState state) const = 0;
  virtual void SetTextureStageState(GfxStageState state, uint32_t op) = 0;
  virtual uint32_t GetTextureStageState(GfxStageState state) const = 0;
  // Binds stage 0; nullptr draws untextured. The device keeps a reference
  // until another texture is bound, so a bound texture is never freed
  // under it.
  virtual void SetTexture(const std::shared_ptr<CGfxTexture>& texture) = 0;
  virtual CGfxTexture* GetTexture() const = 0;

  // --- drawing -------------------------------------------------------------
  // Draws primitive_count triangles from the vertices (list: 3 per triangle;
  // strip and fan: primitive_count + 2). False outside a scene, for a count
  // of 0 and while lost.
  virtual bool DrawPrimitiveUP(GfxPrimitive type, uint32_t primitive_count,
                               const GfxVertex* vertices) = 0;
  // The common case: a 4-vertex strip (two triangles).
  bool DrawQuad(const GfxVertex vertices[4]) {
    return DrawPrimitiveUP(GfxPrimitive::TriangleStrip, 2, vertices);
  }

  // --- resources -------------------------------------------------------------
  // Power-of-two sizes are the rule (256x256 everywhere, the movie textures
  // up to 1024x1024); any size from 1 to MaxTextureSize() works. Contents
  // start all zero.
  virtual std::shared_ptr<CGfxTexture> CreateTexture(int width, int height, GfxFormat format,
                                                     GfxTextureError* error = nullptr) = 0;
  virtual int MaxTextureSize() const = 0;

  // Reads the 800x600 back buffer: 800 * 600 32-bit pixels, top row first,
  // in memory B, G, R, 0xFF per pixel (X8R8G8B8). Flushes pending draws.
  virtual bool ReadBackBuffer(std::vector<uint32_t>* pixels) = 0;

  // --- window and context ------------------------------------------------------
  // True for the offscreen device.
  virtual bool IsOffscreen() const = 0;
  // A short description of the renderer, for the log.
  virtual std::string Description() const = 0;
  // Releases every texture and GL object and the context. Textures still
  // held elsewhere become released; later calls on the device fail. Called
  // by the destructor when not done before.
  virtual void Shutdown() = 0;

  // --- test hooks --------------------------------------------------------------
  // Makes TestCooperativeLevel report the level from now on (kLost until
  // kNeedsReset is injected, kNeedsReset until a successful Reset).
  virtual void InjectCooperativeLevel(GfxCoopLevel level) = 0;
  // The next `count` calls of Reset fail.
  virtual void InjectResetFailures(int count) = 0;

  // Counters of the current device (for tests and the benchmark).
  struct Stats {
    uint64_t draw_calls = 0;  // primitives handed to DrawPrimitiveUP
    uint64_t batches = 0;     // GPU draw calls they became
    uint64_t quads = 0;       // quads in those calls (neighbours joined)
    uint64_t resets = 0;
    uint64_t presents = 0;
  };
  virtual Stats GetStats() const = 0;

  // --- the engine's drawing state -----------------------------------------
  // The z every sprite, solid-rectangle and line vertex of the engine takes:
  // 0.0 when the device is made; the game's set-up makes it 0.9. Kept
  // across Reset and window-mode switches.
  void SetSpriteDepth(float z) { sprite_depth_ = z; }
  float SpriteDepth() const { return sprite_depth_; }

 private:
  float sprite_depth_ = 0.0f;
};

// The offscreen device: an EGL surfaceless context (Mesa's software
// renderer where no GPU is present) rendering into an 800x600 target.
// Returns nullptr, with a reason, when no such context can be made.
std::unique_ptr<CGfxDevice> CreateOffscreenGfxDevice(std::string* error = nullptr);

class CSdlWindow;
class IClock;
// The device of a window (see platform_window.h), its presenting paced on
// the clock where the display does not pace it (platform/frame_pacer.h).
// The window and the clock must outlive the device.
std::unique_ptr<CGfxDevice> CreateWindowGfxDevice(CSdlWindow* window, IClock& clock, std::string* error = nullptr);
