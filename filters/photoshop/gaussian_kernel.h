#pragma once

#include <array>
#include <vector>

namespace velmor::photoshop_detail {

// A blur kernel in one of two forms: a direct convolution with `weights`
// (2a + 1 of them, centre at index a, summing to 1) or, for large radii, the
// third-order recursive Gaussian whose cost does not grow with the radius.
struct PhotoshopGaussianKernel {
    bool convolve = true;
    std::vector<double> weights;
    double gain = 1.0;
    std::array<double, 3> feedback{0.0, 0.0, 0.0};
};

// The Gaussian of `radius` over `extent` taps on each side: radii up to 8
// interpolate between measured anchor kernels, larger ones use the recursion.
// Throws std::invalid_argument when the kernel cannot be normalised.
PhotoshopGaussianKernel photoshop_gaussian_kernel(int extent, double radius);

// High Pass blurs radii 8 to 12 with kernels of its own (interpolated, applied
// directly); other radii use photoshop_gaussian_kernel.
PhotoshopGaussianKernel high_pass_kernel(double radius);

// Applies the kernel to `line` (n values) into `out`; lines repeat their end
// samples. `scratch` is reused between calls.
void apply_kernel_to_line(PhotoshopGaussianKernel const& kernel, double const* line, double* out, int n,
    std::vector<double>& scratch);

} // namespace velmor::photoshop_detail
