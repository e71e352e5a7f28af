#include "core/warp/text_warp.h"

#include "core/model/metadata_numbers.h"
#include "core/warp/warp_styles.h"

namespace velmor {
bool text_warp_is_identity(TextWarp const& warp)
{
    if (warp.style.empty() || warp.style == "warpNone") {
        return true;
    }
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

} // namespace velmor
