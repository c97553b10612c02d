// Sprites: building the four vertices of a quad and handing it to the
// device with its texture and blend states.
#include "resources/sprite.h"

#include <algorithm>
#include <cmath>

namespace {

// Degrees to radians as the rotated draw has always converted them.
constexpr float kRadiansPerDegree = 0.01745328f;

// Stored alphas stay within one byte, so FillVertices can shift them into the top byte of the
// diffuse colour without masking.
int ClampAlpha(int alpha) { return std::clamp(alpha, 0, 255); }

bool IsCorner(int corner) { return corner >= 0 && corner < 4; }

}  // namespace

// With both pointers null, DrawStored returns false until SetDevice supplies a device.
CSprite::CSprite()
    : alpha_{},
      x_(0),
      y_(0),
      w_(0),
      h_(0),
      left_u_(0),
      top_v_(0),
      right_u_(0),
      bottom_v_(0),
      vertices_{},
      texture_(nullptr),
      blend_mode_(0),
      device_(nullptr),
      rgb_{},
      specular_{} {}

bool CSprite::Init(float x, float y, float w, float h, float left_u, float top_v, float right_u, float bottom_v,
                   CDynamicTexture* texture) {
  x_ = x;
  y_ = y;
  w_ = w;
  h_ = h;
  left_u_ = left_u;
  top_v_ = top_v;
  right_u_ = right_u;
  bottom_v_ = bottom_v;
  texture_ = texture;
  for (int i = 0; i < 4; ++i) {
    rgb_[i] = 0xFFFFFFu;
    alpha_[i] = 255;
    specular_[i] = 0;
  }
  blend_mode_ = 0;
  return true;
}

bool CSprite::InitUntextured(float x, float y, float w, float h) {
  x_ = x;
  y_ = y;
  w_ = w;
  h_ = h;
  // These UVs never reach the vertices while the texture is null, because FillVertices skips them.
  left_u_ = 0;
  top_v_ = 0;
  right_u_ = 1;
  bottom_v_ = 1;
  texture_ = nullptr;
  for (int i = 0; i < 4; ++i) {
    rgb_[i] = 0xFFFFFFu;
    alpha_[i] = 255;
  }
  return true;
}

// Leaves x and y alone; each draw pairs it with SetPositions before Submit, since the vertices
// otherwise keep the previous draw's values.
void CSprite::FillVertices(const CGfxDevice* device, bool with_specular) {
  // Bit 0 of the index picks right over left and bit 1 picks bottom over top, so vertex 2 gets the
  // left, bottom UV.
  const float us[4] = {left_u_, right_u_, left_u_, right_u_};
  const float vs[4] = {top_v_, top_v_, bottom_v_, bottom_v_};
  for (int i = 0; i < 4; ++i) {
    SpriteVertex& v = vertices_[i];
    v.z = device->SpriteDepth();
    v.rhw = 1.0f;
    // The parts cannot overlap, as alpha is at most 255 and the colour is masked to 24 bits: alpha
    // 128 with 0xFF8000 gives 0x80FF8000.
    v.diffuse = (static_cast<uint32_t>(alpha_[i]) << 24) | rgb_[i];
    v.specular = with_specular ? specular_[i] : 0;
    // Untextured, the UVs stay as they were; nothing samples them.
    if (texture_ != nullptr) {
      v.u = us[i];
      v.v = vs[i];
    }
  }
}

void CSprite::SetPositions(const float xs[4], const float ys[4]) {
  for (int i = 0; i < 4; ++i) {
    vertices_[i].x = xs[i];
    vertices_[i].y = ys[i];
  }
}

// Answers true only when every condition is proven. Any doubt returns false, which costs one
// ordinary draw, whereas a wrong true would lose a visible sprite.
bool CSprite::ShowsNothing(const CGfxDevice* device) const {
  if (texture_ == nullptr || blend_mode_ < 0 || blend_mode_ > 2) return false;
  // The texel rectangle of the UVs, in whole texels.
  const float l = left_u_ * static_cast<float>(texture_->GetWidth());
  const float t = top_v_ * static_cast<float>(texture_->GetHeight());
  const float r = right_u_ * static_cast<float>(texture_->GetWidth());
  const float b = bottom_v_ * static_cast<float>(texture_->GetHeight());
  // Fractional, empty, mirrored, negative or huge rectangles are always drawn; the upper bound
  // also keeps the int casts below in range. On a 256-texel-wide texture, u 0.125 to 0.25 gives
  // texels 32 to 64 and passes, while u 0.3 gives 76.8 and fails.
  if (l != std::floor(l) || t != std::floor(t) || r != std::floor(r) || b != std::floor(b) || !(l < r) || !(t < b) ||
      l < 0 || t < 0 || r > 1e6f || b > 1e6f)
    return false;
  if (!texture_->IsTexelRectEmpty(static_cast<int>(l), static_cast<int>(t), static_cast<int>(r - l),
                                  static_cast<int>(b - t)))
    return false;
  // Texels of alpha 0 leave the pixels below as they are when blending
  // adds source x (alpha 0) to destination x 1 (or x (1 - 0)), and the
  // stage takes the alpha from the texture.
  const uint32_t alpha_op = device->GetTextureStageState(GfxStageState::AlphaOp);
  // Read from the device at each draw because other code may change these states. With blending
  // off, even texels of alpha 0 would overwrite the pixels below.
  return device->GetRenderState(GfxState::AlphaBlendEnable) != 0 &&
         device->GetRenderState(GfxState::BlendOp) == kBlendOpAdd &&
         (alpha_op == kTopModulate || alpha_op == kTopSelectArg1);
}

