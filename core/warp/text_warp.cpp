/*
 * Stores a text layer's warp as text, builds its control mesh, and finds which point of the flat
 * text lands on a given warped point. The mesh is made for a box at the origin, distorted, then
 * moved to the box's left and top. The reverse lookup has no closed formula, so it searches: a
 * coarse net picks a start, damped Newton steps refine it, and a final test on distance and
 * position decides whether the match counts.
 */
#include "core/warp/text_warp.h"

#include "core/model/metadata_numbers.h"
#include "core/warp/warp_styles.h"

#include <cmath>
#include <limits>
#include <utility>

namespace velmor {
bool text_warp_is_identity(TextWarp const& warp)
{
    if (warp.style.empty() || warp.style == "warpNone") {
        return true;
    }
    // Each style is flat at bend 0, so only a distortion could still move anything. The test is
    // exact: a tiny bend is not an identity.
    return warp.bend == 0.0 && warp.horizontal_distortion == 0.0 && warp.vertical_distortion == 0.0;
}

std::string serialize_text_warp(TextWarp const& warp)
{
    std::string text = warp.style + ' ' + warp.orientation;
    for (double value : {warp.bend, warp.horizontal_distortion, warp.vertical_distortion, warp.left, warp.top,
             warp.right, warp.bottom, warp.baseline}) {
        text += ' ';
        text += format_metadata_number(value);
    }
    return text;
}

std::optional<TextWarp> parse_text_warp(std::string_view text)
{
    // An embedded NUL ends the text, as it would for a C string.
    text = text.substr(0, text.find('\0'));
    std::size_t at = 0;
    std::string_view const style = take_metadata_word(text, at);
    std::string_view const orientation = take_metadata_word(text, at);
    if (style.empty() || orientation.empty()) {
        return std::nullopt;
    }
    TextWarp warp;
    warp.style = std::string(style);
    warp.orientation = std::string(orientation);
    // Listed in the order serialize_text_warp writes them. A text of just "warpArc Hrzn" parses
    // too, and its zeros make it an identity warp.
    double* const numbers[] = {&warp.bend, &warp.horizontal_distortion, &warp.vertical_distortion, &warp.left,
        &warp.top, &warp.right, &warp.bottom, &warp.baseline};
    for (double* number : numbers) {
        // 0 when nothing is read; the position then stays, so every later number is 0 too.
        std::optional<double> const value = read_finite_metadata_number(text.substr(at), at);
        *number = value.value_or(0.0);
    }
    return warp;
}

std::optional<TextWarp> text_warp_from_layer(Layer const& layer)
{
    auto const found = layer.metadata().find(text_warp_metadata_key);
    if (found == layer.metadata().end()) {
        return std::nullopt;
    }
    return parse_text_warp(found->second);
}

std::optional<WarpMeshGrid> generate_text_warp_mesh(TextWarp const& warp)
{
    if (text_warp_is_identity(warp)) {
        return std::nullopt;
    }
    double const width = warp.right - warp.left;
    double const height = warp.bottom - warp.top;
    // An unknown style or a box without positive width and height is turned down in this call.
    std::optional<WarpMeshGrid> mesh =
        generate_style_warp_mesh(warp.style, warp.bend, warp.orientation == "Vrtc", width, height);
    if (!mesh) {
        return std::nullopt;
    }
    apply_warp_distortion(*mesh, warp.horizontal_distortion, warp.vertical_distortion);
    for (double& x : mesh->xs) {
        x += warp.left;
    }
    for (double& y : mesh->ys) {
        y += warp.top;
    }
    return mesh;
}

std::optional<WarpPoint> text_warp_source_point(TextWarp const& warp, WarpPoint warped)
{
    // An identity warp has no mesh, so it gives no value here rather than the point itself.
    std::optional<WarpMeshGrid> const mesh = generate_text_warp_mesh(warp);
    double const width = warp.right - warp.left;
    double const height = warp.bottom - warp.top;
    if (!mesh || !warp_mesh_is_evaluable(*mesh) || !(width > 0) || !(height > 0) || !std::isfinite(warped.first)
        || !std::isfinite(warped.second)) {
        return std::nullopt;
    }
    // The offset in pixels from the target to the surface at (u, v), where u and v are fractions
    // of the box. The search drives it to zero.
    auto miss = [&](double u, double v) {
        WarpPoint const at = evaluate_warp_mesh(*mesh, u, v);
        return std::pair{at.first - warped.first, at.second - warped.second};
    };
    auto distance = [](std::pair<double, double> d) { return std::hypot(d.first, d.second); };
    // The nearest of a coarse net over the box and a margin around it, so
    // that Newton's steps start on the right fold of a strong bend.
    constexpr int net = 32;
    constexpr double margin = 0.25;
    double u = 0.5;
    double v = 0.5;
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i <= net; ++i) {
        for (int j = 0; j <= net; ++j) {
            // Runs from -0.25 to 1.25 in steps of 1.5 / 32, about 0.047; i = 16 falls on the box's
            // middle, 0.5.
            double const cu = -margin + (1 + 2 * margin) * i / net;
            double const cv = -margin + (1 + 2 * margin) * j / net;
            double const d = distance(miss(cu, cv));
            if (d < best) {
                best = d;
                u = cu;
                v = cv;
            }
        }
    }
    constexpr double step = 1e-5;
    for (int iteration = 0; iteration < 30 && best > 1e-3; ++iteration) {
        auto const f = miss(u, v);
        auto const fu = miss(u + step, v);
        auto const fv = miss(u, v + step);
        // Forward differences for the Jacobian: a and b are the change of x along u and v, c and d
        // that of y.
        double const a = (fu.first - f.first) / step;
        double const b = (fv.first - f.first) / step;
        double const c = (fu.second - f.second) / step;
        double const d = (fv.second - f.second) / step;
        double const det = a * d - b * c;
        // Where the surface folds or collapses to a line the system has no usable solution; the
        // best point so far still goes to the final test.
        if (!std::isfinite(det) || std::abs(det) < 1e-12) {
            break;
        }
        // Cramer's rule for the step that would cancel the miss if the surface were flat here.
        double du = (d * f.first - b * f.second) / det;
        double dv = (a * f.second - c * f.first) / det;
        // Halved until the step gets closer: a fold never throws it off.
        for (int halving = 0; halving < 20; ++halving) {
            double const next = distance(miss(u - du, v - dv));
            // A step is taken only when it gets closer, so best never grows.
            if (next < best) {
                u -= du;
                v -= dv;
                best = next;
                break;
            }
            du /= 2;
            dv /= 2;
        }
    }
    // Only near the box: far beyond it the surface's polynomial reaches
    // any point somewhere, and none of it is the text.
    constexpr double reach = 2 * margin;
    // Looser than the 1e-3 the loop aims for, so a search that stopped early can still count. With
    // reach 0.5, u and v may lie between -0.5 and 1.5.
    if (best > 0.5 || u < -reach || u > 1 + reach || v < -reach || v > 1 + reach) {
        return std::nullopt;
    }
    // The flat text fills the box evenly, so fractions map straight back: left 100, width 200 and
    // u 0.25 give x = 150.
    return WarpPoint{warp.left + u * width, warp.top + v * height};
}

} // namespace velmor
