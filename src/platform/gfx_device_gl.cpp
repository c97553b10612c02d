// The drawing device on OpenGL 3.3 core. Everything is drawn into an
// 800x600 framebuffer object (RGB8 colour, 16-bit depth) whose row 0 is the
// top screen row; presenting a window blits it, scaled and letterboxed, to
// the window's own framebuffer.
//
// How draws reach GL
// ------------------
// * Textures are layers of texture arrays: textures of one format and size
//   share arrays of up to 8 layers ("chunks"; a chunk takes the memory of
//   all its layers, so it stays small). A batch may sample from one chunk
//   of each kind, four at most, bound to units 0..3 in the order the batch
//   first uses them; each vertex names its unit and layer in the field the
//   engine leaves unused (specular), so binding another texture, or none,
//   ends no batch. A batch is drawn with the program that samples just as
//   many units as it uses: every unit a fragment could pick costs it a
//   texture fetch on a software rasteriser, which is also why the layers'
//   cells (one kind) never pay for more than one.
// * Every draw becomes quads: a 4-vertex strip is one quad, any other
//   triangle a quad whose last two vertices are the same (its second
//   triangle has no area). One static index buffer serves every batch.
//   A sprite that continues the quad before it, pixel for texel, widens
//   or lengthens that quad instead (the layers' cells, row by row): a
//   software rasteriser's cost on the main thread goes by triangles.
// * Vertices go straight into one vertex buffer of two halves, persistently
//   mapped where GL offers it: a frame writes one half while the frame
//   before may still be drawn from the other. Present ends a frame with a
//   fence and waits for the frame before it, so at most one frame is queued
//   behind the one being built.
#include <GL/glcorearb.h>
#include <pthread.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/frame_pacer.h"
#include "platform/gfx_context.h"
#include "platform/gfx_device.h"
#include "platform/platform_clock.h"
#include "platform/platform_window.h"

// The switch has no default, so compilers can warn when a new format is left out. A new format
// also needs an entry in GlFormatOf.
int GfxBytesPerTexel(GfxFormat format) {
  switch (format) {
    case GfxFormat::A8R8G8B8:
    case GfxFormat::X8R8G8B8:
      return 4;
    case GfxFormat::R5G6B5:
    case GfxFormat::A1R5G5B5:
    case GfxFormat::A4R4G4B4:
      return 2;
  }
  return 0;
}

namespace {

// The GL entry points the device uses, loaded from the context.
#define ADV_GL_FUNCTIONS(X)                                         \
  X(PFNGLGETSTRINGPROC, glGetString)                                \
  X(PFNGLGETINTEGERVPROC, glGetIntegerv)                            \
  X(PFNGLGETERRORPROC, glGetError)                                  \
  X(PFNGLVIEWPORTPROC, glViewport)                                  \
  X(PFNGLENABLEPROC, glEnable)                                      \
  X(PFNGLDISABLEPROC, glDisable)                                    \
  X(PFNGLBLENDFUNCPROC, glBlendFunc)                                \
  X(PFNGLBLENDEQUATIONPROC, glBlendEquation)                        \
  X(PFNGLDEPTHFUNCPROC, glDepthFunc)                                \
  X(PFNGLDEPTHMASKPROC, glDepthMask)                                \
  X(PFNGLCULLFACEPROC, glCullFace)                                  \
  X(PFNGLFRONTFACEPROC, glFrontFace)                                \
  X(PFNGLCLEARCOLORPROC, glClearColor)                              \
  X(PFNGLCLEARDEPTHPROC, glClearDepth)                              \
  X(PFNGLCLEARPROC, glClear)                                        \
  X(PFNGLCOLORMASKPROC, glColorMask)                                \
  X(PFNGLGENTEXTURESPROC, glGenTextures)                            \
  X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                      \
  X(PFNGLBINDTEXTUREPROC, glBindTexture)                            \
  X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                        \
  X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                              \
  X(PFNGLTEXSUBIMAGE2DPROC, glTexSubImage2D)                        \
  X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                        \
  X(PFNGLPIXELSTOREIPROC, glPixelStorei)                            \
  X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                    \
  X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)              \
  X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                    \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer)    \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)      \
  X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)                  \
  X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)            \
  X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)                  \
  X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)            \
  X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer)                    \
  X(PFNGLREADPIXELSPROC, glReadPixels)                              \
  X(PFNGLREADBUFFERPROC, glReadBuffer)                              \
  X(PFNGLDRAWBUFFERPROC, glDrawBuffer)                              \
  X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                    \
  X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)              \
  X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                    \
  X(PFNGLGENBUFFERSPROC, glGenBuffers)                              \
  X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                        \
  X(PFNGLBINDBUFFERPROC, glBindBuffer)                              \
  X(PFNGLBUFFERDATAPROC, glBufferData)                              \
  X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)            \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)    \
  X(PFNGLCREATESHADERPROC, glCreateShader)                          \
  X(PFNGLSHADERSOURCEPROC, glShaderSource)                          \
  X(PFNGLCOMPILESHADERPROC, glCompileShader)                        \
  X(PFNGLGETSHADERIVPROC, glGetShaderiv)                            \
  X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                  \
  X(PFNGLDELETESHADERPROC, glDeleteShader)                          \
  X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                        \
  X(PFNGLATTACHSHADERPROC, glAttachShader)                          \
  X(PFNGLBINDATTRIBLOCATIONPROC, glBindAttribLocation)              \
  X(PFNGLBINDFRAGDATALOCATIONPROC, glBindFragDataLocation)          \
  X(PFNGLLINKPROGRAMPROC, glLinkProgram)                            \
  X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                          \
  X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                \
  X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                        \
  X(PFNGLUSEPROGRAMPROC, glUseProgram)                              \
  X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)              \
  X(PFNGLUNIFORM1IPROC, glUniform1i)                                \
  X(PFNGLUNIFORM1FPROC, glUniform1f)                                \
  X(PFNGLFLUSHPROC, glFlush)                                        \
  X(PFNGLFINISHPROC, glFinish)                                      \
  X(PFNGLGETSTRINGIPROC, glGetStringi)                              \
  X(PFNGLTEXIMAGE3DPROC, glTexImage3D)                              \
  X(PFNGLTEXSUBIMAGE3DPROC, glTexSubImage3D)                        \
  X(PFNGLBUFFERSUBDATAPROC, glBufferSubData)                        \
  X(PFNGLVERTEXATTRIBIPOINTERPROC, glVertexAttribIPointer)          \
  X(PFNGLDRAWELEMENTSBASEVERTEXPROC, glDrawElementsBaseVertex)      \
  X(PFNGLFENCESYNCPROC, glFenceSync)                                \
  X(PFNGLCLIENTWAITSYNCPROC, glClientWaitSync)                      \
  X(PFNGLDELETESYNCPROC, glDeleteSync)                              \
  X(PFNGLMAPBUFFERRANGEPROC, glMapBufferRange)

// Entry points used where the context offers them (GL 4.4 or the
// extension), with a plain 3.3 way otherwise.
#define ADV_GL_OPTIONAL_FUNCTIONS(X)                                \
  X(PFNGLBUFFERSTORAGEPROC, glBufferStorage)

struct GlApi {
#define ADV_GL_MEMBER(type, name) type name = nullptr;
  ADV_GL_FUNCTIONS(ADV_GL_MEMBER)
  ADV_GL_OPTIONAL_FUNCTIONS(ADV_GL_MEMBER)
#undef ADV_GL_MEMBER

