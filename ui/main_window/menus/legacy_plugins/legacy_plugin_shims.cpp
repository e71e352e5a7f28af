/*
 * Chooses a built-in pixel operation from a plug-in's name, decides whether the active layer may
 * receive it and carries it out. The refusal check and the operation share one format test, so a
 * layer that passes the check does not make the operation throw. Locks and layer kinds are
 * examined only in the refusal check, which therefore has to run before the pixels are written.
 */
#include "ui/main_window/menus/legacy_plugins/legacy_plugin_shims.h"

#include "core/model/layer_locks.h"
#include "core/model/layer_metadata_flags.h"
#include "core/model/smart_object_metadata.h"
#include "ui/shell/localization/window_texts.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace velmor::ui {

namespace {

bool is_editable_8bit_pixels(PixelFormat format)
{
    // The shims address channels 0, 1 and 2 of each pixel, hence at least three.
    return format.bit_depth == BitDepth::bits_8 && format.channels > 2;
}

} // namespace

LegacyPluginShim legacy_plugin_shim_for_name(std::string_view name)
{
    std::string lower(name);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes of a non-ASCII name can be where char is signed.
    std::transform(lower.begin(), lower.end(), lower.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.find("greyscale") != std::string::npos) {
        return LegacyPluginShim::greyscale;
    }
    if (lower.find("white to transparent") != std::string::npos) {
        return LegacyPluginShim::white_to_transparent;
    }
    return LegacyPluginShim::none;
}

std::optional<QString> legacy_plugin_refusal(Document const& document, LegacyPluginShim shim)
{
    if (!document.active_layer_id()) {
        return WindowTexts::tr("Select a pixel layer before running the plug-in");
    }
    unsigned long long const id = *document.active_layer_id();
    Layer const* layer = document.find_layer(id);
    // Text and smart object layers pass this test on purpose of the later one, which answers them
    // with the rasterize sentence instead of asking for another layer. A missing layer gives
    // false, so the pointer is not dereferenced below.
    bool const carries_pixels = layer
        && (layer->kind() == LayerKind::pixel || layer->kind() == LayerKind::text
            || layer->kind() == LayerKind::smart_object);
    if (!carries_pixels || !is_editable_8bit_pixels(layer->pixels().format())) {
        return WindowTexts::tr("Select an editable 8-bit pixel layer before running the plug-in");
    }
    // A placed smart object is a pixel layer whose pixels are a rendering of
    // its contents; writing them in place would be lost at the next render.
    if (layer->kind() != LayerKind::pixel || layer_is_text(*layer) || layer_is_smart_object(*layer)) {
        return WindowTexts::tr("Rasterize Text and Smart Object layers before editing their pixels");
    }
    if (layer_effectively_locks_image_pixels(document.layers(), id)) {
        return WindowTexts::tr("Layer pixels are locked.");
    }
    // With three channels there is no alpha to protect, and the shim leaves such a buffer
    // unchanged, so the transparency lock is not consulted.
    if (shim == LegacyPluginShim::white_to_transparent && layer->pixels().format().channels >= 4
        && layer_effectively_locks_transparent_pixels(document.layers(), id)) {
        return WindowTexts::tr("Layer transparency is locked, so White to Transparent cannot change it.");
    }
    return std::nullopt;
}

void apply_legacy_plugin_shim(LegacyPluginShim shim, PixelBuffer& pixels)
{
    PixelFormat const format = pixels.format();
    if (!is_editable_8bit_pixels(format)) {
        throw std::invalid_argument("A legacy plug-in shim needs 8-bit pixels with three or more channels.");
    }
    if (shim == LegacyPluginShim::none || pixels.empty()
        || (shim == LegacyPluginShim::white_to_transparent && format.channels < 4)) {
        return;
    }
    int const channels = format.channels;
    for (int y = 0; y < pixels.height(); ++y) {
        // The pointer is fetched anew for each row, so nothing depends on one row following
        // directly on another in memory.
        std::uint8_t* pixel = pixels.row(y).data();
        for (int x = 0; x < pixels.width(); ++x, pixel += channels) {
            if (shim == LegacyPluginShim::greyscale) {
                // All three channels are read before any is overwritten. For 200, 100, 50 the sum
                // is 59.8 + 58.7 + 5.7 = 124.2, stored as 124.
                double const grey = 0.299 * pixel[0] + 0.587 * pixel[1] + 0.114 * pixel[2];
                auto const value = static_cast<std::uint8_t>(std::clamp<long>(std::lround(grey), 0, 255));
                pixel[0] = pixel[1] = pixel[2] = value;
            } else {
                // White (255, 255, 255) gives alpha 0, and 250, 240, 230 gives 255 - 230 = 25. One
                // channel at 0 makes the pixel opaque. The colour stays, and the former alpha does
                // not enter the result.
                pixel[3] = static_cast<std::uint8_t>(255 - std::min({pixel[0], pixel[1], pixel[2]}));
            }
        }
    }
}

} // namespace velmor::ui
