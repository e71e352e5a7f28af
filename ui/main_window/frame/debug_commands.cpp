// Developer commands of the window: the debug screenshot.

#include "ui/main_window/main_window.h"

#include "formats/shared/image_bytes.h"
#include "ui/libraries/shared/library_files.h"

#include <QFileInfo>
#include <QImage>
#include <QPixmap>

#include <stdexcept>

namespace velmor::ui {

bool MainWindow::save_debug_screenshot(QString const& path, QString const& widget_name, QRect const& rect)
{
    QWidget* target = this;
    if (!widget_name.isEmpty()) {
        target = findChild<QWidget*>(widget_name, Qt::FindChildrenRecursively);
        if (target == nullptr) {
            return false;
        }
    }
    bool const whole = rect.right() < rect.left() || rect.bottom() < rect.top();
    QPixmap const picture = whole ? target->grab() : target->grab(rect);
    // Encoded in memory and written whole, so a failed write never leaves a
    // truncated picture where an older one was.
    try {
        QImage const image = picture.toImage();
        return save_file_atomically(path, formats::encode_image_bytes(image, QFileInfo(path).suffix().toLatin1()));
    } catch (std::runtime_error const&) {
        return false;
    }
}

} // namespace velmor::ui