  bool Load(IGfxContext* context, std::string* missing) {
// Loading stops at the first name that cannot be found and leaves the later pointers null. No GL
// call may be made through this table unless Load returned true.
#define ADV_GL_LOAD(type, name)                                             \
  name = reinterpret_cast<type>(context->GetProcAddress(#name));           \
  if (!name) {                                                             \
    *missing = #name;                                                      \
    return false;                                                          \
  }
    ADV_GL_FUNCTIONS(ADV_GL_LOAD)
#undef ADV_GL_LOAD
    return true;
  }

  // The optional entry points of the extensions the context has; the
  // others stay null.
  void LoadOptional(IGfxContext* context) {
    GLint major = 0, minor = 0, count = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    const bool gl44 = major > 4 || (major == 4 && minor >= 4);
    auto has = [&](const char* extension) {
      if (gl44) return true;
      for (GLint i = 0; i < count; ++i) {
        const char* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (name && std::strcmp(name, extension) == 0) return true;
      }
      return false;
    };
    if (has("GL_ARB_buffer_storage"))
      glBufferStorage = reinterpret_cast<PFNGLBUFFERSTORAGEPROC>(context->GetProcAddress("glBufferStorage"));
  }
};

// The units a batch can sample from, and the texture field of a vertex:
// unit << kUnitShift | layer, or kNoTexture.
constexpr int kMaxBatchUnits = 4;
constexpr uint32_t kUnitShift = 12;
constexpr uint32_t kLayerMask = (1u << kUnitShift) - 1;
constexpr uint32_t kNoTexture = 0xFFFFu;

const char kVertexShader[] = R"(#version 330 core
layout(location = 0) in vec4 aPosition;  // x, y, z, rhw
layout(location = 1) in vec4 aDiffuse;
layout(location = 2) in vec2 aTexCoord;
layout(location = 3) in uint aTexture;   // unit << 12 | layer, 0xFFFF none
out vec4 vDiffuse;
out vec2 vTexCoord;
flat out uint vTexture;
void main() {
  // Pixel centres lie on whole coordinates here and on half ones in GL;
  // the 1/256 shift up and left settles centres that lie exactly on an
  // edge by the top-left rule, whatever the rasteriser's own tie rule.
  vec2 p = aPosition.xy + vec2(0.5 - 1.0 / 256.0);
  vec2 ndc = p * vec2(2.0 / 800.0, 2.0 / 600.0) - 1.0;
  float w = aPosition.w > 0.0 ? 1.0 / aPosition.w : 1.0;
  gl_Position = vec4(ndc * w, (aPosition.z * 2.0 - 1.0) * w, w);
  vDiffuse = aDiffuse;
  vTexCoord = aTexCoord;
  vTexture = aTexture;
}
)";

// The fragment shader's first part; the texel fetch of the draw units
// (FetchSource) and the main function follow it.
const char kFragmentShaderHead[] = R"(#version 330 core
in vec4 vDiffuse;
in vec2 vTexCoord;
flat in uint vTexture;
out vec4 fragColor;
uniform int uColorOp;
uniform int uAlphaOp;
uniform int uAlphaTest;  // 0 off, else the comparison 1..8
uniform float uAlphaRef;
vec4 StageOp(int op, vec4 tex, vec4 dif) {
  if (op == 2) return tex;        // select argument 1
  if (op == 4) return tex * dif;  // modulate
  return dif;                     // select argument 2, disabled
}
bool Passes(int func, float a, float ref) {
  if (func == 1) return false;
  if (func == 2) return a < ref;
  if (func == 3) return a == ref;
  if (func == 4) return a <= ref;
  if (func == 5) return a > ref;
  if (func == 6) return a != ref;
  if (func == 7) return a >= ref;
  return true;
}
)";

const char kFragmentShaderMain[] = R"(
void main() {
  vec4 tex = vec4(1.0);
  if (vTexture != 0xFFFFu) tex = Fetch(vTexture >> 12, vec3(vTexCoord, float(vTexture & 0xFFFu)));
  vec4 color;
  color.rgb = StageOp(uColorOp, tex, vDiffuse).rgb;
  color.a = StageOp(uAlphaOp, tex, vDiffuse).a;
  if (uAlphaTest != 0) {
    float a = floor(color.a * 255.0 + 0.5);
    if (!Passes(uAlphaTest, a, uAlphaRef)) discard;
  }
  fragColor = color;
}
)";

// The samplers of the units and Fetch(unit, coordinate), which picks the
// unit's sampler by halving the range of units (sampler arrays take only
// constant indices here).
std::string FetchSource(int units) {
  std::string out = "uniform sampler2DArray uUnits[" + std::to_string(units) + "];\n";
  std::function<std::string(int, int, const std::string&)> pick = [&](int first, int count,
                                                                     const std::string& indent) {
    if (count == 1) return indent + "return textureLod(uUnits[" + std::to_string(first) + "], c, 0.0);\n";
    const int half = count / 2;
    return indent + "if (unit < " + std::to_string(first + half) + "u) {\n" + pick(first, half, indent + "  ") +
           indent + "} else {\n" + pick(first + half, count - half, indent + "  ") + indent + "}\n";
  };
  out += "vec4 Fetch(uint unit, vec3 c) {\n" + pick(0, units, "  ") + "}\n";
  return out;
}

// The source flag matters in two cases. The saturate factor is used for the source alone and
// becomes ONE as a destination, and an unknown value falls back to the default of its side, ONE or
// ZERO. ApplyState handles the two "both" values of the source before calling this.
GLenum GlBlendFactor(uint32_t blend, bool source) {
  switch (blend) {
    case kBlendZero: return GL_ZERO;
    case kBlendOne: return GL_ONE;
    case kBlendSrcColor: return GL_SRC_COLOR;
    case kBlendInvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case kBlendSrcAlpha: return GL_SRC_ALPHA;
    case kBlendInvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case kBlendDestAlpha: return GL_DST_ALPHA;
    case kBlendInvDestAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case kBlendDestColor: return GL_DST_COLOR;
    case kBlendInvDestColor: return GL_ONE_MINUS_DST_COLOR;
    case kBlendSrcAlphaSat: return source ? GL_SRC_ALPHA_SATURATE : GL_ONE;
    default: return source ? GL_ONE : GL_ZERO;
  }
}

// An unknown op adds. With GL_MIN and GL_MAX, GL ignores the blend factors.
GLenum GlBlendOp(uint32_t op) {
  switch (op) {
    case kBlendOpSubtract: return GL_FUNC_SUBTRACT;
    case kBlendOpRevSubtract: return GL_FUNC_REVERSE_SUBTRACT;
    case kBlendOpMin: return GL_MIN;
    case kBlendOpMax: return GL_MAX;
    default: return GL_FUNC_ADD;
  }
}

// The default covers kCmpAlways as well as values outside the enum.
GLenum GlCompare(uint32_t cmp) {
  switch (cmp) {
    case kCmpNever: return GL_NEVER;
    case kCmpLess: return GL_LESS;
    case kCmpEqual: return GL_EQUAL;
    case kCmpLessEqual: return GL_LEQUAL;
    case kCmpGreater: return GL_GREATER;
    case kCmpNotEqual: return GL_NOTEQUAL;
    case kCmpGreaterEqual: return GL_GEQUAL;
    default: return GL_ALWAYS;
  }
}

// How a format is stored and how its uploads are read. alpha_is_one makes CreateTexture override
// the alpha channel, which X8R8G8B8 needs because its fourth byte is stored but has no meaning.
struct GlFormat {
  GLint internal_format;
  GLenum format;
  GLenum type;
  bool alpha_is_one;
};

