#pragma once

// A file's bytes opened as the open command opens them, for the format
// tests: our readers where the registry has one, the toolkit's (with the
// file's own colour table and indices) else.

#include "formats/bridge/image_bridge.h"
#include "formats/psd/document_io.h"
#include "formats/registry/builtin_formats.h"
#include "formats/registry/format_registry.h"

#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

namespace velmor::testing {

inline Document open_like_the_window(std::vector<std::uint8_t> const& bytes, std::string const& extension)
{
    if (extension == "psd") {
        return psd::DocumentIo::read(bytes, {});
    }
    if (FormatHandler const* handler = builtin_format_registry().find_by_extension(extension)) {
        return handler->read(bytes).document;
    }
    QImage image;
    image.loadFromData(bytes.data(), int(bytes.size()));
    Document document = ui::document_from_qimage(image, "Layer");
    ui::apply_imported_color_table(document, bytes);
    return document;
}

} // namespace velmor::testing