void CSprite::Submit(CGfxDevice* device) {
  if (texture_ != nullptr) {
    const std::shared_ptr<CGfxTexture>& texture = texture_->GetTexture();
    // Skips the bind when consecutive sprites share a texture.
    if (device->GetTexture() != texture.get()) device->SetTexture(texture);
  } else {
    device->SetTexture(nullptr);
  }
  switch (blend_mode_) {
    case 0:
      device->SetRenderState(GfxState::SrcBlend, kBlendSrcAlpha);
      device->SetRenderState(GfxState::DestBlend, kBlendInvSrcAlpha);
      break;
    case 1:
      // The source colour drops out: a pixel of 200 under alpha 51 becomes 200 x (1 - 0.2) = 160.
      device->SetRenderState(GfxState::SrcBlend, kBlendZero);
      device->SetRenderState(GfxState::DestBlend, kBlendInvSrcAlpha);
      break;
    case 2:
      device->SetRenderState(GfxState::SrcBlend, kBlendSrcAlpha);
      device->SetRenderState(GfxState::DestBlend, kBlendOne);
      break;
    default:
      // Whatever the previous draw left.
      break;
  }
  // A quad of clear texels only changes no pixel: the states are set as
  // for any draw, the quad is not sent.
  if (ShowsNothing(device)) return;
  // Four strip vertices make two triangles, 0-1-2 and 1-2-3.
  device->DrawPrimitiveUP(GfxPrimitive::TriangleStrip, 2, vertices_);
}

bool CSprite::Draw(CGfxDevice* device, float x, float y, float w, float h) {
  // Must come first, since FillVertices reads the depth through this pointer.
  if (device == nullptr) return false;
  // For x 10 and w 64 the edges fall at 9.5 and 73.5, enclosing pixels 10 to 73.
  const float left = x - 0.5f, top = y - 0.5f;
  const float right = x + w - 0.5f, bottom = y + h - 0.5f;
  const float xs[4] = {left, right, left, right};
  const float ys[4] = {top, top, bottom, bottom};
  SetPositions(xs, ys);
  FillVertices(device, true);
  Submit(device);
  return true;
}

bool CSprite::DrawStored() { return Draw(device_, x_, y_, w_, h_); }

bool CSprite::DrawRotated(CGfxDevice* device, float x, float y, float w, float h, float degrees) {
  if (device == nullptr) return false;
  const float a = w / 2, b = h / 2;
  // The half-pixel shift is part of the centre, so it is not rotated and 0 degrees gives the same
  // positions as Draw.
  const float cx = x - 0.5f + a, cy = y - 0.5f + b;
  const float t = degrees * kRadiansPerDegree;
  const float c = std::cos(t), s = std::sin(t);
  const float dx[4] = {-a, a, -a, a};
  const float dy[4] = {-b, -b, b, b};
  float xs[4], ys[4];
  for (int i = 0; i < 4; ++i) {
    // Screen y grows downwards, so this turns clockwise: at 90 degrees the top-left offset (-a,
    // -b) becomes (b, -a), to the upper right for a square.
    xs[i] = cx + dx[i] * c - dy[i] * s;
    ys[i] = cy + dx[i] * s + dy[i] * c;
  }
  SetPositions(xs, ys);
  FillVertices(device, false);
  Submit(device);
  return true;
}

bool CSprite::DrawQuad(CGfxDevice* device, float x0, float y0, float x1, float y1, float x2, float y2, float x3,
                       float y3) {
  if (device == nullptr) return false;
  // Corners go in strip order, not around the outline; passing them around the outline would make
  // the two triangles cross.
  const float xs[4] = {x0 - 0.5f, x1 - 0.5f, x2 - 0.5f, x3 - 0.5f};
  const float ys[4] = {y0 - 0.5f, y1 - 0.5f, y2 - 0.5f, y3 - 0.5f};
  SetPositions(xs, ys);
  FillVertices(device, false);
  Submit(device);
  return true;
}

void CSprite::SetAlpha(int alpha) {
  const int a = ClampAlpha(alpha);
  for (int& corner : alpha_) corner = a;
}

void CSprite::SetCornerAlpha(int corner, int alpha) {
  if (IsCorner(corner)) alpha_[corner] = ClampAlpha(alpha);
}

// Clamping each corner separately can flatten a gradient for good: corners 250 and 100 plus 10
// become 255 and 110, and minus 10 then gives 245 and 100.
int CSprite::AddAlpha(int delta) {
  for (int& corner : alpha_) {
    // In 64 bits: a large delta must clamp, not wrap.
    corner = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(corner) + delta, 0, 255));
  }
  return alpha_[0];
}

void CSprite::SetColor(uint32_t rgb) {
  // Dropping the top byte keeps a caller's 0xAARRGGBB value from mixing into the alpha that
  // FillVertices adds.
  for (uint32_t& corner : rgb_) corner = rgb & 0xFFFFFFu;
}

void CSprite::SetCornerColor(int corner, uint32_t rgb) {
  if (IsCorner(corner)) rgb_[corner] = rgb & 0xFFFFFFu;
}

int CSprite::SetPosition(float x, float y) {
  x_ = x;
  y_ = y;
  return 0;
}

// A result of 0 may also be a real alpha, so it does not prove the corner number was bad.
int CSprite::GetAlpha(int corner) const { return IsCorner(corner) ? alpha_[corner] : 0; }

uint32_t CSprite::GetColor(int corner) const { return IsCorner(corner) ? rgb_[corner] : 0; }