// The packed types describe whole 16-bit words. The _REV types with GL_BGRA put blue in the lowest
// bits and alpha in the highest, so 0xFF00 in A4R4G4B4 is opaque red and 0x8000 in A1R5G5B5 is
// opaque black. For a value outside the enum the result is false and out is not written.
bool GlFormatOf(GfxFormat format, GlFormat* out) {
  switch (format) {
    case GfxFormat::A8R8G8B8: *out = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, false}; return true;
    case GfxFormat::X8R8G8B8: *out = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, true}; return true;
    case GfxFormat::R5G6B5: *out = {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, true}; return true;
    case GfxFormat::A1R5G5B5: *out = {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, false}; return true;
    case GfxFormat::A4R4G4B4: *out = {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, false}; return true;
  }
  return false;
}

// Render-state defaults, also restored by Reset.
constexpr uint32_t kDefaultStates[static_cast<size_t>(GfxState::Count)] = {
    1,                 // ZEnable
    1,                 // ZWriteEnable
    kCmpLessEqual,     // ZFunc
    0,                 // AlphaBlendEnable
    kBlendOne,         // SrcBlend
    kBlendZero,        // DestBlend
    kBlendOpAdd,       // BlendOp
    0,                 // AlphaTestEnable
    0,                 // AlphaRef
    kCmpAlways,        // AlphaFunc
    kCullCCW,          // CullMode
    1,                 // Lighting
    0,                 // FogEnable
    0,                 // SpecularEnable
};

// Which states change what is drawn (and so must end a batch).
bool StateAffectsDrawing(GfxState state) {
  // These three values are stored for GetRenderState but never reach GL, so changing them need not
  // split a batch.
  return state != GfxState::Lighting && state != GfxState::FogEnable &&
         state != GfxState::SpecularEnable;
}

// A sprite quad in strip order (top-left, top-right, bottom-left,
// bottom-right) that is an axis-aligned rectangle with axis-aligned texels
// and one colour and depth on every corner.
bool IsPlainRect(const GfxVertex q[4]) {
  for (int i = 1; i < 4; ++i) {
    if (q[i].z != q[0].z || q[i].rhw != q[0].rhw || q[i].diffuse != q[0].diffuse) return false;
  }
  return q[0].y == q[1].y && q[2].y == q[3].y && q[0].x == q[2].x && q[1].x == q[3].x && q[0].v == q[1].v &&
         q[2].v == q[3].v && q[0].u == q[2].u && q[1].u == q[3].u && q[0].x < q[1].x && q[0].y < q[2].y;
}

// Whether a texel range maps onto a pixel range one for one, with the
// range's ends on pixel edges (whole pixels minus a half) and texel edges:
// every pixel centre then samples the middle of one texel, however the
// quad around it is cut.
bool PixelForTexel(float p0, float p1, float t0, float t1, int texels) {
  const float n = static_cast<float>(texels);
  const float a = t0 * n, b = t1 * n;
  return (b - a) == (p1 - p0) && a == std::floor(a) && p0 + 0.5f == std::floor(p0 + 0.5f);
}

class CGlDevice;
class CGlTexture;

// What a texture keeps of its device, so that it can outlive it.
struct GlDeviceLink {
  // The device and its textures share this object. Shutdown clears the pointer, and the textures
  // test it before they call the device.
  CGlDevice* device = nullptr;  // null once the device is gone
};

// One texture array holding textures of one format and size, a layer each.
struct GlTextureChunk {
  GLuint name = 0;
  GfxFormat format = GfxFormat::A8R8G8B8;
  int width = 0;
  int height = 0;
  std::vector<CGlTexture*> layers;  // null: a free layer
  int used = 0;                     // layers taken
  uint64_t batch_serial = 0;        // the last batch that sampled from it
  int batch_unit = 0;               // its unit in that batch
};

// A program drawing batches that sample from a given number of units.
struct GlProgram {
  GLuint name = 0;
  GLint color_op = -1, alpha_op = -1, alpha_test = -1, alpha_ref = -1;
};

class CGlTexture : public CGfxTexture {
 public:
  CGlTexture(std::shared_ptr<GlDeviceLink> link, GlTextureChunk* chunk, int layer, int width, int height,
             GfxFormat format)
      : CGfxTexture(width, height, format), link_(std::move(link)), chunk_(chunk), layer_(layer) {}
  ~CGlTexture() override { Release(); }

  bool Upload(const void* pixels) override { return UploadRect(pixels, 0, 0, Width(), Height(), 0); }
  bool UploadRect(const void* pixels, int x, int y, int w, int h, int src_pitch) override;
  void Release() override;
  bool IsReleased() const override { return chunk_ == nullptr; }

  GlTextureChunk* Chunk() const { return chunk_; }
  int Layer() const { return layer_; }
  const CGlDevice* Device() const { return link_ ? link_->device : nullptr; }
  // The serial of the last batch that drew with this texture.
  uint64_t batch_serial = 0;
  // Its layer still holds what an earlier texture left there: it is
  // cleared before its first draw or partial upload (a whole upload needs
  // no clearing).
  bool needs_zero = true;
  // The device is going: its context deletes the arrays.
  void Orphan() {
    chunk_ = nullptr;
    link_.reset();
  }

 private:
  std::shared_ptr<GlDeviceLink> link_;
  GlTextureChunk* chunk_;
  int layer_;
};

class CGlDevice : public CGfxDevice {
 public:
  CGlDevice(std::unique_ptr<IGfxContext> context, IClock* clock)
      : context_(std::move(context)),
        link_(std::make_shared<GlDeviceLink>()),
        pacer_(clock, context_ && context_->HasWindow() && context_->HasSwapInterval()) {
    link_->device = this;
  }
  ~CGlDevice() override { Shutdown(); }

  bool Init(std::string* error);

  // --- CGfxDevice ---
  GfxCoopLevel TestCooperativeLevel() override { return coop_; }
  bool Reset() override;
  bool Clear(bool color, uint32_t argb, bool depth, float z) override;
  bool BeginScene() override;
  bool EndScene() override;
  bool Present() override;
  void SetRenderState(GfxState state, uint32_t value) override;
  uint32_t GetRenderState(GfxState state) const override;
  void SetTextureStageState(GfxStageState state, uint32_t op) override;
  uint32_t GetTextureStageState(GfxStageState state) const override;
  void SetTexture(const std::shared_ptr<CGfxTexture>& texture) override;
  CGfxTexture* GetTexture() const override { return bound_.get(); }
  bool DrawPrimitiveUP(GfxPrimitive type, uint32_t primitive_count, const GfxVertex* vertices) override;
  std::shared_ptr<CGfxTexture> CreateTexture(int width, int height, GfxFormat format,
                                             GfxTextureError* error) override;
  int MaxTextureSize() const override { return max_texture_size_; }
  bool ReadBackBuffer(std::vector<uint32_t>* pixels) override;
  // After Shutdown the context is gone, and the answer is then true.
  bool IsOffscreen() const override { return !context_ || !context_->HasWindow(); }
  std::string Description() const override { return description_; }
  void Shutdown() override;
  void InjectCooperativeLevel(GfxCoopLevel level) override { coop_ = level; }
  void InjectResetFailures(int count) override { reset_failures_ = count; }
  Stats GetStats() const override { return stats_; }

  // --- for the textures ---
  // False on any thread but the one that made the device: GL calls there
  // would take the context away from the main thread.
  bool OnOwnerThread() const { return pthread_equal(pthread_self(), owner_thread_) != 0; }
  bool Usable() { return alive_ && OnOwnerThread() && EnsureCurrent(); }
  // Ends the batch when it draws with the texture about to change.
  void FlushIfDrawing(const CGlTexture* texture) {
    if (texture->batch_serial == batch_serial_ && batch_end_ > batch_first_) Flush();
  }
  // Binds a chunk for an upload, on a unit no draw samples from.
  void BindForUpload(const GlTextureChunk* chunk) {
    SetActiveUnit(kUploadUnit);
    gl_.glBindTexture(GL_TEXTURE_2D_ARRAY, chunk->name);
  }
  // Clears the layer of a texture that needs it; false when GL failed.
  bool ZeroIfNeeded(CGlTexture* texture);
  // The texture gives its layer back; an empty chunk goes.
  void FreeLayer(CGlTexture* texture);
  void Forget(CGlTexture* texture) { textures_.erase(texture); }
  GlApi& Gl() { return gl_; }

