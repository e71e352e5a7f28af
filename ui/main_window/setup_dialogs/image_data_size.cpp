#include "ui/main_window/setup_dialogs/image_data_size.h"

#include <QCoreApplication>

#include <algorithm>
#include <stdexcept>

namespace velmor::ui {

QString format_image_data_size(int width, int height, PixelFormat const& format)
{
    double pixel_bytes = 0.0;
    try {
        pixel_bytes = static_cast<double>(bytes_per_pixel(format));
    } catch (std::invalid_argument const&) {
        // A label is no place to fail; a format without a size takes no room.
        pixel_bytes = 0.0;
    }
    // In doubles: 30000 x 30000 x 16 bytes does not fit 32 bits.
    double const bytes = static_cast<double>(std::max(width, 0)) * static_cast<double>(std::max(height, 0)) * pixel_bytes;
    if (bytes >= 1048576.0) {
        return QCoreApplication::translate("QObject", "%1M").arg(bytes / 1048576.0, 0, 'f', 1);
    }
    return QCoreApplication::translate("QObject", "%1K").arg(bytes / 1024.0, 0, 'f', 1);
}

} // namespace velmor::ui
