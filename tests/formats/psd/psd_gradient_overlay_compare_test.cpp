#include "formats/psd/composite_image.h"
#include "formats/psd/document_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

using namespace velmor;
using namespace velmor::psd;

void collect_gradient_overlay_bounds(std::vector<Layer> const& layers, std::vector<Rect>& bounds)
{
    for (Layer const& layer : layers) {
        if (!layer.layer_style().gradient_overlays.empty()) {
            bounds.push_back(layer.bounds());
        }
        collect_gradient_overlay_bounds(layer.children(), bounds);
    }
}

double mean_difference_inside(PixelBuffer const& ours, PixelBuffer const& stored, Rect area)
{
    int const channels = int(ours.data().size() / (std::size_t(ours.width()) * std::size_t(ours.height())));
    int const left = std::max(area.x, 0);
    int const top = std::max(area.y, 0);
    int const right = std::min(area.x + area.width, ours.width());
    int const bottom = std::min(area.y + area.height, ours.height());
    double total = 0;
    long count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            std::size_t const at = (std::size_t(y) * std::size_t(ours.width()) + std::size_t(x)) * std::size_t(channels);
            for (int c = 0; c < channels; ++c) {
                total += std::abs(int(ours.data()[at + c]) - int(stored.data()[at + c]));
                ++count;
            }
        }
    }
    return count == 0 ? 0.0 : total / double(count);
}

// The gradient overlays of these files, drawn over their layers' boxes, meet
// the pictures the saving program stored. They pin down two things a plain
// sampler would get wrong: a classic gradient of only two stops is eased by
// its smoothness like longer ones, and a linear gradient at an angle spans the
// line through the box's centre only as far as it stays inside the box. Drawn
// unbent, the 87-degree text of layer_effects.psd comes to 2.6 and the
// 0-degree boxes of stroke-composite.psd to 4.9; drawn as long as the box's
// corners reach along the angle, the text comes to 4.5.
TEST(PsdGradientOverlays, MatchTheStoredPictureInsideTheirLayers)
{
    struct Case {
        char const* file;
        double most; // mean absolute difference per byte
    };
    for (Case const c : {Case{"layer_effects.psd", 2.0}, Case{"effects/stroke-composite.psd", 4.4}}) {
        ReadOptions options;
        options.keep_merged_composite = true;
        Document const document
            = DocumentIo::read_file(std::filesystem::path(VELMOR_FIXTURES_DIR) / "psd" / c.file, options);
        ASSERT_TRUE(document.metadata().composite) << c.file;
        PixelBuffer const& stored = *document.metadata().composite;
        MergedComposite const ours = merged_flatten_composite(document);
        ASSERT_EQ(ours.pixels.data().size(), stored.data().size()) << c.file;
        std::vector<Rect> boxes;
        collect_gradient_overlay_bounds(document.layers(), boxes);
        ASSERT_FALSE(boxes.empty()) << c.file;
        for (Rect const& box : boxes) {
            EXPECT_LT(mean_difference_inside(ours.pixels, stored, box), c.most)
                << c.file << " at " << box.x << ", " << box.y << " size " << box.width << " x " << box.height;
        }
    }
}

} // namespace
