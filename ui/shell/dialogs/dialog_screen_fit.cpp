#include "ui/shell/dialogs/dialog_screen_fit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpacerItem>
#include <QTimer>

#include <algorithm>

namespace velmor::ui {

namespace {

constexpr char installed_property[] = "velmor.dialogScreenFit";

QMargins reported_frame(QWidget const& window)
{
    QRect const frame = window.frameGeometry();
    QRect const inner = window.geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
        frame.bottom() - inner.bottom()};
}

QScreen* dialog_screen(QDialog const& dialog)
{
    if (dialog.isVisible()) {
        if (QScreen* here = QGuiApplication::screenAt(dialog.frameGeometry().center())) {
            return here;
        }
    }
    if (QWidget const* parent = dialog.parentWidget(); parent != nullptr && parent->screen() != nullptr) {
        return parent->screen();
    }
    return dialog.screen() != nullptr ? dialog.screen() : QGuiApplication::primaryScreen();
}

bool holds_dialog_buttons(QLayoutItem* item)
{
    if (QWidget* widget = item->widget()) {
        if (qobject_cast<QDialogButtonBox*>(widget) != nullptr || widget->findChild<QDialogButtonBox*>() != nullptr) {
            return true;
        }
        auto const* button = qobject_cast<QPushButton*>(widget);
        return button != nullptr && button->isDefault();
    }
    if (QLayout* layout = item->layout()) {
        for (int index = 0; index < layout->count(); ++index) {
            if (holds_dialog_buttons(layout->itemAt(index))) {
                return true;
            }
        }
    }
    return false;
}

// The row of the dialog's buttons: the last item of its layout that is not
// a spacer, when it holds them. A dialog whose buttons sit elsewhere (beside
// its content) has none, and its buttons scroll with the rest.
int button_row_index(QBoxLayout const& layout)
{
    for (int index = layout.count() - 1; index >= 0; --index) {
        QLayoutItem* item = layout.itemAt(index);
        if (item->spacerItem() != nullptr) {
            continue;
        }
        return holds_dialog_buttons(item) ? index : -1;
    }
    return -1;
}

// Moves the item at `index` of `from` to the end of `to`, with its stretch
// and alignment; the widgets it holds become children of `to`'s widget.
void move_layout_item(QBoxLayout& from, int index, QBoxLayout& to)
{
    int const stretch = from.stretch(index);
    QLayoutItem* item = from.takeAt(index);
    if (QWidget* widget = item->widget()) {
        to.addWidget(widget, stretch, item->alignment());
        delete item;
    } else if (QLayout* layout = item->layout()) {
        to.addLayout(layout, stretch);
    } else {
        to.addItem(item);
        to.setStretch(to.count() - 1, stretch);
    }
}

bool vertical(QBoxLayout const& layout)
{
    return layout.direction() == QBoxLayout::TopToBottom || layout.direction() == QBoxLayout::BottomToTop;
}

// The widget that holds what the dialog shows below any title bar of its
// own, with `host` the layout it sits in: the dark chrome's content area as
// it is, or a new widget that takes over the items of the dialog's own
// vertical layout. Null when the dialog is laid out another way.
QWidget* content_to_scroll(QDialog& dialog, QBoxLayout*& host)
{
    auto* top = qobject_cast<QBoxLayout*>(dialog.layout());
    if (top == nullptr || !vertical(*top)) {
        return nullptr;
    }
    host = top;
    auto* chrome = dialog.findChild<QWidget*>(QStringLiteral("dialogChromeContent"), Qt::FindDirectChildrenOnly);
    if (chrome != nullptr && top->indexOf(chrome) >= 0 && qobject_cast<QBoxLayout*>(chrome->layout()) != nullptr) {
        return chrome;
    }
    auto* body = new QWidget(&dialog);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(top->contentsMargins());
    layout->setSpacing(top->spacing());
    while (top->count() > 0) {
        move_layout_item(*top, 0, *layout);
    }
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addWidget(body, 1);
    return body;
}

// Puts the dialog's content into a scroll area, its row of buttons below it.
bool scroll_dialog_content(QDialog& dialog)
{
    QBoxLayout* host = nullptr;
    QWidget* content = content_to_scroll(dialog, host);
    if (content == nullptr) {
        return false;
    }
    auto* layout = static_cast<QBoxLayout*>(content->layout());
    int const place = host->indexOf(content);
    int const stretch = host->stretch(place);
    host->removeWidget(content);
    host->setSizeConstraint(QLayout::SetDefaultConstraint);

    auto* scroll = new QScrollArea(&dialog);
    scroll->setObjectName(QStringLiteral("dialogScreenFitScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    host->insertWidget(place, scroll, std::max(stretch, 1));

    if (int const row = button_row_index(*layout); row >= 0) {
        auto* buttons = new QWidget(&dialog);
        buttons->setObjectName(QStringLiteral("dialogScreenFitButtonRow"));
        auto* row_layout = new QVBoxLayout(buttons);
        QMargins const margins = layout->contentsMargins();
        int const gap = layout->spacing() >= 0 ? layout->spacing() : 6;
        row_layout->setContentsMargins(margins.left(), gap, margins.right(), margins.bottom());
        move_layout_item(*layout, row, *row_layout);
        layout->setContentsMargins(margins.left(), margins.top(), margins.right(), 0);
        host->insertWidget(place + 1, buttons, 0);
    }
    // The content keeps the width it was laid out for (and at least the
    // dialog's own least width): the least widths its layout adds up can
    // squeeze a row of buttons below their texts, and the scroll bar reaches
    // what the screen cannot show. A row of the layout's own, so that texts
    // that grow (another language) still widen it.
    int const laid_out = std::max(dialog.minimumWidth(), content->sizeHint().width());
    layout->addItem(new QSpacerItem(laid_out, 0, QSizePolicy::Minimum, QSizePolicy::Fixed));
    scroll->setWidget(content);
    return true;
}

// Fits the dialog as it shows, once the window manager has framed it (the
// frame may be larger than the one expected), and after it grows.
class DialogScreenFit final : public QObject {
public:
    explicit DialogScreenFit(QDialog& dialog)
        : QObject(&dialog)
        , dialog_(dialog)
    {
    }

    void fit()
    {
        if (fitting_) {
            return;
        }
        fitting_ = true;
        fit_now();
        fitting_ = false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &dialog_) {
            return false;
        }
        switch (event->type()) {
        case QEvent::Show:
            fit();
            framed_ = !reported_frame(dialog_).isNull();
            break;
        case QEvent::Resize:
            if (dialog_.isVisible()) {
                fit_later();
            }
            break;
        case QEvent::Move:
            if (!framed_ && dialog_.isVisible() && !reported_frame(dialog_).isNull()) {
                framed_ = true;
                fit_later();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void fit_later()
    {
        if (queued_) {
            return;
        }
        queued_ = true;
        QTimer::singleShot(0, this, [this] {
            queued_ = false;
            if (dialog_.isVisible()) {
                fit();
            }
        });
    }

    void fit_now()
    {
        QScreen const* screen = dialog_screen(dialog_);
        if (screen == nullptr) {
            return;
        }
        QRect const area = screen->availableGeometry();
        QMargins const frame = expected_window_frame(dialog_);
        QSize const room = window_room_in(area, frame);
        if (room.isEmpty()) {
            return;
        }
        QSize const size = dialog_.size();
        if (size.width() > room.width() || size.height() > room.height()) {
            QSize const needs = dialog_.minimumSizeHint();
            if (!scrolls_ && (needs.width() > room.width() || needs.height() > room.height())) {
                scrolls_ = scroll_dialog_content(dialog_);
            }
            dialog_.setMinimumSize(dialog_.minimumSize().boundedTo(room));
            dialog_.resize(size.boundedTo(room));
        }
        // While the window manager reparents a dialog into its frame, the
        // dialog is reported at the screen's corner with the frame above and
        // left of it; a move asked for then would land after the manager's
        // own placement and leave the dialog in the corner.
        if (!reported_frame(dialog_).isNull() && dialog_.geometry().topLeft() == QPoint(0, 0)) {
            return;
        }
        QPoint const at = dialog_.frameGeometry().topLeft();
        QPoint const place = frame_position_in(area, dialog_.size().grownBy(frame), at);
        if (place != at) {
            dialog_.move(place);
        }
    }

    QDialog& dialog_;
    bool fitting_ = false;
    bool queued_ = false;
    bool framed_ = false;
    bool scrolls_ = false;
};

class EveryDialogScreenFit final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* dialog = qobject_cast<QDialog*>(watched); dialog != nullptr && dialog->isWindow()) {
                keep_dialog_on_screen(*dialog);
            }
        }
        return false;
    }
};

} // namespace