 private:
  // Vertices in one half of the vertex buffer (1 MB): the most one frame
  // writes before it must wait for its own earlier batches, and the most
  // one batch draws. A story frame takes a few thousand.
  static constexpr uint32_t kHalfVertices = 32768;
  static constexpr uint32_t kMaxQuads = kHalfVertices / 4;
  // A chunk holds at most 8 layers and 4 MB: the memory of its free
  // layers is taken all the same, and a batch draws from one chunk of each
  // kind.
  static constexpr size_t kChunkBytes = size_t{4} << 20;
  static constexpr int kMaxChunkLayers = 8;
  // A layer is cleared in bands of rows from a buffer of zeros of at most
  // this size (or one row), which the device keeps: a buffer as large as
  // the largest layer ever cleared (the movie's, 4 MB) would stay for the
  // device's life.
  static constexpr size_t kZeroBandBytes = size_t{256} << 10;

  bool EnsureCurrent() { return context_->IsCurrent() || context_->MakeCurrent(); }
  void Flush();
  void ApplyState();
  void ApplyUniforms();
  void ResetStates();
  bool BuildProgram(int units, GlProgram* program, std::string* error);
  bool MakeVertexBuffer();
  void SetActiveUnit(int unit) {
    if (active_unit_ == unit) return;
    gl_.glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    active_unit_ = unit;
  }
  // The texture field of the vertices of the bound texture; ends the
  // batch when it needs a unit more than a batch has.
  uint32_t TextureField();
  // Makes room for `quads` more quads in this half (at most kMaxQuads);
  // may end the batch.
  void MakeRoom(uint32_t quads);
  // The next `quads` quads of the batch, to be written (after MakeRoom).
  GfxVertex* Take(uint32_t quads) {
    GfxVertex* out = (mapped_ ? mapped_ : staging_.data()) + half_ * kHalfVertices + batch_end_;
    batch_end_ += 4 * quads;
    return out;
  }
  // Waits until GL has drawn everything sent so far.
  void WaitForGl();
  // Joins the sprite quad q to the batch's last quad when it continues it
  // (see JoinedQuad); true when it did.
  bool JoinLastQuad(const GfxVertex q[4], uint32_t field);
  GlTextureChunk* ChunkWithRoom(int width, int height, GfxFormat format, GfxTextureError* error);

  std::unique_ptr<IGfxContext> context_;
  std::shared_ptr<GlDeviceLink> link_;
  // Set at construction, so the device has to be created on the thread that will use it.
  pthread_t owner_thread_ = pthread_self();
  GlApi gl_;
  // True from the end of Init until Shutdown. While it is false, no GL object of the device may be
  // used.
  bool alive_ = false;
  std::string description_;
  int max_texture_size_ = 0;

  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0, fbo_ = 0, color_rb_ = 0, depth_rb_ = 0;
  // programs_[n] samples n units (programs_[0] is unused).
  GlProgram programs_[kMaxBatchUnits + 1];
  int program_units_ = 0;  // the program in use

  uint32_t states_[static_cast<size_t>(GfxState::Count)] = {};
  uint32_t color_op_ = kTopModulate;
  uint32_t alpha_op_ = kTopSelectArg1;
  std::shared_ptr<CGfxTexture> bound_;
  bool state_dirty_ = true;

  // The chunks the batch samples from, by unit, and what GL has bound on
  // each unit. Uploads bind on the unit after them.
  static constexpr int kUploadUnit = kMaxBatchUnits;
  int active_unit_ = -1;
  GlTextureChunk* batch_chunks_[kMaxBatchUnits] = {};
  int batch_units_ = 0;
  const GlTextureChunk* unit_bound_[kMaxBatchUnits] = {};
  std::vector<std::unique_ptr<GlTextureChunk>> chunks_;
  std::vector<uint8_t> zeros_;  // texels of 0 that layers are cleared from, a band of rows at a time

  // The vertex buffer: two halves of kHalfVertices. The batch is
  // [batch_first_, batch_end_) of the current half; mapped_ is the
  // persistent mapping, or null when the vertices are staged in staging_
  // and copied at each flush.
  GfxVertex* mapped_ = nullptr;
  std::vector<GfxVertex> staging_;
  int half_ = 0;
  uint32_t batch_first_ = 0;
  uint32_t batch_end_ = 0;
  uint64_t batch_serial_ = 1;
  GLsync half_fences_[2] = {nullptr, nullptr};
  // The batch's last quad as written, while it may take a neighbour: it
  // ends at batch_end_ (a later write, a flush or a new half ends that).
  GfxVertex last_quad_[4] = {};
  uint32_t last_quad_end_ = 0;
  bool last_quad_open_ = false;
  // Whether each of its pixels shows one texel (see PixelForTexel); a
  // quad joined to it keeps that.
  bool last_quad_texel_a_pixel_ = false;

  GfxCoopLevel coop_ = GfxCoopLevel::kOk;
  int reset_failures_ = 0;
  bool in_scene_ = false;
  Stats stats_;
  CFramePacer pacer_;
  // Unowned pointers to the live textures, so that Shutdown can orphan them. Release must take a
  // texture out through Forget before the object dies, or Shutdown would touch freed memory.
  std::unordered_set<CGlTexture*> textures_;
};

bool CGlTexture::UploadRect(const void* pixels, int x, int y, int w, int h, int src_pitch) {
  if (!chunk_ || !link_ || !link_->device || !pixels) return false;
  if (w <= 0 || h <= 0 || x < 0 || y < 0 || x > Width() - w || y > Height() - h) return false;
  CGlDevice* device = link_->device;
  if (!device->Usable()) return false;
  const int bpp = BytesPerTexel();
  const int row_bytes = w * bpp;
  if (src_pitch == 0) src_pitch = row_bytes;
  if (src_pitch < row_bytes) return false;
  GlFormat f{};
  if (!GlFormatOf(Format(), &f)) return false;
  device->FlushIfDrawing(this);
  // A whole upload replaces what the layer held; a part of one keeps the
  // rest, which must read as 0.
  if (x != 0 || y != 0 || w != Width() || h != Height()) device->ZeroIfNeeded(this);
  needs_zero = false;
  GlApi& gl = device->Gl();
  device->BindForUpload(chunk_);
  gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  std::vector<uint8_t> packed;
  const void* source = pixels;
  if (src_pitch % bpp == 0) {
    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, src_pitch / bpp);
  } else {
    packed.resize(static_cast<size_t>(row_bytes) * h);
    for (int row = 0; row < h; ++row) {
      memcpy(&packed[static_cast<size_t>(row) * row_bytes],
             static_cast<const uint8_t*>(pixels) + static_cast<size_t>(row) * src_pitch, row_bytes);
    }
    source = packed.data();
    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  }
  gl.glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, x, y, layer_, w, h, 1, f.format, f.type, source);
  gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  return true;
}

void CGlTexture::Release() {
  if (!chunk_) return;
  if (link_ && link_->device) {
    CGlDevice* device = link_->device;
    if (device->Usable()) device->FlushIfDrawing(this);
    device->FreeLayer(this);
    device->Forget(this);
  }
  chunk_ = nullptr;
  link_.reset();
}

