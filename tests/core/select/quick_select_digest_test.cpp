// Quick select is tuned for speed again and again. The digests below were
// taken from the segmentation as it stood before the first tuning, over a
// table of strokes that covers both modes, edge enhancement, existing
// selections, strokes at the image's edges, every grid reduction level, odd
// settings and real images. With the frozen max-flow solver every stroke must
// still give those bytes, so that everything around the solver is unchanged;
// the solver in use may move a pixel only where its cut costs what the frozen
// solver's cut costs, and then only a few.
#include "core/select/quick_select.h"
#include "core/select/quick_select_cells.h"
#include "tests/core/select/grid_cut_cost.h"
#include "tests/core/select/reference_grid_maxflow.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>
#include <iomanip>

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace velmor {
namespace {

struct DigestPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

std::uint32_t lcg(std::uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// Soft discs of several colours on a noisy ground; `alpha_noise` also jitters
// the alpha channel so that the premultiplied cell colours vary.
DigestPicture blobs(int width, int height, std::uint32_t seed, int noise, bool alpha_noise)
{
    DigestPicture p{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    std::uint32_t state = seed;
    struct Blob {
        int x, y, r;
        int color[3];
    };
    std::vector<Blob> list;
    for (int i = 0; i < 6; ++i) {
        Blob b{static_cast<int>(lcg(state) % static_cast<std::uint32_t>(width)),
               static_cast<int>(lcg(state) % static_cast<std::uint32_t>(height)),
               static_cast<int>(lcg(state) % static_cast<std::uint32_t>(std::max(std::min(width, height) / 3, 2))) + 4,
               {static_cast<int>(lcg(state) % 256), static_cast<int>(lcg(state) % 256),
                static_cast<int>(lcg(state) % 256)}};
        list.push_back(b);
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int color[3] = {60, 120, 180};
            for (Blob const& b : list)
                if ((x - b.x) * (x - b.x) + (y - b.y) * (y - b.y) <= b.r * b.r)
                    std::copy_n(b.color, 3, color);
            std::uint8_t* px = &p.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            for (int c = 0; c < 3; ++c) {
                int const jitter = noise > 0 ? static_cast<int>(lcg(state) % static_cast<std::uint32_t>(2 * noise + 1)) - noise : 0;
                px[c] = static_cast<std::uint8_t>(std::clamp(color[c] + jitter, 0, 255));
            }
            px[3] = alpha_noise ? static_cast<std::uint8_t>(128 + lcg(state) % 128) : 255;
        }
    }
    return p;
}

// Vertical bands of hard-edged colours: long straight cuts with many ties.
DigestPicture stripes(int width, int height)
{
    DigestPicture p{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* px = &p.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            int const band = (x / 17 + y / 41) % 3;
            px[0] = band == 0 ? 230 : 20;
            px[1] = band == 1 ? 200 : 40;
            px[2] = band == 2 ? 210 : 60;
            px[3] = 255;
        }
    }
    return p;
}

DigestPicture flat(int width, int height)
{
    DigestPicture p{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    for (std::size_t i = 0; i < p.rgba.size(); i += 4) {
        p.rgba[i] = 90;
        p.rgba[i + 1] = 140;
        p.rgba[i + 2] = 30;
        p.rgba[i + 3] = 255;
    }
    return p;
}

DigestPicture fixture(char const* name)
{
    QImage const image = QImage(QString::fromUtf8(VELMOR_FIXTURES_DIR) + QString::fromUtf8(name))
                             .convertToFormat(QImage::Format_RGBA8888);
    DigestPicture p{image.width(), image.height(), {}};
    p.rgba.resize(static_cast<std::size_t>(p.width) * p.height * 4);
    for (int y = 0; y < p.height; ++y)
        std::copy_n(image.constScanLine(y), p.width * 4, p.rgba.data() + static_cast<std::size_t>(y) * p.width * 4);
    return p;
}

void paint_disc(std::vector<std::uint8_t>& mask, int width, int height, int cx, int cy, int r)
{
    for (int y = std::max(cy - r, 0); y <= std::min(cy + r, height - 1); ++y)
        for (int x = std::max(cx - r, 0); x <= std::min(cx + r, width - 1); ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
                mask[static_cast<std::size_t>(y) * width + x] = 255;
}

// A brush dragged from (x0, y0) to (x1, y1): discs along the segment.
void paint_line(std::vector<std::uint8_t>& mask, int width, int height, int x0, int y0, int x1, int y1, int r)
{
    int const steps = std::max(std::max(std::abs(x1 - x0), std::abs(y1 - y0)) / std::max(r / 2, 1), 1);
    for (int i = 0; i <= steps; ++i)
        paint_disc(mask, width, height, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps, r);
}

enum class Picked { Blobs, NoisyAlpha, Stripes, Flat, FixtureA, FixtureB };
enum class Selected { None, Disc, Half };

struct DigestCase {
    char const* name;
    Picked picture;
    int width, height;
    std::uint32_t seed;
    // The stroke: from (x0, y0) to (x1, y1) with brush radius r; equal ends
    // stamp one disc.
    int x0, y0, x1, y1, r;
    Selected selected;
    bool subtract;
    bool enhance_edge;
    int background_samples;
    int margin_percent;
    std::uint64_t digest;
};

DigestPicture make(DigestCase const& c)
{
    switch (c.picture) {
    case Picked::Blobs: return blobs(c.width, c.height, c.seed, 20, false);
    case Picked::NoisyAlpha: return blobs(c.width, c.height, c.seed, 35, true);
    case Picked::Stripes: return stripes(c.width, c.height);
    case Picked::Flat: return flat(c.width, c.height);
    case Picked::FixtureA: return fixture("/images/aseprite/ref/blend_addition.png");
    case Picked::FixtureB: return fixture("/images/aseprite/ref/blend_divide.png");
    }
    return {};
}

std::uint64_t digest_of(QuickSelectResult const& r)
{
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    for (std::uint8_t b : r.mask)
        mix(b);
    mix(static_cast<std::uint32_t>(r.bounds.x));
    mix(static_cast<std::uint32_t>(r.bounds.y));
    mix(static_cast<std::uint32_t>(r.bounds.width));
    mix(static_cast<std::uint32_t>(r.bounds.height));
    for (QuickSelectRun const& run : r.runs) {
        mix(static_cast<std::uint32_t>(run.y));
        mix(static_cast<std::uint32_t>(run.x0));
        mix(static_cast<std::uint32_t>(run.x1));
    }
    return h;
}

// clang-format off
DigestCase const cases[] = {
    {"blobs r1 dot",              Picked::Blobs, 200, 160, 7,   90, 70, 90, 70, 1,      Selected::None, false, false, 1200, 50, 0xbf87cb08fb1e2690},
    {"blobs r4 line",             Picked::Blobs, 240, 200, 8,   40, 50, 150, 120, 4,    Selected::None, false, false, 1200, 50, 0x6f97151fdeb15182},
    {"blobs r12 enhance",         Picked::Blobs, 300, 300, 9,   150, 140, 170, 160, 12, Selected::None, false, true,  1200, 50, 0x0ae932cf60d8ce28},
    {"blobs r25 view",            Picked::Blobs, 1000, 1000, 99, 700, 500, 700, 500, 25, Selected::None, false, false, 1200, 50, 0x8d6f0b6378de7e36},
    {"blobs r25 add next to sel", Picked::Blobs, 500, 400, 11,  250, 200, 290, 210, 25, Selected::Disc, false, false, 1200, 50, 0xe1a89af150648ab2},
    {"blobs r25 subtract",        Picked::Blobs, 500, 400, 11,  240, 190, 250, 200, 25, Selected::Disc, true,  false, 1200, 50, 0x732731f0d5f5a342},
    {"blobs r25 subtract enh",    Picked::Blobs, 500, 400, 12,  240, 190, 250, 200, 25, Selected::Half, true,  true,  1200, 50, 0x0f020a6d6c49d4ef},
    {"blobs r40 half sel enh",    Picked::Blobs, 600, 500, 13,  300, 250, 360, 300, 40, Selected::Half, false, true,  1200, 50, 0x2d5eeef09db48cf3},
    {"blobs corner top left",     Picked::Blobs, 300, 260, 14,  0, 0, 0, 0, 20,         Selected::None, false, false, 1200, 50, 0xbed48ee740ce1ceb},
    {"blobs edge right",          Picked::Blobs, 300, 260, 15,  299, 100, 299, 200, 9,  Selected::None, false, false, 1200, 50, 0xd41bb3f3584d1708},
    {"blobs edge bottom subtract",Picked::Blobs, 300, 260, 16,  150, 259, 200, 259, 9,  Selected::Half, true,  false, 1200, 50, 0x50fb0e69633ad849},
    {"blobs r100 view (2 x 2)",   Picked::Blobs, 1000, 1000, 99, 700, 500, 700, 500, 100, Selected::None, false, false, 1200, 50, 0x242ab023da4f9221},
    {"blobs r60 line (2 x 2)",    Picked::Blobs, 1100, 900, 17, 300, 300, 700, 500, 60, Selected::Disc, false, false, 1200, 50, 0x23a2ef6d58a444f2},
    {"blobs r300 (4 x 4)",        Picked::Blobs, 2000, 2000, 99, 1400, 1000, 1400, 1000, 300, Selected::None, false, false, 1200, 50, 0xbfb138ae6273b005},
    {"blobs r200 sub (8 x 8)",    Picked::Blobs, 4000, 2500, 18, 2000, 1250, 2300, 1300, 200, Selected::Disc, true, false, 1200, 100, 0x101369e54be607db},
    {"noisy alpha r16",           Picked::NoisyAlpha, 260, 220, 19, 130, 110, 130, 110, 16, Selected::None, false, false, 1200, 50, 0x4f0fee15d2194a3b},
    {"noisy alpha r30 enhance",   Picked::NoisyAlpha, 400, 400, 20, 100, 100, 300, 300, 30, Selected::Disc, false, true, 1200, 50, 0xcaf686ca6be84d60},
    {"noisy alpha weak model",    Picked::NoisyAlpha, 300, 300, 21, 150, 150, 150, 150, 14, Selected::None, false, false, 0, 50, 0x1a66c64be977c55c},
    {"noisy alpha few samples",   Picked::NoisyAlpha, 300, 300, 22, 150, 150, 160, 150, 14, Selected::None, false, false, 40, 0, 0x691e2a7c808cd7ca},
    {"stripes r10",               Picked::Stripes, 320, 240, 0, 160, 120, 160, 120, 10, Selected::None, false, false, 1200, 50, 0x6e12da856ba77d96},
    {"stripes r30 line",          Picked::Stripes, 640, 480, 0, 100, 100, 500, 380, 30, Selected::Half, false, false, 1200, 50, 0xf23175991c997828},
    {"flat r20",                  Picked::Flat, 300, 300, 0, 150, 150, 150, 150, 20,  Selected::None, false, false, 1200, 50, 0x94f9afbea3ad2d2c},
    {"flat r20 subtract",         Picked::Flat, 300, 300, 0, 150, 150, 150, 150, 20,  Selected::Disc, true,  false, 1200, 50, 0x13b58ba17448a740},
    {"fixture addition r8",       Picked::FixtureA, 0, 0, 0, 128, 128, 128, 128, 8,   Selected::None, false, false, 1200, 50, 0x807b9d76945f8bb2},
    {"fixture addition r20 line", Picked::FixtureA, 0, 0, 0, 30, 200, 220, 60, 20,    Selected::Half, false, true, 1200, 50, 0xc8d9fcde305f4f03},
    {"fixture divide r12",        Picked::FixtureB, 0, 0, 0, 60, 60, 60, 60, 12,      Selected::None, false, false, 1200, 50, 0x97e392b3d31967b4},
    {"fixture divide subtract",   Picked::FixtureB, 0, 0, 0, 128, 128, 140, 128, 16,  Selected::Disc, true, false, 1200, 50, 0x05bd1e11aa30cc7e},
};
// clang-format on

// One stroke of the table, solved by the given solver, with the cost of the
// cut it chose (summed in double from the capacities the graph was built with).
struct DigestRun {
    QuickSelectResult result;
    double cut_cost = 0.0;
};

template <typename Solve>
DigestRun run_digest_case(DigestCase const& c, DigestPicture const& picture, Solve const& solve_in_place)
{
    int const w = picture.width;
    int const h = picture.height;
    std::vector<std::uint8_t> stroke(static_cast<std::size_t>(w) * h, 0);
    paint_line(stroke, w, h, c.x0, c.y0, c.x1, c.y1, c.r);
    std::vector<std::uint8_t> selection;
    if (c.selected == Selected::Disc) {
        selection.assign(stroke.size(), 0);
        paint_disc(selection, w, h, (c.x0 + c.x1) / 2 - c.r, (c.y0 + c.y1) / 2, 2 * c.r);
    } else if (c.selected == Selected::Half) {
        selection.assign(stroke.size(), 0);
        for (int y = 0; y < h; ++y)
            std::fill_n(selection.data() + static_cast<std::size_t>(y) * w, (c.x0 + c.x1) / 2, std::uint8_t{255});
    }
    QuickSelectParams params;
    params.radius = c.r;
    params.subtract = c.subtract;
    params.enhance_edge = c.enhance_edge;
    params.background_samples = c.background_samples;
    params.margin_percent = c.margin_percent;
    params.random_seed = c.seed;
    Rect const rect{std::min(c.x0, c.x1) - c.r - 2, std::min(c.y0, c.y1) - c.r - 2,
                    std::abs(c.x1 - c.x0) + 2 * c.r + 5, std::abs(c.y1 - c.y0) + 2 * c.r + 5};
    DigestRun run;
    run.result = detail::quick_select_segment_solved_by(picture.rgba.data(), w, h, w * 4L,
        selection.empty() ? nullptr : selection.data(), stroke.data(), rect, params,
        [&](detail::GridMaxflow& graph) {
            // The capacities as built, kept in the frozen solver's plain form.
            velmor::test::ReferenceGridMaxflow built(graph.width, graph.height);
            built.neighbor_caps = graph.neighbor_caps;
            built.terminal_caps = graph.terminal_caps;
            built.flow = graph.flow;
            solve_in_place(graph);
            run.cut_cost = velmor::test::grid_cut_cost(built, [&](int node) { return graph.is_source_side(node); });
        });
    return run;
}

// The frozen solver on a copy of the graph; its cut is written back for the
// segmentation to read.
void solve_with_frozen_solver(detail::GridMaxflow& graph)
{
    velmor::test::ReferenceGridMaxflow frozen(graph.width, graph.height);
    frozen.neighbor_caps = graph.neighbor_caps;
    frozen.terminal_caps = graph.terminal_caps;
    frozen.flow = graph.flow;
    frozen.solve();
    graph.tree = frozen.tree;
}

// The pixels a result changes, as an image-sized byte map.
std::vector<std::uint8_t> changed_pixels(QuickSelectResult const& r, int width, int height)
{
    std::vector<std::uint8_t> map(static_cast<std::size_t>(width) * height, 0);
    for (QuickSelectRun const& run : r.runs)
        std::fill(map.begin() + static_cast<long>(run.y) * width + run.x0,
                  map.begin() + static_cast<long>(run.y) * width + run.x1 + 1, std::uint8_t{1});
    return map;
}

// With the frozen solver every stroke gives the bytes it always gave. Float
// steps taken in another order round differently, so where several cuts cost
// the same, the solver in use may take another of them: it may move at most a
// thousandth of the picture's pixels, and only to a cut of the frozen cut's cost.
TEST(QuickSelectDigest, StrokesKeepTheirBytesOrMovePixelsOnlyBetweenCutsOfEqualCost)
{
    bool const print = std::getenv("VELMOR_PRINT_QUICK_SELECT_DIGESTS") != nullptr;
    for (DigestCase const& c : cases) {
        SCOPED_TRACE(c.name);
        DigestPicture const picture = make(c);
        ASSERT_GT(picture.width, 0);
        DigestRun const frozen = run_digest_case(c, picture, solve_with_frozen_solver);
        std::uint64_t const digest = digest_of(frozen.result);
        if (print)
            std::printf("%-28s runs %6zu  0x%016" PRIx64 "\n", c.name, frozen.result.runs.size(), digest);
        EXPECT_FALSE(frozen.result.runs.empty());
        EXPECT_EQ(digest, c.digest);

        DigestRun const tuned = run_digest_case(c, picture, [](detail::GridMaxflow& graph) { graph.solve(); });
        std::vector<std::uint8_t> const before = changed_pixels(frozen.result, picture.width, picture.height);
        std::vector<std::uint8_t> const after = changed_pixels(tuned.result, picture.width, picture.height);
        long differing = 0;
        for (std::size_t i = 0; i < before.size(); ++i)
            differing += before[i] != after[i] ? 1 : 0;
        EXPECT_LE(differing, static_cast<long>(before.size() / 1000)) << differing << " pixels moved";
        if (differing > 0) {
            double const scale = std::max(std::abs(frozen.cut_cost), 1e-6);
            EXPECT_LE(std::abs(tuned.cut_cost - frozen.cut_cost) / scale, 1e-9)
                << std::setprecision(17) << tuned.cut_cost << " against " << frozen.cut_cost;
        }
    }
}

} // namespace
} // namespace velmor