QSize window_room_in(QRect const& area, QMargins const& frame)
{
    return QSize(std::max(0, area.width() - frame.left() - frame.right()),
        std::max(0, area.height() - frame.top() - frame.bottom()));
}

QPoint frame_position_in(QRect const& area, QSize frame_size, QPoint wanted)
{
    int const x = std::clamp(wanted.x(), area.left(), std::max(area.left(), area.right() - frame_size.width() + 1));
    int const y = std::clamp(wanted.y(), area.top(), std::max(area.top(), area.bottom() - frame_size.height() + 1));
    return QPoint(x, y);
}

QMargins expected_window_frame(QWidget const& window)
{
    QMargins const own = reported_frame(window);
    if (!own.isNull() || !window.isWindow() || (window.windowFlags() & Qt::FramelessWindowHint)
        || window.windowType() == Qt::Popup || window.windowType() == Qt::ToolTip) {
        return own;
    }
    QWidget const* parent = window.parentWidget();
    QWidget const* top = parent != nullptr ? parent->window() : nullptr;
    return top != nullptr && top != &window ? reported_frame(*top) : QMargins();
}

void move_window_frame_to(QWidget& window, QPoint place)
{
    bool const unframed = window.frameGeometry().topLeft() == window.geometry().topLeft();
    if (window.testAttribute(Qt::WA_WState_Created) && unframed) {
        QMargins const frame = expected_window_frame(window);
        place += QPoint(frame.left(), frame.top());
    }
    window.move(place);
}

void keep_dialog_on_screen(QDialog& dialog)
{
    if (dialog.property(installed_property).toBool()) {
        return;
    }
    dialog.setProperty(installed_property, true);
    auto* fit = new DialogScreenFit(dialog);
    dialog.installEventFilter(fit);
    if (dialog.isVisible()) {
        fit->fit();
    }
}

void keep_every_dialog_on_screen(QObject& owner)
{
    static QPointer<QObject> installed;
    if (qApp == nullptr || installed != nullptr) {
        return;
    }
    installed = new EveryDialogScreenFit(&owner);
    qApp->installEventFilter(installed);
}

} // namespace velmor::ui
