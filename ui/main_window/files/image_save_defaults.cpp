#include "ui/main_window/files/image_save_defaults.h"

#include "formats/ico/ico_document_io.h"
#include "formats/ico/icon_resample.h"
#include "ui/dialogs/export/image_save_option_settings.h"

#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

namespace velmor::ui {

namespace {

bool in_palette_mode(Document const& document)
{
    return document.palette_editing() && !document.palette_editing()->colors.empty();
}

std::optional<std::pair<int, int>> layer_hotspot(Layer const& layer)
{
    auto const found = layer.metadata().find(ico::cursor_hotspot_key);
    if (found == layer.metadata().end()) {
        return std::nullopt;
    }
    QStringList const parts = QString::fromStdString(found->second).split(QLatin1Char(','));
    bool x_ok = false;
    bool y_ok = false;
    int const x = parts.size() == 2 ? parts[0].toInt(&x_ok) : 0;
    int const y = parts.size() == 2 ? parts[1].toInt(&y_ok) : 0;
    if (!x_ok || !y_ok) {
        return std::nullopt;
    }
    return std::pair{x, y};
}

// The hotspot in pixels of the largest size to be written. That size's own
// layer, when it has a hotspot, gives it as it is; else the hotspot of the
// largest picture that carries one goes where the writer fits that picture
// into the square, scaled and centred.
std::optional<std::pair<int, int>> proposed_cursor_hotspot(Document const& document, std::vector<int> const& sizes)
{
    int const largest = sizes.empty() ? 0 : *std::max_element(sizes.begin(), sizes.end());
    Layer const* source = nullptr;
    std::pair<int, int> hotspot;
    for (Layer const& layer : document.layers()) {
        auto const found = layer_hotspot(layer);
        if (!found) {
            continue;
        }
        if (ico::is_icon_size_layer(layer) && layer.pixels().width() == largest) {
            return found;
        }
        std::int64_t const area = std::int64_t(layer.pixels().width()) * layer.pixels().height();
        if (source == nullptr || area > std::int64_t(source->pixels().width()) * source->pixels().height()) {
            source = &layer;
            hotspot = *found;
        }
    }
    if (source == nullptr) {
        return std::nullopt;
    }
    if (largest < 1) {
        return hotspot;
    }
    return ico::point_in_fitted_square(
        hotspot.first, hotspot.second, source->pixels().width(), source->pixels().height(), largest);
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
    if (auto const hotspot = proposed_cursor_hotspot(document, options.ico_sizes)) {
        options.cursor_hotspot_x = std::clamp(hotspot->first, 0, 255);
        options.cursor_hotspot_y = std::clamp(hotspot->second, 0, 255);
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
