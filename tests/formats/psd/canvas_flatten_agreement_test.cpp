// The canvas draws a document through the screen walk into an RGBA8888 image
// (whole, or in patches when a part is repainted); Merge Visible, the file
// writers and the stored-picture comparison flatten it through the shared
// walk. For every fixture both must give the same picture, layer by layer,
// and it must match the picture the saving program stored.
#include "formats/psd/composite_image.h"
#include "formats/psd/document_io.h"
#include "render/screen/document_render.h"

#include "core/model/layer_bounds.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace velmor;
using namespace velmor::psd;

std::vector<std::string> composite_fixture_files();
std::string composite_test_name(testing::TestParamInfo<std::string> const& info);

namespace {

// The mean difference the stored-picture comparison allows, here taken over
// each layer's own area, so that one layer drawn wrong is not lost in a
// large picture.
constexpr double allowed_mean_difference = 2.0;

// The canvas image as it shows over white: the flattened picture's matte.
PixelBuffer matted_on_white(QImage const& image)
{
    PixelBuffer out(image.width(), image.height(), PixelFormat::rgb8());
    for (int y = 0; y < image.height(); ++y) {
        uchar const* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            int const a = row[x * 4 + 3];
            std::uint8_t* p = out.pixel(x, y);
            for (int c = 0; c < 3; ++c) {
                p[c] = std::uint8_t((row[x * 4 + c] * a + 255 * (255 - a) + 127) / 255);
            }
        }
    }
    return out;
}

// The canvas's repaint of the whole document in four patches that meet in
// the middle, so effects are cut where a patch ends.
QImage canvas_patches(Document const& document)
{
    int const w = document.width();
    int const h = document.height();
    QRegion region;
    region += QRect(0, 0, w / 2, h / 2);
    region += QRect(w / 2, 0, w - w / 2, h / 2);
    region += QRect(0, h / 2, w / 2, h - h / 2);
    region += QRect(w / 2, h / 2, w - w / 2, h - h / 2);
    QImage out(w, h, QImage::Format_RGBA8888);
    out.fill(Qt::transparent);
    for (ui::RenderedDocumentPatch const& patch : ui::qimage_patches_from_document_region(document, region, true)) {
        QImage const image = patch.image.convertToFormat(QImage::Format_RGBA8888);
        for (int y = 0; y < patch.rect.height(); ++y) {
            std::copy_n(image.constScanLine(y), std::size_t(patch.rect.width()) * 4,
                out.scanLine(patch.rect.y() + y) + std::size_t(patch.rect.x()) * 4);
        }
    }
    return out;
}

double mean_difference_over(PixelBuffer const& a, PixelBuffer const& b, Rect r)
{
    double total = 0;
    for (int y = r.y; y < r.y + r.height; ++y) {
        for (int x = r.x; x < r.x + r.width; ++x) {
            for (int c = 0; c < 3; ++c) {
                total += std::abs(int(a.pixel(x, y)[c]) - int(b.pixel(x, y)[c]));
            }
        }
    }
    return total / (3.0 * double(r.width) * double(r.height));
}

struct LayerArea {
    std::string name;
    Rect rect;
};

// Every layer's area with its effects, inside the document, and the whole
// document; groups by their children.
void collect_areas(std::vector<Layer> const& layers, Rect document_rect, std::vector<LayerArea>& out)
{
    for (Layer const& layer : layers) {
        if (layer.kind() == LayerKind::group) {
            collect_areas(layer.children(), document_rect, out);
            continue;
        }
        Rect const r = intersect_rect(layer_bounds_with_effects(layer, layer_pixel_bounds(layer)), document_rect);
        if (!r.empty()) {
            out.push_back({layer.name(), r});
        }
    }
}

