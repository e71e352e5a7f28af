#pragma once

#include "core/model/document.h"
#include "core/pixels/pixel_buffer.h"

#include <QString>

#include <optional>
#include <string_view>

namespace velmor::ui {

// The built-in stand-ins for the two bundled test filters; no plug-in code
// ever runs.
enum class LegacyPluginShim {
    none,
    greyscale,
    white_to_transparent,
};

// Chosen from the plug-in's name, ignoring case: "greyscale" wins over
// "white to transparent" when a name holds both.
LegacyPluginShim legacy_plugin_shim_for_name(std::string_view name);

// Why the shim cannot run on the document's active layer, as a translated
// sentence for the status bar, or nothing when it can. Checks, in order: an
// active layer, an 8-bit pixel layer with three or more channels, no text or
// smart object, no image-pixel lock (a folder's included); White to
// Transparent also refuses a transparent-pixels lock, since it writes alpha.
std::optional<QString> legacy_plugin_refusal(Document const& document, LegacyPluginShim shim);

// Changes every pixel of an 8-bit buffer in place. Greyscale sets R, G and B
// to 0.299 R + 0.587 G + 0.114 B rounded half away from zero, alpha kept;
// White to Transparent sets alpha to 255 minus the smallest of R, G and B and
// leaves a buffer without alpha unchanged. Throws std::invalid_argument for a
// buffer that is not 8-bit with three or more channels.
void apply_legacy_plugin_shim(LegacyPluginShim shim, PixelBuffer& pixels);

} // namespace velmor::ui
