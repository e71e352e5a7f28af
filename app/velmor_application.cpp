/*
 * Receives file-open events and adjusts a few style hints. An event's path goes to
 * file_open_handler when one is set, else into a queue that take_start_files() empties. With the
 * handler set before the queue is taken, no path stays behind.
 */
#include "app/velmor_application.h"

#include <QFileOpenEvent>
#include <QFormLayout>

namespace velmor::app {

VelmorApplication::VelmorApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

VelmorApplication::~VelmorApplication()
{
    pending_file_opens.clear();
    file_open_handler = nullptr;
}

QList<QString> VelmorApplication::take_start_files(QList<QString> command_line_files)
{
    command_line_files.append(pending_file_opens);
    pending_file_opens.clear();
    return command_line_files;
}

bool VelmorApplication::event(QEvent* event)
{
    if (event->type() != QEvent::FileOpen) {
        return QApplication::event(event);
    }
    QString const path = static_cast<QFileOpenEvent*>(event)->file();
    if (!path.isEmpty()) {
        if (file_open_handler) {
            file_open_handler(path);
        } else {
            pending_file_opens.append(path);
        }
    }
    // Also true for an empty path: the event counts as handled and does not reach the base class.
    return true;
}

// A null base style makes QProxyStyle wrap the platform's default style.
InteractionHintsStyle::InteractionHintsStyle()
    : QProxyStyle(static_cast<QStyle*>(nullptr))
{
}

int InteractionHintsStyle::styleHint(
    StyleHint hint, QStyleOption const* option, QWidget const* widget, QStyleHintReturn* return_data) const
{
    switch (hint) {
    case SH_ToolButton_PopupDelay:
        // Milliseconds a tool button is held before its menu opens.
        return 300;
    case SH_Slider_AbsoluteSetButtons:
        return Qt::LeftButton;
    case SH_FormLayoutFieldGrowthPolicy:
        return QFormLayout::AllNonFixedFieldsGrow;
    case SH_FormLayoutLabelAlignment:
        return Qt::AlignLeft | Qt::AlignVCenter;
    default:
        return QProxyStyle::styleHint(hint, option, widget, return_data);
    }
}

} // namespace velmor::app