void CGlDevice::FreeLayer(CGlTexture* texture) {
  GlTextureChunk* chunk = texture->Chunk();
  if (!chunk || chunk->layers[texture->Layer()] != texture) return;
  chunk->layers[texture->Layer()] = nullptr;
  if (--chunk->used > 0) return;
  for (const GlTextureChunk*& bound : unit_bound_) {
    if (bound == chunk) bound = nullptr;
  }
  // Without the context the name is left to the context's end.
  if (Usable()) gl_.glDeleteTextures(1, &chunk->name);
  for (auto it = chunks_.begin(); it != chunks_.end(); ++it) {
    if (it->get() == chunk) {
      chunks_.erase(it);
      break;
    }
  }
}

bool CGlDevice::BuildProgram(int units, GlProgram* program, std::string* error) {
  auto compile = [&](GLenum kind, const std::string& text, GLuint* out) {
    GLuint shader = gl_.glCreateShader(kind);
    const char* source = text.c_str();
    gl_.glShaderSource(shader, 1, &source, nullptr);
    gl_.glCompileShader(shader);
    GLint ok = 0;
    gl_.glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char log[1024] = {};
      gl_.glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
      *error = std::string("shader compile failed: ") + log;
      gl_.glDeleteShader(shader);
      return false;
    }
    *out = shader;
    return true;
  };
  GLuint vs = 0, fs = 0;
  if (!compile(GL_VERTEX_SHADER, kVertexShader, &vs)) return false;
  const std::string fragment = kFragmentShaderHead + FetchSource(units) + kFragmentShaderMain;
  if (!compile(GL_FRAGMENT_SHADER, fragment, &fs)) {
    gl_.glDeleteShader(vs);
    return false;
  }
  const GLuint name = gl_.glCreateProgram();
  program->name = name;
  gl_.glAttachShader(name, vs);
  gl_.glAttachShader(name, fs);
  gl_.glBindFragDataLocation(name, 0, "fragColor");
  gl_.glLinkProgram(name);
  gl_.glDeleteShader(vs);
  gl_.glDeleteShader(fs);
  GLint ok = 0;
  gl_.glGetProgramiv(name, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    gl_.glGetProgramInfoLog(name, sizeof(log) - 1, nullptr, log);
    *error = std::string("shader link failed: ") + log;
    return false;
  }
  gl_.glUseProgram(name);
  for (int unit = 0; unit < units; ++unit) {
    const std::string sampler = "uUnits[" + std::to_string(unit) + "]";
    gl_.glUniform1i(gl_.glGetUniformLocation(name, sampler.c_str()), unit);
  }
  program->color_op = gl_.glGetUniformLocation(name, "uColorOp");
  program->alpha_op = gl_.glGetUniformLocation(name, "uAlphaOp");
  program->alpha_test = gl_.glGetUniformLocation(name, "uAlphaTest");
  program->alpha_ref = gl_.glGetUniformLocation(name, "uAlphaRef");
  program_units_ = units;
  return true;
}

bool CGlDevice::MakeVertexBuffer() {
  // The vertex layout: the 32-byte vertex as the engine fills it, its
  // unused specular word carrying the texture field.
  gl_.glGenVertexArrays(1, &vao_);
  gl_.glBindVertexArray(vao_);
  gl_.glGenBuffers(1, &vbo_);
  gl_.glGenBuffers(1, &ibo_);
  gl_.glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  gl_.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const GLsizeiptr bytes = static_cast<GLsizeiptr>(2 * kHalfVertices * sizeof(GfxVertex));
  if (gl_.glBufferStorage) {
    const GLbitfield flags = GL_MAP_WRITE_BIT | GL_MAP_PERSISTENT_BIT | GL_MAP_COHERENT_BIT;
    gl_.glBufferStorage(GL_ARRAY_BUFFER, bytes, nullptr, flags);
    mapped_ = static_cast<GfxVertex*>(gl_.glMapBufferRange(GL_ARRAY_BUFFER, 0, bytes, flags));
  }
  if (!mapped_) {
    if (!gl_.glBufferStorage) gl_.glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    staging_.resize(2 * kHalfVertices);
  }
  gl_.glEnableVertexAttribArray(0);
  gl_.glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(GfxVertex), reinterpret_cast<void*>(0));
  gl_.glEnableVertexAttribArray(1);
  // GL_BGRA as the size reads the bytes B, G, R, A of 0xAARRGGBB as rgba.
  gl_.glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GfxVertex),
                            reinterpret_cast<void*>(offsetof(GfxVertex, diffuse)));
  gl_.glEnableVertexAttribArray(2);
  gl_.glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(GfxVertex),
                            reinterpret_cast<void*>(offsetof(GfxVertex, u)));
  gl_.glEnableVertexAttribArray(3);
  gl_.glVertexAttribIPointer(3, 1, GL_UNSIGNED_INT, sizeof(GfxVertex),
                             reinterpret_cast<void*>(offsetof(GfxVertex, specular)));

  // Quad q is the triangles (4q, 4q+1, 4q+2) and (4q+1, 4q+3, 4q+2): the
  // strip's order.
  std::vector<uint16_t> indices;
  indices.reserve(kMaxQuads * 6);
  for (uint32_t q = 0; q < kMaxQuads; ++q) {
    const auto b = static_cast<uint16_t>(4 * q);
    for (uint16_t i : {0, 1, 2, 1, 3, 2}) indices.push_back(static_cast<uint16_t>(b + i));
  }
  gl_.glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                   indices.data(), GL_STATIC_DRAW);
  return true;
}

bool CGlDevice::Init(std::string* error) {
  if (!context_->MakeCurrent()) {
    *error = "cannot make the GL context current";
    return false;
  }
  std::string missing;
  if (!gl_.Load(context_.get(), &missing)) {
    *error = "GL function missing: " + missing;
    return false;
  }
  gl_.LoadOptional(context_.get());
  const char* renderer = reinterpret_cast<const char*>(gl_.glGetString(GL_RENDERER));
  const char* version = reinterpret_cast<const char*>(gl_.glGetString(GL_VERSION));
  description_ = context_->Name() + ", " + (renderer ? renderer : "?") + ", OpenGL " + (version ? version : "?");
  GLint max_size = 0;
  gl_.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size);
  max_texture_size_ = max_size;
  for (int units = kMaxBatchUnits; units >= 1; --units) {
    if (!BuildProgram(units, &programs_[units], error)) return false;
  }

  // The back buffer.
  gl_.glGenRenderbuffers(1, &color_rb_);
  gl_.glBindRenderbuffer(GL_RENDERBUFFER, color_rb_);
  gl_.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, kScreenWidth, kScreenHeight);
  gl_.glGenRenderbuffers(1, &depth_rb_);
  gl_.glBindRenderbuffer(GL_RENDERBUFFER, depth_rb_);
  gl_.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, kScreenWidth, kScreenHeight);
  gl_.glGenFramebuffers(1, &fbo_);
  gl_.glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  gl_.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_rb_);
  gl_.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_rb_);
  if (gl_.glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    *error = "the 800x600 render target is incomplete";
    return false;
  }
  gl_.glDrawBuffer(GL_COLOR_ATTACHMENT0);
  gl_.glReadBuffer(GL_COLOR_ATTACHMENT0);
  gl_.glViewport(0, 0, kScreenWidth, kScreenHeight);

  if (!MakeVertexBuffer()) {
    *error = "the vertex buffer cannot be made";
    return false;
  }
  SetActiveUnit(kUploadUnit);

  ResetStates();
  alive_ = true;
  // Start from a cleared screen.
  Clear(true, 0xFF000000u, true, 1.0f);
  if (gl_.glGetError() != GL_NO_ERROR) {
    *error = "GL reported an error while setting up the device";
    alive_ = false;
    return false;
  }
  return true;
}

