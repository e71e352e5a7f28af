// The bytes of whole renders of documents whose layers carry drop shadows,
// outer glows, inner shadows and inner glows, against digests recorded from
// the per-pixel drawing of the effects' coverage: every blend mode, effect and
// layer opacities, a mask that hides the effects, shadows reaching past the
// document, over transparent and opaque backdrops, through the screen render
// (with and without alpha, in one band and in several), the RGBA flattening
// and the RGB flattening with coverage. A change of how the effects reach the
// targets that moves one byte of one of them shows here.
#include "tests/render/layered_test_document.h"
#include "tests/render/render_digests.h"

#include <gtest/gtest.h>

#include <string>

using namespace velmor;

namespace {

// Three noise layers with partial alphas, each with all four effects in
// modes picked by `seed`; the first two lie partly outside the document.
Document styled_noise_document(int seed, bool opaque_backdrop)
{
    int const width = 61 + seed % 7;
    int const height = 37 + seed % 5;
    Document document(width, height, PixelFormat::rgba8());
    unsigned long long id = 1;
    if (opaque_backdrop) {
        document.add_layer(test::noise_layer(id++, Rect{0, 0, width, height}, 91u + std::uint32_t(seed),
            BlendMode::normal, 255));
    }
    Rect const placements[] = {{-6, -4, 30, 22}, {width - 26, 9, 33, 24}, {14, 12, 28, 19}};
    for (int k = 0; k < 3; ++k) {
        int const pick = seed * 3 + k;
        auto mode = [&](int offset) { return BlendMode((pick * 5 + offset * 7) % blend_mode_count); };
        auto effect_mode = [&](int offset) {
            BlendMode const m = mode(offset);
            return m == BlendMode::pass_through ? BlendMode::normal : m;
        };
        Layer layer = test::noise_layer(id++, placements[k], 17u * std::uint32_t(pick + 1), BlendMode::normal,
            k == 2 ? 120 : 0);
        layer.set_opacity(k == 1 ? 0.7f : 1.0f);
        if (seed % 3 == 1 && k == 0) {
            layer.set_mask(test::ramp_mask(Rect{-2, -1, 26, 18}));
            layer.layer_style().mask_hides_effects = true;
        }
        LayerStyle& style = layer.layer_style();
        DropShadowEffect shadow;
        shadow.blend_mode = effect_mode(0);
        shadow.color = {std::uint8_t(20 + pick * 9), 30, std::uint8_t(200 - pick * 5)};
        shadow.opacity = k == 0 ? 1.0f : 0.6f;
        shadow.distance = float(3 + pick % 4);
        shadow.size = float(2 + pick % 5);
        shadow.spread = float((pick % 3) * 30);
        style.drop_shadows = {shadow};
        OuterGlowEffect glow;
        glow.blend_mode = effect_mode(1);
        glow.color = {250, std::uint8_t(120 + pick * 7), 40};
        glow.opacity = k == 2 ? 1.0f : 0.8f;
        glow.size = float(3 + pick % 4);
        glow.spread = float((pick % 4) * 25);
        style.outer_glows = {glow};
        InnerShadowEffect inner_shadow;
        inner_shadow.blend_mode = effect_mode(2);
        inner_shadow.size = float(2 + pick % 3);
        style.inner_shadows = {inner_shadow};
        InnerGlowEffect inner_glow;
        inner_glow.blend_mode = effect_mode(3);
        inner_glow.size = float(3 + pick % 3);
        inner_glow.source_edge = pick % 2 == 0;
        style.inner_glows = {inner_glow};
        document.add_layer(std::move(layer));
    }
    return document;
}

} // namespace

TEST(ShadowGlowDigests, StyledDocumentsRenderTheRecordedBytes)
{
    char const* const recorded[] = {
        "6ca36c62d4a102f1",
        "540b8b46c8b59eff",
        "bac2e281b92f1a6b",
        "b7aa7f42136cb497",
        "0187dfe16b497e11",
        "0a6bdab6eac77179",
        "f94298101bb14d5d",
        "6f9b8b5f51e8d731",
        "975cdc76935ac913",
        "a3c37f3bb0ba074b",
        "00cacddf523db3db",
        "4a41af5e27ebb539",
        "8d33dd7ff9801a8c",
        "fac26c60fcea58a7",
        "a69184350183daca",
        "6e398c70fd7f16ad",
    };
    test::expect_recorded_seed_digests(recorded, styled_noise_document, {1, 3});
}
