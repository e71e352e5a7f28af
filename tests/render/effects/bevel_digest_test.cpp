// The bytes of whole renders of documents whose layers carry bevels and
// embosses, against digests recorded from the per-pixel drawing of the
// bevel's shading: every style and technique, highlight and shadow modes
// (Linear Burn and Linear Dodge among them, which fade their colour), both
// directions, soften, a gloss contour, layer opacities, a mask that hides the
// effects and a stroke emboss, over transparent and opaque backdrops, through
// the screen render (with and without alpha, in one band and in several), the
// RGBA flattening and the RGB flattening with coverage. A change of how the
// bevel reaches the targets that moves one byte of one of them shows here.
#include "tests/render/layered_test_document.h"
#include "tests/render/render_digests.h"

#include <gtest/gtest.h>

#include <string>

using namespace velmor;

namespace {

BevelStyle const styles[] = {BevelStyle::inner_bevel, BevelStyle::outer_bevel, BevelStyle::emboss,
    BevelStyle::pillow_emboss, BevelStyle::stroke_emboss};

// Three noise layers with partial alphas, each with a bevel picked by
// `seed`; the first two lie partly outside the document.
Document beveled_noise_document(int seed, bool opaque_backdrop)
{
    int const width = 59 + seed % 7;
    int const height = 39 + seed % 5;
    Document document(width, height, PixelFormat::rgba8());
    unsigned long long id = 1;
    if (opaque_backdrop) {
        document.add_layer(test::noise_layer(id++, Rect{0, 0, width, height}, 57u + std::uint32_t(seed),
            BlendMode::normal, 255));
    }
    Rect const placements[] = {{-5, -3, 28, 21}, {width - 24, 8, 31, 23}, {13, 11, 27, 20}};
    for (int k = 0; k < 3; ++k) {
        int const pick = seed * 3 + k;
        auto mode = [&](int offset) {
            BlendMode const m = BlendMode((pick * 5 + offset * 11) % blend_mode_count);
            return m == BlendMode::pass_through ? BlendMode::normal : m;
        };
        Layer layer = test::noise_layer(id++, placements[k], 23u * std::uint32_t(pick + 1), BlendMode::normal,
            k == 2 ? 140 : 0);
        layer.set_opacity(k == 1 ? 0.6f : 1.0f);
        if (seed % 3 == 1 && k == 0) {
            layer.set_mask(test::ramp_mask(Rect{-1, -2, 24, 19}));
            layer.layer_style().mask_hides_effects = true;
        }
        LayerStyle& style = layer.layer_style();
        BevelEffect bevel;
        bevel.bevel_style = styles[pick % 5];
        bevel.technique = BevelTechnique(pick % 3);
        // Every fourth pick burns and dodges, the modes that fade the colour.
        bool const fading = pick % 4 == 3;
        bevel.highlight_blend_mode = fading ? BlendMode::linear_dodge : mode(0);
        bevel.shadow_blend_mode = fading ? BlendMode::linear_burn : mode(1);
        bevel.highlight_color = {250, std::uint8_t(200 + pick % 50), std::uint8_t(120 + pick * 3)};
        bevel.shadow_color = {std::uint8_t(10 + pick * 7), 20, std::uint8_t(90 - pick * 2)};
        bevel.highlight_opacity = k == 0 ? 1.0f : 0.7f;
        bevel.shadow_opacity = k == 2 ? 1.0f : 0.55f;
        bevel.angle = float(30 + pick * 47 % 360);
        bevel.altitude = float(20 + pick * 9 % 60);
        bevel.depth = 0.5f + float(pick % 4) * 0.75f;
        bevel.size = float(2 + pick % 6);
        bevel.soften = float(pick % 3);
        bevel.direction_up = pick % 2 == 0;
        if (pick % 5 == 2) {
            bevel.gloss_contour.points = {{0.0f, 0.0f}, {100.0f, 210.0f}, {255.0f, 70.0f}};
            bevel.gloss_anti_aliased = pick % 2 == 1;
        }
        style.bevels = {bevel};
        if (bevel.bevel_style == BevelStyle::stroke_emboss) {
            StrokeEffect stroke;
            stroke.size = float(2 + pick % 3);
            stroke.position = StrokePosition(pick % 3);
            style.strokes = {stroke};
        }
        document.add_layer(std::move(layer));
    }
    return document;
}

} // namespace

TEST(BevelDigests, BeveledDocumentsRenderTheRecordedBytes)
{
    char const* const recorded[] = {
        "74f3914bb76e196c",
        "41acc435f3f1092f",
        "21b33bbf19c7daa2",
        "a22317c74daba09f",
        "21df323661c736a5",
        "dc8d1ba421c96909",
        "281c0a6f01d68453",
        "02045bc2c24007b1",
        "cffa2d9e384091ba",
        "6c9b3d2b3027eb15",
        "834b34502982b5bd",
        "510a22bb7c5c9fbd",
        "22ce425bda7326f3",
        "62362de85af8a60b",
        "b31529eae51dc186",
        "e1827b04e2c4554d",
        "7ba17b9cfcc732b6",
        "a38b1f1820544bb5",
        "9553ac269c99acc5",
        "817bfc33942df385",
    };
    test::expect_recorded_seed_digests(recorded, beveled_noise_document, {1, 3});
}