// The worst layer area's mean difference between two pictures.
LayerArea worst_area(PixelBuffer const& a, PixelBuffer const& b, std::vector<LayerArea> const& areas, double& worst)
{
    worst = 0;
    LayerArea at;
    for (LayerArea const& area : areas) {
        double const d = mean_difference_over(a, b, area.rect);
        if (d > worst) {
            worst = d;
            at = area;
        }
    }
    return at;
}

class CanvasFlattenAgreement : public testing::TestWithParam<std::string> {};

TEST_P(CanvasFlattenAgreement, TheCanvasShowsTheFlattenedPictureLayerByLayer)
{
    static std::map<std::string, std::string> const expected_to_differ = {
#include "tests/formats/psd/psd_composite_expected_differences.inc"
    };
    std::string const& name = GetParam();
    ReadOptions options;
    options.keep_merged_composite = true;
    Document const document =
        DocumentIo::read_file(std::filesystem::path(VELMOR_FIXTURES_DIR) / "psd" / name, options);
    Rect const document_rect = Rect::from_size(document.width(), document.height());
    std::vector<LayerArea> areas{{"the whole document", document_rect}};
    collect_areas(document.layers(), document_rect, areas);

    PixelBuffer const flat = merged_flatten_composite(document).pixels;
    PixelBuffer const canvas = matted_on_white(ui::qimage_from_document(document, true));
    PixelBuffer const patches = matted_on_white(canvas_patches(document));
    for (auto const& [label, shown] : {std::pair{"whole canvas", &canvas}, std::pair{"canvas patches", &patches}}) {
        double worst = 0;
        LayerArea const at = worst_area(*shown, flat, areas, worst);
        EXPECT_LT(worst, allowed_mean_difference) << label << " against the flattened picture, over " << at.name;
    }

    if (!document.metadata().composite || expected_to_differ.count(name) != 0) {
        return;
    }
    PixelBuffer const& stored = *document.metadata().composite;
    // Saved without full compatibility, the stored picture is left white.
    if (std::all_of(stored.data().begin(), stored.data().end(), [](auto v) { return v == 255; })) {
        return;
    }
    double const whole = mean_difference_over(canvas, stored, document_rect);
    EXPECT_LT(whole, allowed_mean_difference) << "the canvas against the stored picture";
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Psd, CanvasFlattenAgreement, testing::ValuesIn(composite_fixture_files()), composite_test_name);

// The layer whose canvas look was reported: its glow over red and green
// only, the blue of the grey beneath kept, as the stored picture has it.
TEST(CanvasFlattenAgreement, TheInnerGlowLayerOfLayerEffectsKeepsTheBlueBeneathOnTheCanvas)
{
    ReadOptions options;
    options.keep_merged_composite = true;
    Document const document =
        DocumentIo::read_file(std::filesystem::path(VELMOR_FIXTURES_DIR) / "psd" / "layer_effects.psd", options);
    ASSERT_TRUE(document.metadata().composite.has_value());
    PixelBuffer const& stored = *document.metadata().composite;
    Layer const* glow = nullptr;
    for (Layer const& layer : document.layers()) {
        if (layer.name() == "Inner Glow") {
            glow = &layer;
        }
    }
    ASSERT_NE(glow, nullptr);
    Rect const area = intersect_rect(layer_bounds_with_effects(*glow, layer_pixel_bounds(*glow)),
        Rect::from_size(document.width(), document.height()));
    PixelBuffer const canvas = matted_on_white(ui::qimage_from_document(document, true));
    PixelBuffer const flat = merged_flatten_composite(document).pixels;
    EXPECT_LT(mean_difference_over(canvas, stored, area), allowed_mean_difference);
    EXPECT_LT(mean_difference_over(flat, stored, area), allowed_mean_difference);
    // A pixel of the glow's darkened edge: red and green drawn, blue the grey's.
    std::uint8_t const* shown = canvas.pixel(107, 192);
    std::uint8_t const* want = stored.pixel(107, 192);
    EXPECT_LT(int(shown[0]), int(want[2]) - 20);
    EXPECT_NEAR(int(shown[2]), int(want[2]), 2);
}
