/*
 * Gives a dialog a frameless dark look: a title bar with badge, title and close button above a
 * padded content area. The installer builds both as children of the dialog, stacks them in the
 * caller's layout and hands back the inner layout to fill. An event filter on the bar turns a
 * left-button press into a window move, and tells the position memory about it so that the place
 * is stored as the user's. The close button ends the dialog through accept or reject, so the
 * caller reads the choice from its result.
 */
#include "ui/shell/dialogs/dialog_chrome.h"

#include "ui/shell/dialogs/dialog_position.h"
#include "ui/shell/icons/app_icons.h"
#include "ui/shell/localization/translation_binding.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace velmor::ui {

namespace {

// The bar height of 34 and the button size of 46 by 34 are also set in code by the installer;
// change both together. The object names here must match those it assigns.
QString const chrome_style_sheet = QStringLiteral(
    "QDialog { background: #262626; color: #e6e6e6; border: 1px solid #1f1f1f; }"
    "#dialogChromeTitleBar { background: #4f4f4f; border-bottom: 1px solid #343434;"
    " min-height: 34px; max-height: 34px; }"
    "QLabel#dialogChromeVelmorBadge { background: transparent; border: none; }"
    "QLabel#dialogChromeTitleLabel { background: transparent; color: #f0f0f0; font-weight: 600; }"
    "QWidget#dialogChromeContent { background: #262626; }"
    "QToolButton#dialogChromeCloseButton { background: transparent; border: none; border-radius: 0px;"
    " padding: 0px; min-width: 46px; max-width: 46px; min-height: 34px; max-height: 34px; }"
    "QToolButton#dialogChromeCloseButton:hover { background: #c42b1c; border: none; }"
    "QToolButton#dialogChromeCloseButton:pressed { background: #9f2117; }"
    "QPushButton[compactSymbolButton=\"true\"] { padding: 0px; min-width: 22px; max-width: 22px;"
    " min-height: 22px; max-height: 22px; }");

// Moves the frameless dialog when its title bar is dragged. The window
// system's own move is asked for first (it snaps and respects the desktop);
// where it refuses, the drag is followed by hand.
class DialogChromeDragFilter : public QObject {
public:
    DialogChromeDragFilter(QDialog* dialog, QObject* parent)
        : QObject(parent)
        , dialog_(dialog)
    {
    }

    // A press on the badge or title label reaches the bar because labels leave mouse presses
    // unhandled, so these drag too. The close button takes its own presses and starts no drag.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) {
                break;
            }
            // The grip point within the frame: a press at (510, 310) on a frame at (400, 300)
            // gives (110, 10), and a pointer at (530, 320) later puts the frame at (420, 310).
            offset_ = mouse->globalPosition().toPoint() - dialog_->frameGeometry().topLeft();
            dragging_ = true;
            // Must come before the system move starts, since the position memory checks this mark
            // when the resulting move events arrive.
            note_dialog_drag_started(*dialog_);
            if (QWindow* window = dialog_->windowHandle(); window != nullptr && window->startSystemMove()) {
                // The window system now carries the window; following the pointer as well would
                // move it twice.
                dragging_ = false;
            }
            event->accept();
            return true;
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // A move event has no single causing button, so the held buttons are tested instead.
            if (!dragging_ || !(mouse->buttons() & Qt::LeftButton)) {
                break;
            }
            if (!dialog_->isMaximized() && !dialog_->isFullScreen()) {
                dialog_->move(mouse->globalPosition().toPoint() - offset_);
            }
            event->accept();
            return true;
        }
        case QEvent::MouseButtonRelease:
            dragging_ = false;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QDialog* dialog_;
    bool dragging_ = false;
    QPoint offset_;
};

QIcon close_cross_icon()
{
    // Drawn at twice the 16-pixel icon size: the 12-unit cross with its 2-unit pen shows as about
    // 6 pixels with a 1-pixel stroke.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(0xebeef2), 2);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.drawLine(QPointF(10, 10), QPointF(22, 22));
    painter.drawLine(QPointF(22, 10), QPointF(10, 22));
    painter.end();
    return QIcon(pixmap);
}

} // namespace

QVBoxLayout* install_dark_dialog_chrome(
    QDialog& dialog, QVBoxLayout* outer, QString const& title, DialogChromeCloseMode mode)
{
    dialog.setWindowTitle(title);
    // Changing window flags hides a visible window, so the chrome belongs before the dialog is
    // shown.
    dialog.setWindowFlag(Qt::FramelessWindowHint, true);
    // Appended after the dialog's own rules, so these win where selectors are equally specific.
    dialog.setStyleSheet(dialog.styleSheet() + chrome_style_sheet);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* title_bar = new QWidget(&dialog);
    title_bar->setObjectName(QStringLiteral("dialogChromeTitleBar"));
    title_bar->setFixedHeight(34);
    title_bar->setAttribute(Qt::WA_StyledBackground);
    title_bar->installEventFilter(new DialogChromeDragFilter(&dialog, title_bar));
    auto* bar_layout = new QHBoxLayout(title_bar);
    bar_layout->setContentsMargins(9, 0, 0, 0);
    bar_layout->setSpacing(8);

    auto* badge = new QLabel(title_bar);
    badge->setObjectName(QStringLiteral("dialogChromeVelmorBadge"));
    badge->setAlignment(Qt::AlignCenter);
    badge->setFixedSize(18, 18);
    badge->setPixmap(velmor_app_icon().pixmap(18, 18));
    bar_layout->addWidget(badge);

    auto* title_label = new QLabel(title, title_bar);
    title_label->setObjectName(QStringLiteral("dialogChromeTitleLabel"));
    // The stretch takes all spare width and keeps the close button at the right edge.
    bar_layout->addWidget(title_label, 1);

    bool const applies = mode == DialogChromeCloseMode::ApplyAndClose;
    auto* close_button = new QToolButton(title_bar);
    close_button->setObjectName(QStringLiteral("dialogChromeCloseButton"));
    close_button->setAutoRaise(false);
    // Keeps the button out of the Tab order, so keyboard focus stays with the dialog's own
    // widgets.
    close_button->setFocusPolicy(Qt::NoFocus);
    close_button->setFixedSize(46, 34);
    close_button->setIconSize(QSize(16, 16));
    close_button->setIcon(close_cross_icon());
    // Bound, so a dialog that follows a language switch re-texts it too.
    bind_translated_tooltip(close_button, applies ? QT_TRANSLATE_NOOP("QObject", "Apply and Close")
                                                  : QT_TRANSLATE_NOOP("QObject", "Close"), "QObject");
    apply_bound_translation(close_button);
    QObject::connect(close_button, &QToolButton::clicked, &dialog, [&dialog, applies] {
        if (applies) {
            dialog.accept();
        } else {
            dialog.reject();
        }
    });
    bar_layout->addWidget(close_button);

    auto* content = new QWidget(&dialog);
    // The screen fit looks up this name among the dialog's direct children and scrolls this
    // widget, leaving the title bar in place; keep the name, the parent and a box layout inside.
    content->setObjectName(QStringLiteral("dialogChromeContent"));
    auto* content_layout = new QVBoxLayout(content);
    content_layout->setContentsMargins(12, 12, 12, 12);
    content_layout->setSpacing(8);

    outer->addWidget(title_bar, 0);
    outer->addWidget(content, 1);
    return content_layout;
}

} // namespace velmor::ui
