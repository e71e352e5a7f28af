#include "ui/main_window/files/image_save_defaults.h"

#include "formats/ico/ico_document_io.h"
#include "ui/shell/settings/app_settings.h"

#include <QStringList>

#include <algorithm>
#include <cstdio>

namespace velmor::ui {

namespace {

QString key(char const* name)
{
    return QStringLiteral("saveOptions/") + QLatin1String(name);
}

bool in_palette_mode(Document const& document)
{
    return document.palette_editing() && !document.palette_editing()->colors.empty();
}

ImageSaveOptions stored_defaults()
{
    QSettings const settings = app_settings();
    ImageSaveOptions options;
    options.jpeg_quality = std::clamp(settings.value(key("jpegQuality"), options.jpeg_quality).toInt(), 0, 100);
    int const encoding = settings.value(key("bmpEncoding"), static_cast<int>(options.bmp_encoding)).toInt();
    if (encoding >= 0 && encoding <= static_cast<int>(bmp::Encoding::indexed2)) {
        options.bmp_encoding = static_cast<bmp::Encoding>(encoding);
    }
    int const palette = settings.value(key("bmpPaletteMode"), static_cast<int>(options.bmp_palette_mode)).toInt();
    if (palette >= 0 && palette <= static_cast<int>(bmp::PaletteMode::palette_file)) {
        options.bmp_palette_mode = static_cast<bmp::PaletteMode>(palette);
    }
    options.bmp_palette_path = settings.value(key("bmpPalettePath")).toString();
    QStringList const sizes = settings.value(key("icoSizes")).toStringList();
    std::vector<int> parsed;
    for (QString const& size : sizes) {
        int const value = size.toInt();
        if (value >= 1 && value <= 256) {
            parsed.push_back(value);
        }
    }
    if (!parsed.empty()) {
        options.ico_sizes = parsed;
    }
    options.ico_resample = std::clamp(settings.value(key("icoResample"), 0).toInt(), 0, 2);
    return options;
}

} // namespace

ImageSaveOptions image_save_defaults_for(Document const& document)
{
    ImageSaveOptions options = stored_defaults();
    int const longest = std::max(document.width(), document.height());
    std::vector<int> fitting;
    for (int size : options.ico_sizes) {
        if (size <= longest) {
            fitting.push_back(size);
        }
    }
    if (fitting.empty() && !options.ico_sizes.empty()) {
        fitting.push_back(*std::min_element(options.ico_sizes.begin(), options.ico_sizes.end()));
    }
    options.ico_sizes = fitting;
    for (Layer const& layer : document.layers()) {
        auto const found = layer.metadata().find(ico::cursor_hotspot_key);
        int x = 0;
        int y = 0;
        if (found != layer.metadata().end() && std::sscanf(found->second.c_str(), "%d,%d", &x, &y) == 2) {
            options.cursor_hotspot_x = x;
            options.cursor_hotspot_y = y;
        }
    }
    if (in_palette_mode(document)) {
        std::size_t const colors = document.palette_editing()->colors.size();
        options.bmp_encoding = colors <= 4 ? bmp::Encoding::indexed2
            : colors <= 16                 ? bmp::Encoding::indexed4
                                           : bmp::Encoding::indexed8;
    }
    return options;
}

void store_image_save_defaults(ImageSaveOptions const& options, Document const* document)
{
    QSettings settings = app_settings();
    settings.setValue(key("jpegQuality"), options.jpeg_quality);
    if (document == nullptr || !in_palette_mode(*document)) {
        settings.setValue(key("bmpEncoding"), static_cast<int>(options.bmp_encoding));
        settings.setValue(key("bmpPaletteMode"), static_cast<int>(options.bmp_palette_mode));
        settings.setValue(key("bmpPalettePath"), options.bmp_palette_path);
    }
    QStringList sizes;
    for (int size : options.ico_sizes) {
        sizes << QString::number(size);
    }
    settings.setValue(key("icoSizes"), sizes);
    settings.setValue(key("icoResample"), options.ico_resample);
}

} // namespace velmor::ui
