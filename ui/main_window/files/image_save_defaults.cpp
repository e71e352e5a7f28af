#include "ui/main_window/files/image_save_defaults.h"

#include "formats/ico/ico_document_io.h"
#include "ui/dialogs/export/image_save_option_settings.h"

#include <QStringList>

#include <algorithm>

namespace velmor::ui {

namespace {

bool in_palette_mode(Document const& document)
{
    return document.palette_editing() && !document.palette_editing()->colors.empty();
}

} // namespace

ImageSaveOptions image_save_defaults_for(Document const& document)
{
    ImageSaveOptions options = load_image_save_option_defaults();
    int const longest = std::max(document.width(), document.height());
    std::vector<int> fitting;
    for (int size : options.ico_sizes) {
        if (size <= longest) {
            fitting.push_back(size);
        }
    }
    if (fitting.empty() && !options.ico_sizes.empty()) {
        fitting.push_back(options.ico_sizes.front());
    }
    options.ico_sizes = fitting;
    // The lowest top-level layer with a well-formed hotspot gives it; a
    // cursor's hotspot lies inside its at most 256-pixel image.
    for (Layer const& layer : document.layers()) {
        auto const found = layer.metadata().find(ico::cursor_hotspot_key);
        if (found == layer.metadata().end()) {
            continue;
        }
        QStringList const parts = QString::fromStdString(found->second).split(QLatin1Char(','));
        bool x_ok = false;
        bool y_ok = false;
        int const x = parts.size() == 2 ? parts[0].toInt(&x_ok) : 0;
        int const y = parts.size() == 2 ? parts[1].toInt(&y_ok) : 0;
        if (x_ok && y_ok) {
            options.cursor_hotspot_x = std::clamp(x, 0, 255);
            options.cursor_hotspot_y = std::clamp(y, 0, 255);
            break;
        }
    }
    if (in_palette_mode(document)) {
        std::size_t const colors = document.palette_editing()->colors.size();
        options.bmp_encoding = colors < 5 ? bmp::Encoding::indexed2
            : colors < 17                 ? bmp::Encoding::indexed4
                                          : bmp::Encoding::indexed8;
        options.bmp_palette_mode = bmp::PaletteMode::exact;
    }
    return options;
}

void store_image_save_defaults(ImageSaveOptions const& options, Document const* document)
{
    ImageSaveOptions stored = options;
    // A palette document's BMP choices follow its palette; they must not
    // replace what the user picked for ordinary images.
    if (document != nullptr && in_palette_mode(*document)) {
        ImageSaveOptions const previous = load_image_save_option_defaults();
        stored.bmp_encoding = previous.bmp_encoding;
        stored.bmp_palette_mode = previous.bmp_palette_mode;
        stored.bmp_palette_path = previous.bmp_palette_path;
    }
    save_image_save_option_defaults(stored);
}

} // namespace velmor::ui