// Changes just the CPU copies; GL gets them at the next Flush through state_dirty_. The caller
// must have emptied the batch, or queued draws would go out with the defaults.
void CGlDevice::ResetStates() {
  for (size_t i = 0; i < static_cast<size_t>(GfxState::Count); ++i) states_[i] = kDefaultStates[i];
  color_op_ = kTopModulate;
  alpha_op_ = kTopSelectArg1;
  bound_.reset();
  state_dirty_ = true;
}

void CGlDevice::ApplyState() {
  auto st = [this](GfxState s) { return states_[static_cast<size_t>(s)]; };
  if (st(GfxState::AlphaBlendEnable)) {
    gl_.glEnable(GL_BLEND);
  } else {
    gl_.glDisable(GL_BLEND);
  }
  uint32_t src = st(GfxState::SrcBlend);
  uint32_t dst = st(GfxState::DestBlend);
  if (src == kBlendBothSrcAlpha) {
    gl_.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  } else if (src == kBlendBothInvSrcAlpha) {
    gl_.glBlendFunc(GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA);
  } else {
    gl_.glBlendFunc(GlBlendFactor(src, true), GlBlendFactor(dst, false));
  }
  gl_.glBlendEquation(GlBlendOp(st(GfxState::BlendOp)));
  if (st(GfxState::ZEnable)) {
    gl_.glEnable(GL_DEPTH_TEST);
    gl_.glDepthFunc(GlCompare(st(GfxState::ZFunc)));
    gl_.glDepthMask(st(GfxState::ZWriteEnable) ? GL_TRUE : GL_FALSE);
  } else {
    gl_.glDisable(GL_DEPTH_TEST);
    gl_.glDepthMask(GL_FALSE);
  }
  // Row 0 of the target is the top of the screen, so a triangle that runs
  // clockwise on the screen is counter-clockwise in GL's terms.
  switch (st(GfxState::CullMode)) {
    case kCullCW:
      gl_.glEnable(GL_CULL_FACE);
      gl_.glFrontFace(GL_CCW);
      gl_.glCullFace(GL_FRONT);
      break;
    case kCullCCW:
      gl_.glEnable(GL_CULL_FACE);
      gl_.glFrontFace(GL_CCW);
      gl_.glCullFace(GL_BACK);
      break;
    default:
      gl_.glDisable(GL_CULL_FACE);
      break;
  }
  ApplyUniforms();
  state_dirty_ = false;
}

void CGlDevice::ApplyUniforms() {
  auto st = [this](GfxState s) { return states_[static_cast<size_t>(s)]; };
  const GlProgram& p = programs_[program_units_];
  gl_.glUniform1i(p.color_op, static_cast<GLint>(color_op_));
  gl_.glUniform1i(p.alpha_op, static_cast<GLint>(alpha_op_));
  gl_.glUniform1i(p.alpha_test, st(GfxState::AlphaTestEnable) ? static_cast<GLint>(st(GfxState::AlphaFunc)) : 0);
  gl_.glUniform1f(p.alpha_ref, static_cast<float>(st(GfxState::AlphaRef) & 0xFF));
}

void CGlDevice::Flush() {
  if (batch_end_ == batch_first_) return;
  const uint32_t first = batch_first_, count = batch_end_ - batch_first_;
  const int units = batch_units_;
  batch_first_ = batch_end_;
  batch_units_ = 0;
  ++batch_serial_;
  if (!Usable()) return;
  const GLint base = static_cast<GLint>(half_ * kHalfVertices + first);
  if (!mapped_) {
    gl_.glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(base * sizeof(GfxVertex)),
                        static_cast<GLsizeiptr>(count * sizeof(GfxVertex)), &staging_[base]);
  }
  // The program of as many units as the batch samples (an untextured
  // batch draws with the one in use).
  if (units > 0 && units != program_units_) {
    program_units_ = units;
    gl_.glUseProgram(programs_[units].name);
    if (!state_dirty_) ApplyUniforms();
  }
  if (state_dirty_) ApplyState();
  for (int unit = 0; unit < units; ++unit) {
    if (unit_bound_[unit] == batch_chunks_[unit]) continue;
    SetActiveUnit(unit);
    gl_.glBindTexture(GL_TEXTURE_2D_ARRAY, batch_chunks_[unit]->name);
    unit_bound_[unit] = batch_chunks_[unit];
  }
  gl_.glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(count / 4 * 6), GL_UNSIGNED_SHORT, nullptr, base);
  ++stats_.batches;
}

void CGlDevice::WaitForGl() {
  GLsync fence = gl_.glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  if (!fence) {
    gl_.glFinish();
    return;
  }
  gl_.glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
  gl_.glDeleteSync(fence);
}

void CGlDevice::MakeRoom(uint32_t quads) {
  if (batch_end_ + 4 * quads <= kHalfVertices) return;
  // This half is full: what it holds is drawn, and written anew once GL is
  // done with it.
  Flush();
  if (Usable()) WaitForGl();
  batch_first_ = batch_end_ = 0;
}

bool CGlDevice::JoinLastQuad(const GfxVertex q[4], uint32_t field) {
  if (!last_quad_open_ || last_quad_end_ != batch_end_ || batch_end_ == batch_first_) return false;
  GfxVertex* p = last_quad_;
  if (p[0].specular != field || p[0].diffuse != q[0].diffuse || p[0].z != q[0].z || p[0].rhw != q[0].rhw) return false;
  // The next cell of a row (left edge on the last one's right edge, the
  // same rows of pixels) or of a column.
  const bool row = q[0].x == p[1].x && q[0].y == p[0].y && q[2].y == p[2].y;
  const bool column = !row && q[0].y == p[2].y && q[0].x == p[0].x && q[1].x == p[1].x;
  if ((!row && !column) || !IsPlainRect(q)) return false;
  if (field != kNoTexture) {
    // Its texels go on from the last one's, one a pixel.
    const CGfxTexture& texture = *bound_;
    if (!last_quad_texel_a_pixel_) return false;
    if (row && !(q[0].v == p[0].v && q[2].v == p[2].v && q[0].u == p[1].u &&
                 PixelForTexel(q[0].x, q[1].x, q[0].u, q[1].u, texture.Width())))
      return false;
    if (column && !(q[0].u == p[0].u && q[1].u == p[1].u && q[0].v == p[2].v &&
                    PixelForTexel(q[0].y, q[2].y, q[0].v, q[2].v, texture.Height())))
      return false;
  }
  if (row) {
    p[1].x = p[3].x = q[1].x;
    p[1].u = p[3].u = q[1].u;
  } else {
    p[2].y = p[3].y = q[2].y;
    p[2].v = p[3].v = q[2].v;
  }
  GfxVertex* out = (mapped_ ? mapped_ : staging_.data()) + half_ * kHalfVertices + batch_end_ - 4;
  memcpy(out, p, 4 * sizeof(GfxVertex));
  return true;
}

uint32_t CGlDevice::TextureField() {
  auto* texture = static_cast<CGlTexture*>(bound_.get());
  if (!texture || texture->Device() != this) return kNoTexture;
  GlTextureChunk* chunk = texture->Chunk();
  if (texture->needs_zero) ZeroIfNeeded(texture);
  if (chunk->batch_serial != batch_serial_) {
    // The batch's next unit. Textures of one format and size go to one
    // chunk after another, so a batch holds one chunk of each kind: the
    // layers' cells, drawn over most of the screen, stay with the one
    // fetch each pixel of theirs pays for; the window with its glyphs
    // shares a batch. A batch that has all its units ends here too.
    bool full = batch_units_ == kMaxBatchUnits;
    for (int unit = 0; unit < batch_units_ && !full; ++unit) {
      const GlTextureChunk& other = *batch_chunks_[unit];
      full = other.format == chunk->format && other.width == chunk->width && other.height == chunk->height;
    }
    if (full) Flush();
    chunk->batch_serial = batch_serial_;
    chunk->batch_unit = batch_units_;
    batch_chunks_[batch_units_++] = chunk;
  }
  texture->batch_serial = batch_serial_;
  return static_cast<uint32_t>(chunk->batch_unit) << kUnitShift | static_cast<uint32_t>(texture->Layer());
}

