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
        "e64767ba3a1b7092",
        "318d0fee3de0713b",
        "104cc222a3bc89f2",
        "f097fe6bb0c13f15",
        "3781c7d434417482",
        "ca584155bbe32bcb",
        "66050cdba9ae38b5",
        "4a26c5f7b65c5d09",
        "fe9bcdd219374ea5",
        "4398929282603a91",
        "3a25cba137e34975",
        "4b239669e8ee111b",
        "f068890e498d9884",
        "ce19a4ed3e1507ef",
        "8518c5ad621d1994",
        "85fdfbf9249afdd7",
    };
    test::expect_recorded_seed_digests(recorded, styled_noise_document, {1, 3});
}
