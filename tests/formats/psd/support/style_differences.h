/*
 * Compares two styles field by field and builds one line of text from the differences, which is
 * empty when the compared parts are equal. Effects in lists are named by position, such as
 * "strokes[1]; ". Only the members listed here are looked at, so a new member of LayerStyle goes
 * unreported until it is added.
 */
#pragma once

// Names the parts of two layer styles that differ, so that a failed
// comparison says where instead of dumping two objects' bytes.

#include "core/model/layer_style.h"

#include <string>

namespace velmor::psd::test {

inline std::string style_differences(LayerStyle const& a, LayerStyle const& b)
{
    std::string out;
    auto check = [&](char const* name, auto const& x, auto const& y) {
        // With different sizes only the counts are given, as in "strokes count 1 vs 2; ", and the
        // elements are not compared. This also keeps y[i] in range below.
        if (x.size() != y.size()) {
            out += std::string(name) + " count " + std::to_string(x.size()) + " vs " + std::to_string(y.size()) + "; ";
            return;
        }
        for (std::size_t i = 0; i < x.size(); ++i) {
            if (!(x[i] == y[i])) {
                out += std::string(name) + "[" + std::to_string(i) + "]; ";
            }
        }
    };
    if (a.show_effects != b.show_effects) {
        out += "show_effects; ";
    }
    if (a.mask_hides_effects != b.mask_hides_effects) {
        out += "mask_hides_effects; ";
    }
    check("drop_shadows", a.drop_shadows, b.drop_shadows);
    check("inner_shadows", a.inner_shadows, b.inner_shadows);
    check("outer_glows", a.outer_glows, b.outer_glows);
    check("inner_glows", a.inner_glows, b.inner_glows);
    check("color_overlays", a.color_overlays, b.color_overlays);
    check("gradient_overlays", a.gradient_overlays, b.gradient_overlays);
    check("pattern_overlays", a.pattern_overlays, b.pattern_overlays);
    check("strokes", a.strokes, b.strokes);
    check("bevels", a.bevels, b.bevels);
    check("satins", a.satins, b.satins);
    return out;
}

} // namespace velmor::psd::test