void CGlDevice::SetRenderState(GfxState state, uint32_t value) {
  size_t i = static_cast<size_t>(state);
  // Setting a value that is already in force does not end the batch, so the engine can repeat its
  // states for each draw at little cost.
  if (i >= static_cast<size_t>(GfxState::Count) || states_[i] == value) return;
  if (StateAffectsDrawing(state)) {
    // The queued draws belong to the old value, so they must go out before states_ is written
    // below.
    Flush();
    state_dirty_ = true;
  }
  states_[i] = value;
}

uint32_t CGlDevice::GetRenderState(GfxState state) const {
  size_t i = static_cast<size_t>(state);
  // Count and anything above it read as 0.
  return i < static_cast<size_t>(GfxState::Count) ? states_[i] : 0;
}

void CGlDevice::SetTextureStageState(GfxStageState state, uint32_t op) {
  uint32_t* target = state == GfxStageState::ColorOp ? &color_op_ : &alpha_op_;
  if (*target == op) return;
  // ApplyState reads the op during this call, so the new one is stored afterwards.
  Flush();
  *target = op;
  state_dirty_ = true;
}

uint32_t CGlDevice::GetTextureStageState(GfxStageState state) const {
  return state == GfxStageState::ColorOp ? color_op_ : alpha_op_;
}

void CGlDevice::SetTexture(const std::shared_ptr<CGfxTexture>& texture) {
  // The texture travels with each vertex: a change ends no batch.
  if (texture.get() != bound_.get()) bound_ = texture;
}

bool CGlDevice::DrawPrimitiveUP(GfxPrimitive type, uint32_t primitive_count, const GfxVertex* vertices) {
  if (!alive_ || !OnOwnerThread() || !in_scene_ || coop_ != GfxCoopLevel::kOk || primitive_count == 0 || !vertices) return false;
  if (type != GfxPrimitive::TriangleList && type != GfxPrimitive::TriangleStrip && type != GfxPrimitive::TriangleFan)
    return false;
  // A bound texture released since: it draws untextured.
  if (bound_ && bound_->IsReleased()) bound_.reset();
  if (type == GfxPrimitive::TriangleStrip && primitive_count == 2) {
    MakeRoom(1);
    const uint32_t field = TextureField();
    if (!JoinLastQuad(vertices, field)) {
      GfxVertex* out = Take(1);
      memcpy(out, vertices, 4 * sizeof(GfxVertex));
      for (int i = 0; i < 4; ++i) out[i].specular = field;
      memcpy(last_quad_, out, sizeof last_quad_);
      last_quad_end_ = batch_end_;
      last_quad_open_ = IsPlainRect(last_quad_);
      if (last_quad_open_ && field != kNoTexture) {
        const GfxVertex* p = last_quad_;
        last_quad_texel_a_pixel_ = PixelForTexel(p[0].x, p[1].x, p[0].u, p[1].u, bound_->Width()) &&
                                   PixelForTexel(p[0].y, p[2].y, p[0].v, p[2].v, bound_->Height());
      }
      ++stats_.quads;
    }
  } else {
    last_quad_open_ = false;
    // Each triangle a quad of its own whose second triangle has no area.
    for (uint32_t first = 0; first < primitive_count; first += kMaxQuads) {
      const uint32_t count = std::min(primitive_count - first, kMaxQuads);
      MakeRoom(count);
      const uint32_t field = TextureField();
      GfxVertex* out = Take(count);
      for (uint32_t i = first; i < first + count; ++i, out += 4) {
        uint32_t a, b, c;
        if (type == GfxPrimitive::TriangleList) {
          a = 3 * i;
          b = 3 * i + 1;
          c = 3 * i + 2;
        } else if (type == GfxPrimitive::TriangleStrip) {
          // Odd triangles swap their last two vertices, keeping one
          // winding: a quad strip gives (0, 1, 2) and (1, 3, 2).
          a = i;
          b = (i & 1) ? i + 2 : i + 1;
          c = (i & 1) ? i + 1 : i + 2;
        } else {
          a = 0;
          b = i + 1;
          c = i + 2;
        }
        out[0] = vertices[a];
        out[1] = vertices[b];
        out[2] = vertices[c];
        out[3] = vertices[c];
        for (int k = 0; k < 4; ++k) out[k].specular = field;
      }
      stats_.quads += count;
    }
  }
  stats_.draw_calls++;
  return true;
}

