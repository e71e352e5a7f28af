#include "ui/shell/helpers/window_frame_margins.h"

#include <QWidget>

namespace velmor::ui {

QMargins window_frame_margins(QWidget const& window)
{
    QRect const frame = window.frameGeometry();
    QRect const inner = window.geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
        frame.bottom() - inner.bottom()};
}

} // namespace velmor::ui
