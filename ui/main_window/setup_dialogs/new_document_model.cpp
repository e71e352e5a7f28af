#include "ui/main_window/setup_dialogs/new_document_model.h"

#include "core/model/layer_locks.h"
#include "formats/bridge/image_bridge.h"
#include "ui/shell/helpers/layer_pixel_helpers.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

namespace velmor::ui {

Document make_new_document(int width, int height, QColor const& background, double resolution)
{
    Document document(width, height, PixelFormat::rgb8());
    if (std::isfinite(resolution) && resolution > 0.0) {
        double const ppi = std::clamp(resolution, 1.0, 9999.0);
        document.print_settings().horizontal_resolution = ppi;
        document.print_settings().vertical_resolution = ppi;
    }
    PixelFormat const background_format = background.alpha() == 0 ? PixelFormat::rgba8() : PixelFormat::rgb8();
    Layer& layer = document.add_pixel_layer("Background", make_solid_pixels(width, height, background, background_format));
    set_layer_locks_position(layer, true);
    document.add_pixel_layer("Paint Layer", PixelBuffer(width, height, PixelFormat::rgba8()));
    return document;
}

Document make_clipboard_document(QImage const& image, std::string const& layer_name)
{
    PixelBuffer pixels = pixels_from_image_rgba(image);
    if (pixels.width() != image.width() || pixels.height() != image.height()) {
        // The toolkit answers a conversion it has no memory for with a null
        // image rather than an exception.
        throw std::bad_alloc();
    }
    Document document(image.width(), image.height(), PixelFormat::rgba8());
    document.print_settings().horizontal_resolution = 72.0;
    document.print_settings().vertical_resolution = 72.0;
    document.add_pixel_layer(layer_name, std::move(pixels));
    return document;
}

QString new_document_memory_message(int width, int height)
{
    return QCoreApplication::translate("velmor::ui::MainWindow", "Not enough memory to create a %1 x %2 px document.")
        .arg(width)
        .arg(height);
}

} // namespace velmor::ui