// Works outside a scene too, but not while the device is lost or needs a reset. With neither
// colour nor depth asked for it still flushes and returns true.
bool CGlDevice::Clear(bool color, uint32_t argb, bool depth, float z) {
  if (coop_ != GfxCoopLevel::kOk || !Usable()) return false;
  // Queued draws come before the clear in order. Sending them afterwards would paint them over the
  // cleared screen.
  Flush();
  GLbitfield mask = 0;
  if (color) {
    gl_.glClearColor(((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
                     1.0f);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (depth) {
    gl_.glClearDepth(std::clamp(z, 0.0f, 1.0f));
    gl_.glDepthMask(GL_TRUE);  // a clear obeys the write mask
    // The write mask was just forced on, so ApplyState must restore the engine's value before the
    // next draw.
    state_dirty_ = true;
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  if (mask) gl_.glClear(mask);
  return true;
}

bool CGlDevice::BeginScene() {
  // Scenes do not nest: a second BeginScene fails until EndScene or a successful Reset.
  if (!alive_ || in_scene_) return false;
  in_scene_ = true;
  return true;
}

bool CGlDevice::EndScene() {
  if (!alive_ || !in_scene_) return false;
  // The batch is not flushed here. Draws may stay queued until Present, a state change or a read
  // sends them.
  in_scene_ = false;
  return true;
}

bool CGlDevice::Present() {
  if (coop_ != GfxCoopLevel::kOk || !Usable()) return false;
  Flush();
  stats_.presents++;
  if (!context_->HasWindow()) {
    gl_.glFlush();
  } else {
    bool hidden = context_->IsHidden();
    pacer_.SetRefreshRate(context_->RefreshRate());
    if (!hidden) {
      int dw = 0, dh = 0;
      context_->GetDrawableSize(&dw, &dh);
      if (dw > 0 && dh > 0) {
        // The 800x600 picture scaled into the drawable, keeping its shape.
        const ScreenPlacement place = PlaceScreen(dw, dh);
        const int x = place.x, y = place.y, w = place.width, h = place.height;
        gl_.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        gl_.glDrawBuffer(GL_BACK);
        if (w != dw || h != dh) {
          gl_.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
          gl_.glClear(GL_COLOR_BUFFER_BIT);
        }
        bool exact = (w % kScreenWidth == 0) && (h % kScreenHeight == 0);
        gl_.glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        // The target's row 0 is the top; the window's row 0 is the bottom.
        gl_.glBlitFramebuffer(0, 0, kScreenWidth, kScreenHeight, x, y + h, x + w, y, GL_COLOR_BUFFER_BIT,
                              exact ? GL_NEAREST : GL_LINEAR);
        context_->SwapBuffers();
        gl_.glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        gl_.glDrawBuffer(GL_COLOR_ATTACHMENT0);
      }
    }
    pacer_.AfterSwap(!hidden);
  }
  // The frame ends with a fence; the next one writes the other half of the
  // vertex buffer once the frame before this one, the last to use it, is
  // drawn. So GL never holds more than this frame behind the next.
  half_fences_[half_] = gl_.glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  half_ ^= 1;
  batch_first_ = batch_end_ = 0;
  if (half_fences_[half_]) {
    gl_.glClientWaitSync(half_fences_[half_], GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
    gl_.glDeleteSync(half_fences_[half_]);
    half_fences_[half_] = nullptr;
  }
  return true;
}

bool CGlDevice::Reset() {
  if (!alive_ || coop_ == GfxCoopLevel::kLost) return false;
  if (reset_failures_ > 0) {
    --reset_failures_;
    coop_ = GfxCoopLevel::kNeedsReset;
    return false;
  }
  // What was queued before the reset is dropped, as the reset drops the
  // back buffer's contents.
  batch_first_ = batch_end_;
  batch_units_ = 0;
  ++batch_serial_;
  ResetStates();
  in_scene_ = false;
  coop_ = GfxCoopLevel::kOk;
  stats_.resets++;
  return true;
}

GlTextureChunk* CGlDevice::ChunkWithRoom(int width, int height, GfxFormat format, GfxTextureError* error) {
  for (const auto& chunk : chunks_) {
    if (chunk->format == format && chunk->width == width && chunk->height == height &&
        chunk->used < static_cast<int>(chunk->layers.size()))
      return chunk.get();
  }
  GlFormat f{};
  GlFormatOf(format, &f);
  const size_t layer_bytes = static_cast<size_t>(width) * height * GfxBytesPerTexel(format);
  const int layers = static_cast<int>(std::clamp<size_t>(kChunkBytes / layer_bytes, 1, kMaxChunkLayers));
  auto chunk = std::make_unique<GlTextureChunk>();
  chunk->format = format;
  chunk->width = width;
  chunk->height = height;
  chunk->layers.assign(layers, nullptr);
  gl_.glGetError();
  gl_.glGenTextures(1, &chunk->name);
  SetActiveUnit(kUploadUnit);
  gl_.glBindTexture(GL_TEXTURE_2D_ARRAY, chunk->name);
  gl_.glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl_.glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl_.glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
  gl_.glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
  gl_.glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_BASE_LEVEL, 0);
  gl_.glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, 0);
  if (f.alpha_is_one) gl_.glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_SWIZZLE_A, GL_ONE);
  gl_.glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, f.internal_format, width, height, layers, 0, f.format, f.type, nullptr);
  if (gl_.glGetError() != GL_NO_ERROR) {
    gl_.glDeleteTextures(1, &chunk->name);
    *error = GfxTextureError::kOutOfMemory;
    return nullptr;
  }
  chunks_.push_back(std::move(chunk));
  return chunks_.back().get();
}

bool CGlDevice::ZeroIfNeeded(CGlTexture* texture) {
  if (!texture->needs_zero) return true;
  if (!Usable()) return false;
  texture->needs_zero = false;
  const GlTextureChunk& chunk = *texture->Chunk();
  GlFormat f{};
  GlFormatOf(chunk.format, &f);
  const size_t row_bytes = static_cast<size_t>(chunk.width) * GfxBytesPerTexel(chunk.format);
  const int band_rows = static_cast<int>(std::clamp<size_t>(kZeroBandBytes / row_bytes, 1, chunk.height));
  const size_t bytes = row_bytes * band_rows;
  if (zeros_.size() < bytes) zeros_.resize(bytes, 0);
  gl_.glGetError();
  BindForUpload(&chunk);
  gl_.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl_.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  for (int y = 0; y < chunk.height; y += band_rows) {
    const int rows = std::min(band_rows, chunk.height - y);
    gl_.glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, y, texture->Layer(), chunk.width, rows, 1, f.format, f.type,
                        zeros_.data());
  }
  return gl_.glGetError() == GL_NO_ERROR;
}

std::shared_ptr<CGfxTexture> CGlDevice::CreateTexture(int width, int height, GfxFormat format,
                                                      GfxTextureError* error) {
  GfxTextureError ignored;
  if (!error) error = &ignored;
  GlFormat f{};
  if (!GlFormatOf(format, &f)) {
    *error = GfxTextureError::kBadFormat;
    return nullptr;
  }
  if (width <= 0 || height <= 0 || width > max_texture_size_ || height > max_texture_size_) {
    *error = GfxTextureError::kBadSize;
    return nullptr;
  }
  if (!Usable()) {
    *error = GfxTextureError::kDeviceGone;
    return nullptr;
  }
  GlTextureChunk* chunk = ChunkWithRoom(width, height, format, error);
  if (!chunk) return nullptr;
  int layer = 0;
  while (chunk->layers[layer] != nullptr) ++layer;
  auto texture = std::make_shared<CGlTexture>(link_, chunk, layer, width, height, format);
  chunk->layers[layer] = texture.get();
  ++chunk->used;
  textures_.insert(texture.get());
  *error = GfxTextureError::kNone;
  return texture;
}

// Does not test the cooperative level, so it also works while the device is lost. Row 0 of the
// target is the top of the screen, so the rows need no flipping.
bool CGlDevice::ReadBackBuffer(std::vector<uint32_t>* pixels) {
  if (!pixels || !Usable()) return false;
  Flush();
  pixels->assign(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0);
  gl_.glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  gl_.glPixelStorei(GL_PACK_ALIGNMENT, 4);
  gl_.glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  gl_.glReadPixels(0, 0, kScreenWidth, kScreenHeight, GL_BGRA, GL_UNSIGNED_BYTE, pixels->data());
  // Sets the X byte to 0xFF in each pixel, so that pictures can be compared as whole words.
  for (uint32_t& p : *pixels) p |= 0xFF000000u;
  return gl_.glGetError() == GL_NO_ERROR;
}

void CGlDevice::Shutdown() {
  if (!context_) return;
  bool current = EnsureCurrent();
  bound_.reset();
  batch_first_ = batch_end_;
  for (CGlTexture* texture : textures_) texture->Orphan();
  textures_.clear();
  if (current && alive_) {
    for (const auto& chunk : chunks_) gl_.glDeleteTextures(1, &chunk->name);
    for (GLsync& fence : half_fences_) {
      if (fence) gl_.glDeleteSync(fence);
      fence = nullptr;
    }
    gl_.glBindVertexArray(0);
    gl_.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.glDeleteBuffers(1, &vbo_);
    gl_.glDeleteBuffers(1, &ibo_);
    gl_.glDeleteVertexArrays(1, &vao_);
    gl_.glDeleteFramebuffers(1, &fbo_);
    gl_.glDeleteRenderbuffers(1, &color_rb_);
    gl_.glDeleteRenderbuffers(1, &depth_rb_);
    for (int units = 1; units <= kMaxBatchUnits; ++units) gl_.glDeleteProgram(programs_[units].name);
    gl_.glFinish();
  }
  chunks_.clear();
  for (const GlTextureChunk*& chunk : unit_bound_) chunk = nullptr;
  batch_units_ = 0;
  mapped_ = nullptr;
  alive_ = false;
  link_->device = nullptr;
  context_.reset();
}

}  // namespace

std::unique_ptr<CGfxDevice> CreateGlGfxDevice(std::unique_ptr<IGfxContext> context, IClock* clock, std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  if (!context) {
    *error = "no GL context";
    return nullptr;
  }
  auto device = std::make_unique<CGlDevice>(std::move(context), clock);
  if (!device->Init(error)) return nullptr;
  return device;
}
