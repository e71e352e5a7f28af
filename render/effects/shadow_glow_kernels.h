#pragma once

#include <vector>

namespace velmor::render_detail {

// Mask kernels shared by the shadow, glow and other layer-style effects. A
// plane is a row-major vector of coverage values, width times height.
//
// Whatever a kernel decides over a whole shape (the peak of an 8-connected
// component, whether to supersample) can be handed in from a larger plane,
// so that a mask computed over a clipped band matches the same mask computed
// over the whole effect extent. `peaks`, when not null, holds per pixel the
// peak of that pixel's component in the larger plane, cropped to this plane.

// Offsets of a shadow cast by a light at `angle` degrees, `distance` pixels away.
struct ShadowOffset {
    int dx = 0;
    int dy = 0;
};
ShadowOffset shadow_offset(float angle, float distance);

// Per pixel, the largest clamp_unit(value) of its 8-connected component of
// values above 0; 0 elsewhere.
std::vector<float> component_peak_alpha(std::vector<float> const& plane, int width, int height);

// Distance (1 and sqrt 2 steps) to the nearest covered pixel and that pixel's
// component peak. Uses `peaks` instead of the plane's own components when given.
void chamfer_distance_with_peak(std::vector<float> const& plane, int width, int height,
    std::vector<float>& distances, std::vector<float>& peaks_out, std::vector<float> const* peaks = nullptr);

// Where a spread's one-pixel edge lies: beyond the distance (full coverage
// reaches it), or within it (coverage ends there). Drop shadows spread
// within: the saving program's spread shadows reach exactly the spread
// distance.
enum class SpreadEdge {
    beyond,
    within,
};

// Grows coverage outward to distance s (in document pixels; `scale` is the
// plane's supersampling factor), with a one-pixel linear edge.
void spread_mask(std::vector<float>& plane, int width, int height, float distance, int scale,
    std::vector<float> const* peaks = nullptr, SpreadEdge edge = SpreadEdge::beyond);

// A new plane `factor` times wider and higher, sampled bilinearly; outside is 0.
std::vector<float> upsample_mask(std::vector<float> const& plane, int width, int height, int factor);

// One separable box pass (rows, then columns) of `radius` pixels each side,
// averaging only the samples inside the plane. The window sums are exact, so
// a pixel's result never depends on where the plane starts.
void box_blur_pass(std::vector<float>& plane, std::vector<float>& scratch, int width, int height, int radius);
void box_blur_passes(std::vector<float>& plane, int width, int height, int radius, int count);
// Up to three passes whose radii add up to ceil(radius).
void blur_mask_split_radius(std::vector<float>& plane, int width, int height, float radius);

// The largest mask that the drop shadow still supersamples 2x.
inline constexpr long long shadow_supersample_limit = 2000000;

// Whether a drop shadow mask of this size and extent is supersampled.
bool shadow_mask_supersampled(int width, int height, float size);

// The drop shadow's spread and blur. `supersample` and `peaks` (at the
// working resolution: twice the plane's when supersampled) default to what
// the plane itself gives.
void spread_and_blur_shadow_mask(std::vector<float>& plane, int width, int height, float size, float spread);
void spread_and_blur_shadow_mask(std::vector<float>& plane, int width, int height, float size, float spread,
    bool supersample, std::vector<float> const* peaks);

// The glow's range: the blurred coverage maps linearly onto the glow over
// its lower half, so the glow is full where the blur is at half or more.
inline constexpr float glow_range_gain = 2.0f;

// The glows' blur: three box passes of this radius, close to a Gaussian of
// about size / 2.4, which is what the saved pictures show for both glows
// (size 41 outside, 18 inside in layer_effects.psd).
int glow_blur_radius(float size);

// The soft outer glow below full spread: the coverage grown by the spread
// part of the size, then the glow blur of the rest, mapped through the range.
void soft_outer_glow_mask(std::vector<float>& plane, int width, int height, float size, float spread,
    std::vector<float> const* peaks = nullptr);

// The inner glow from the edges without choke: the glow blur of the
// coverage, inverted, mapped through the range.
void soft_inner_glow_mask(std::vector<float>& plane, int width, int height, float size);

// The outer glow at full spread: full strength to the spread distance, then a smoothstep to
// nothing at the size, at the shape's peak.
std::vector<float> glow_falloff_mask(std::vector<float> const& alpha, int width, int height, float size,
    float spread, std::vector<float> const* peaks = nullptr);

// The inner shadow's and inner glow's choke, blur and inversion. `peaks` are
// those of the inverted coverage (1 - clamp_unit(alpha)).
void inner_effect_mask(std::vector<float>& plane, int width, int height, float size, float choke,
    std::vector<float> const* peaks = nullptr);

// Rounds half away from zero.
int round_half_away(float value);

} // namespace velmor::render_detail
