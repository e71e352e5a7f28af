// The warp resampler against a plain reference kept here as it was when the
// resampler's fast rows were last rewritten: one pass over the cells in grid
// order, one inversion and one sample a pixel, no lanes, no windows and no
// threads. Random layers with clear borders and clear blocks, bent, folded
// and styled meshes, fractional and projective placements, every kernel, on
// one thread and on several: every byte must match.
#include "core/warp/warp_mesh.h"
#include "core/warp/warp_styles.h"
#include "core/warp/warp_surface_grid.h"
#include "tests/ui/canvas/transform/reference_sampling.h"
#include "ui/canvas/transform/transform_resampling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <random>
#include <vector>

namespace {

using namespace velmor;
using namespace velmor::ui;
using namespace velmor::test_reference;

bool frozen_within(double v)
{
    return v >= -1e-9 && v <= 1.000000001;
}

double frozen_cross(double ax, double ay, double bx, double by)
{
    return ax * by - ay * bx;
}

// The bilinear cell inversion with corners (0, 0), (1, 0), (1, 1), (0, 1).
std::optional<std::pair<double, double>> frozen_invert(double px, double py, std::array<double, 8> const& k)
{
    double const x00 = k[0], y00 = k[1], x10 = k[2], y10 = k[3], x11 = k[4], y11 = k[5], x01 = k[6], y01 = k[7];
    double const ex = x10 - x00;
    double const ey = y10 - y00;
    double const fx = x01 - x00;
    double const fy = y01 - y00;
    double const gx = x00 - x10 + x11 - x01;
    double const gy = y00 - y10 + y11 - y01;
    double const a = frozen_cross(ex, ey, gx, gy);
    double const ef = frozen_cross(ex, ey, fx, fy);
    double const qx = px - x00;
    double const qy = py - y00;
    double const b = ef - frozen_cross(qx, qy, gx, gy);
    double const c = frozen_cross(qx, qy, fx, fy);
    double s = 0.0;
    if (std::abs(a) < 1e-9) {
        if (!(std::abs(b) >= 1e-9)) {
            return std::nullopt;
        }
        s = c / b;
    } else {
        double const discriminant = std::fma(b, b, c * (4.0 * a));
        if (!(discriminant >= 0.0)) {
            return std::nullopt;
        }
        double const root = std::sqrt(discriminant);
        double const s1 = (root - b) / (2.0 * a);
        double const s2 = (-b - root) / (2.0 * a);
        if (frozen_within(s1) && frozen_within(s2)) {
            s = std::clamp(s1, 0.0, 1.0);
        } else if (frozen_within(s1)) {
            s = s1;
        } else if (frozen_within(s2)) {
            s = s2;
        } else {
            return std::nullopt;
        }
    }
    double const dx = fx + s * gx;
    double const dy = fy + s * gy;
    double t = 0.0;
    if (std::abs(dx) >= std::abs(dy)) {
        if (std::abs(dx) < 1e-9) {
            return std::nullopt;
        }
        t = (qx - s * ex) / dx;
    } else {
        t = (qy - s * ey) / dy;
    }
    if (!frozen_within(s) || !frozen_within(t)) {
        return std::nullopt;
    }
    return std::pair{std::clamp(s, 0.0, 1.0), std::clamp(t, 0.0, 1.0)};
}

// The whole warp: each pixel is kept by the first cell, in grid order, whose
// inversion takes its centre.
QImage frozen_warp(QImage const& source, WarpSurfaceGrid const& grid, Rect placement, TransformInterpolation kernel)
{
    QImage out(placement.width, placement.height, QImage::Format_RGBA8888);
    out.fill(0);
    std::vector<std::uint8_t> covered(static_cast<std::size_t>(placement.width) * placement.height, 0);
    int const cols = grid.columns;
    auto at = [cols](int r, int c) { return static_cast<std::size_t>(r) * cols + c; };
    for (int r = 0; r + 1 < grid.rows; ++r) {
        for (int c = 0; c + 1 < cols; ++c) {
            std::array<std::size_t, 4> const corner{at(r, c), at(r, c + 1), at(r + 1, c + 1), at(r + 1, c)};
            std::array<double, 8> k{};
            double lo_x = grid.xs[corner[0]], hi_x = lo_x, lo_y = grid.ys[corner[0]], hi_y = lo_y;
            for (std::size_t i = 0; i < 4; ++i) {
                k[2 * i] = grid.xs[corner[i]];
                k[2 * i + 1] = grid.ys[corner[i]];
                lo_x = std::min(lo_x, k[2 * i]);
                hi_x = std::max(hi_x, k[2 * i]);
                lo_y = std::min(lo_y, k[2 * i + 1]);
                hi_y = std::max(hi_y, k[2 * i + 1]);
            }
            int const top = std::max(static_cast<int>(std::floor(lo_y)), placement.y);
            int const bottom = std::min(static_cast<int>(std::ceil(hi_y)) + 1, placement.y + placement.height);
            int const left = std::max(static_cast<int>(std::floor(lo_x)), placement.x);
            int const right = std::min(static_cast<int>(std::ceil(hi_x)) + 1, placement.x + placement.width);
            for (int py = top; py < bottom; ++py) {
                for (int px = left; px < right; ++px) {
                    std::size_t const index
                        = static_cast<std::size_t>(py - placement.y) * placement.width + (px - placement.x);
                    if (covered[index] != 0) {
                        continue;
                    }
                    std::optional<std::pair<double, double>> const st = frozen_invert(px + 0.5, py + 0.5, k);
                    if (!st) {
                        continue;
                    }
                    auto const [s, t] = *st;
                    auto bilinear = [&](std::vector<double> const& v) {
                        return (v[corner[0]] * (1.0 - s) + v[corner[1]] * s) * (1.0 - t)
                            + (v[corner[3]] * (1.0 - s) + v[corner[2]] * s) * t;
                    };
                    covered[index] = 1;
                    reference_write_pixel(out.scanLine(py - placement.y) + 4 * (px - placement.x),
                        reference_sample(source, bilinear(grid.source_xs), bilinear(grid.source_ys), kernel));
                }
            }
        }
    }
    return out;
}

// Noise with a clear border three pixels wide and, when asked, clear blocks
// over half of it, their colour bytes left as they were.
QImage frozen_layer(int width, int height, unsigned seed, bool blocks)
{
    std::mt19937 random(seed);
    QImage image(width, height, QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            for (int k = 0; k < 4; ++k) {
                row[4 * x + k] = static_cast<uchar>(random() & 255);
            }
            bool const border = x < 3 || y < 3 || x >= width - 3 || y >= height - 3;
            if (border || (blocks && ((x / 6) + (y / 4)) % 2 == 0)) {
                row[4 * x + 3] = 0;
            }
        }
    }
    return image;
}

