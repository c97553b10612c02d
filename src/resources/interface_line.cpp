#include "resources/interface_line.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "resources/draw_state.h"
#include "resources/sprite.h"

namespace {

// The ramp texture: RampRows rows from one side of the quad to the other,
// each row's alpha the coverage at the distance of its centre from the
// path; one spare row of 0 under them. Its rows are laid so that whole and
// half pixel distances fall on row centres or edges, never between.
constexpr int kRampWidth = 4;
constexpr int kRampHeight = 256;
constexpr int kRampRows = 255;
constexpr float kRampFarV = static_cast<float>(kRampRows) / kRampHeight;
constexpr float kRampMargin = 1.0f;  // pixels of the quad beyond the line on each side

bool SamePoint(const LinePoint& a, const LinePoint& b) { return a.x == b.x && a.y == b.y; }

float Length(const DashSpan& s) { return std::hypot(s.to.x - s.from.x, s.to.y - s.from.y); }

}  // namespace

CInterfaceLine::CInterfaceLine() = default;

CInterfaceLine::~CInterfaceLine() { Release(); }

bool CInterfaceLine::Create(float width, float pattern_scale, CGfxDevice* device) {
  Release();
  phase_ = 0;
  pattern_index_ = 0;
  if (device == nullptr || !(width > 0) || !std::isfinite(width)) {
    LogWrite(2, "D3DERR_INVALIDCALL", "CDirectLine::Create", 0);
    return false;
  }
  GfxTextureError error = GfxTextureError::kNone;
  std::shared_ptr<CGfxTexture> ramp = device->CreateTexture(kRampWidth, kRampHeight, GfxFormat::A8R8G8B8, &error);
  if (!ramp) {
    if (error == GfxTextureError::kOutOfMemory) LogWrite(2, "E_OUTOFMEMORY", "CDirectLine::Create", 0);
    if (error == GfxTextureError::kBadFormat || error == GfxTextureError::kBadSize)
      LogWrite(2, "D3DERR_INVALIDCALL", "CDirectLine::Create", 0);
    return false;
  }
  const float half_quad = width / 2 + kRampMargin;
  std::vector<uint8_t> texels(static_cast<size_t>(kRampWidth) * kRampHeight * 4, 0);
  for (int row = 0; row < kRampRows; ++row) {
    const float d = -half_quad + 2 * half_quad * (static_cast<float>(row) + 0.5f) / kRampRows;
    const float coverage = std::clamp(width / 2 + 0.5f - std::fabs(d), 0.0f, 1.0f);
    const auto alpha = static_cast<uint8_t>(std::lround(coverage * 255));
    for (int x = 0; x < kRampWidth; ++x) {
      uint8_t* t = &texels[(static_cast<size_t>(row) * kRampWidth + x) * 4];
      t[0] = t[1] = t[2] = 0xFF;
      t[3] = alpha;
    }
  }
  if (!ramp->Upload(texels.data())) return false;
  ramp_ = std::move(ramp);
  width_ = width;
  bit_length_ = pattern_scale;
  return true;
}

void CInterfaceLine::Release() {
  if (ramp_) {
    ramp_->Release();
    ramp_.reset();
  }
}

std::vector<LineQuad> CInterfaceLine::DashQuads(const LinePoint* points, int count, uint32_t pattern, float width,
                                             float bit_length) {
  std::vector<LineQuad> quads;
  const std::vector<DashSpan> spans = DashPolyline(points, count, pattern, bit_length);
  const size_t n = spans.size();
  if (n == 0) return quads;
  const float half = width / 2;
  const bool closed = count >= 3 && SamePoint(points[0], points[count - 1]);
  std::vector<float> extend_from(n, 0), extend_to(n, 0);
  std::vector<bool> joined_from(n, false), joined_to(n, false);

  // Dashes that run on through a point: the arriving one covers the corner.
  for (size_t j = 0; j < n; ++j) {
    if (!spans[j].to_vertex) continue;
    const size_t next = j + 1 < n ? j + 1 : 0;
    if (next == j || (next == 0 && !closed)) continue;
    if (spans[next].from_vertex && SamePoint(spans[next].from, spans[j].to)) {
      extend_to[j] = half;
      extend_from[next] = -half;
      joined_to[j] = true;
      joined_from[next] = true;
    }
  }
  // Dashes that only arrive at or only leave a point cover its corner; the
  // two ends of an open path stay as they are.
  for (size_t j = 0; j < n; ++j) {
    if (spans[j].from_vertex && !joined_from[j] && (closed || !SamePoint(spans[j].from, points[0])))
      extend_from[j] = half;
    if (spans[j].to_vertex && !joined_to[j] && (closed || !SamePoint(spans[j].to, points[count - 1])))
      extend_to[j] = half;
  }
  for (size_t j = 0; j < n; ++j) {
    // A dash that is all inside the corner the arriving one covers.
    if (Length(spans[j]) + extend_from[j] + extend_to[j] <= 0) continue;
    quads.push_back(DashSpanQuad(spans[j], width + 2 * kRampMargin, extend_from[j], extend_to[j]));
  }
  return quads;
}

void CInterfaceLine::Draw(CGfxDevice* device, const LinePoint* points, int count, uint32_t colour, int phase_step) {
  if (!ramp_ || device == nullptr) return;
  device->SetTexture(ramp_);
  phase_ = AdvanceDashPhase(phase_, phase_step);
  pattern_index_ = DashPatternIndex(phase_);
  const std::vector<LineQuad> quads = DashQuads(points, count, kDashPatterns[pattern_index_], width_, bit_length_);
  if (quads.empty()) return;

  CSavedDrawState saved(device);
  device->SetRenderState(GfxState::SrcBlend, kBlendSrcAlpha);
  device->SetRenderState(GfxState::DestBlend, kBlendInvSrcAlpha);
  device->SetRenderState(GfxState::ZEnable, 0);
  const float u = 0.5f / kRampWidth;
  for (const LineQuad& q : quads) {
    GfxVertex v[4];
    for (int i = 0; i < 4; ++i) {
      v[i] = {q.corner[i].x, q.corner[i].y, device->SpriteDepth(), 1.0f, colour, 0, u, i < 2 ? 0.0f : kRampFarV};
    }
    device->DrawQuad(v);
  }
}
