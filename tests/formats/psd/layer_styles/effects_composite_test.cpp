#include "formats/psd/document_io.h"
#include "render/flatten/compositor.h"

#include "tests/formats/psd/support/fixture_blocks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>

using namespace velmor;
using namespace velmor::psd;

namespace {

// The document flattened and matted on white, the form in which a stored
// composite and ours can be compared whatever their transparency.
std::vector<double> matted(Document const& document)
{
    std::vector<unsigned char> coverage;
    PixelBuffer const rgb = Compositor().flatten_rgb8(document, &coverage);
    std::vector<double> out;
    auto const data = rgb.data();
    out.reserve(data.size());
    for (std::size_t i = 0; i < data.size(); ++i) {
        double const a = coverage.empty() ? 1.0 : coverage[i / 3] / 255.0;
        out.push_back(data[i] * a + 255.0 * (1.0 - a));
    }
    return out;
}

double mean_absolute_difference(std::vector<double> const& a, std::vector<double> const& b)
{
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        sum += std::abs(a[i] - b[i]);
    }
    return a.empty() ? 0.0 : sum / double(a.size());
}

void clear_styles(std::vector<Layer>& layers)
{
    for (Layer& layer : layers) {
        layer.layer_style() = LayerStyle{};
        clear_styles(layer.children());
    }
}

} // namespace

// Every fixture whose layers carry effects opens with them, and its
// composite is at least as close to the stored picture as without them;
// the figures of both are printed for the record.
TEST(EffectsComposite, FixturesWithEffectsMatchTheirStoredPictureAtLeastAsWell)
{
    std::set<std::string> files;
    for (auto const& block : test::fixture_blocks({"lfx2", "lmfx", "lfxs", "lrFX"})) {
        files.insert(block.file);
    }
    ASSERT_GT(files.size(), 15u);
    // Files whose stored picture the effects cannot bring closer yet:
    std::set<std::string> const expected_to_differ = {
        // The stored picture shows none of the file's enabled colour overlay.
        "effects/effects-enabled.psd",
        // Shape layers drawn from their solid-fill blocks, with interior
        // effects blended by fill opacity: neither is composited yet.
        "advanced-blending.psd",
        // Gradient and double strokes around type and shape layers whose
        // outlines come from vector data the program does not draw yet.
        "effect-stroke-gradient.psd",
        "effects/double-stroke-effects.psd",
    };
    int improved = 0;
    for (std::string const& file : files) {
        SCOPED_TRACE(file);
        std::filesystem::path const path = test::psd_fixture_dir() / file;
        ReadOptions stored_only;
        stored_only.composite_only = true;
        Document const stored = DocumentIo::read_file(path, stored_only);
        Document with_effects = DocumentIo::read_file(path, ReadOptions{});
        Document without_effects = with_effects;
        clear_styles(without_effects.layers());
        std::vector<double> const reference = matted(stored);
        double const before = mean_absolute_difference(matted(without_effects), reference);
        double const after = mean_absolute_difference(matted(with_effects), reference);
        std::printf("effects composite %-45s before %7.3f after %7.3f\n", file.c_str(), before, after);
        if (expected_to_differ.count(file) == 0) {
            EXPECT_LE(after, before + 0.05);
        }
        improved += after + 0.5 < before ? 1 : 0;
    }
    EXPECT_GE(improved, 12);
}