struct FrozenMesh {
    char const* name;
    WarpMeshGrid mesh;
    Quadrilateral quad;
};

std::vector<FrozenMesh> frozen_meshes(double w, double h, std::mt19937& random)
{
    std::uniform_real_distribution<double> bend(-0.3, 0.3);
    std::vector<FrozenMesh> meshes;
    WarpMeshGrid const identity = identity_warp_mesh(0, 0, w, h, 4, 4);
    Quadrilateral const plain{0, 0, w, 0, w, h, 0, h};
    meshes.push_back({"scaled and moved", identity, Quadrilateral{-3.25, 2.5, w * 1.3, 2.5, w * 1.3, h * 0.8, -3.25, h * 0.8}});
    WarpMeshGrid bent = identity;
    for (std::size_t i = 0; i < bent.xs.size(); ++i) {
        bent.xs[i] += bend(random) * w;
        bent.ys[i] += bend(random) * h;
    }
    meshes.push_back({"randomly bent", bent, plain});
    WarpMeshGrid folded = identity;
    folded.xs[5] += 1.3 * w;
    folded.ys[6] += 0.9 * h;
    folded.xs[10] -= 1.1 * w;
    meshes.push_back({"folded over itself", folded, plain});
    WarpMeshGrid edges = identity;
    edges.xs[0] -= 11;
    edges.ys[0] -= 8;
    edges.xs[15] += 13;
    edges.ys[12] += 9;
    meshes.push_back({"edges pulled out", edges, Quadrilateral{-w / 3, -h / 4, w * 0.7, -h / 4, w * 0.7, h * 0.75, -w / 3, h * 0.75}});
    for (char const* style : {"warpTwist", "warpFisheye", "warpWave"}) {
        std::optional<WarpMeshGrid> const generated = generate_style_warp_mesh(style, 55, false, w, h);
        if (generated) {
            meshes.push_back({style, elevate_warp_mesh_to_cubic(*generated), plain});
        }
    }
    // A rotated, sheared and perspective placement.
    meshes.push_back({"rotated, sheared, in perspective", bent,
        Quadrilateral{w * 0.2, -h * 0.1, w * 1.1, h * 0.15, w * 0.85, h * 1.05, -w * 0.15, h * 0.8}});
    return meshes;
}

TEST(WarpReferenceBytes, EveryKernelOnOneAndManyThreadsGivesTheReferenceBytes)
{
    std::mt19937 random(62);
    constexpr TransformInterpolation kernels[] = {
        TransformInterpolation::NearestNeighbor, TransformInterpolation::Bilinear, TransformInterpolation::Bicubic};
    // Large enough that the rows split into pieces on threads.
    for (bool const blocks : {false, true}) {
        QImage const source = frozen_layer(331, 233, blocks ? 7u : 8u, blocks);
        for (FrozenMesh const& m : frozen_meshes(source.width(), source.height(), random)) {
            for (auto const& [step, cells] : {std::pair<double, int>{4, 128}, {16, 64}}) {
                std::optional<WarpSurfaceGrid> const grid
                    = build_warp_surface_grid(m.mesh, m.quad, source.width(), source.height(), step, cells);
                ASSERT_TRUE(grid.has_value()) << m.name;
                std::optional<Rect> const placement = warped_placement(*grid);
                ASSERT_TRUE(placement.has_value());
                for (TransformInterpolation kernel : kernels) {
                    QImage const reference = frozen_warp(source, *grid, *placement, kernel);
                    for (int threads : {1, 8}) {
                        set_resampling_threads_for_testing(threads);
                        ResampledImage const warped = resample_warped_rgba8(source, *grid, kernel);
                        set_resampling_threads_for_testing(0);
                        EXPECT_EQ(warped.placement, *placement);
                        EXPECT_TRUE(warped.image == reference)
                            << m.name << ", step " << step << ", kernel " << static_cast<int>(kernel) << ", "
                            << threads << " threads, clear blocks " << blocks;
                    }
                }
            }
        }
    }
}

} // namespace
