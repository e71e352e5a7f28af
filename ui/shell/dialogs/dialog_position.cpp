#include "ui/shell/dialogs/dialog_position.h"

#include "ui/shell/settings/app_settings.h"
#include "ui/shell/dialogs/dialog_anchor.h"
#include "ui/shell/dialogs/dialog_screen_fit.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace velmor::ui {

namespace {

char const* const memory_id_property = "velmor.dialogPositionMemoryId";
char const* const memory_installed_property = "velmor.dialogPositionMemoryInstalled";
char const* const keep_clear_property = "velmor.dialogKeepClearOf";
char const* const drag_started_property = "velmor.dialogDragStarted";

QString position_memory_id(QDialog const& dialog)
{
    QString const id = dialog.property(memory_id_property).toString();
    return id.isEmpty() ? dialog.objectName() : id;
}

// With the frame the window manager will draw, so that a dialog placed
// before it is framed keeps its title bar and lower edge on the screen.
QSize dialog_size(QWidget const& widget)
{
    if (widget.isVisible()) {
        return widget.size().grownBy(expected_window_frame(widget));
    }
    QSize size = widget.testAttribute(Qt::WA_Resized) ? widget.size() : widget.sizeHint();
    if (size.width() <= 0 || size.height() <= 0) {
        size = widget.geometry().size();
    }
    if (size.width() <= 0 || size.height() <= 0) {
        size = QSize(320, 200);
    }
    return size.grownBy(expected_window_frame(widget));
}

QRect centring_anchor(QDialog const& dialog)
{
    QWidget* const parent = dialog.parentWidget();
    QWidget const* const candidates[] = {
        parent != nullptr ? parent->window() : nullptr, parent, QApplication::activeWindow()};
    for (QWidget const* candidate : candidates) {
        if (candidate != nullptr && candidate != &dialog && candidate->frameGeometry().isValid()) {
            return candidate->frameGeometry();
        }
    }
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        return screen->availableGeometry();
    }
    return QRect(0, 0, 640, 480);
}

// Earlier versions stored the screen's corner where the window manager had
// parked a dialog as it framed it, as if the user had moved it there. A place
// a drag stored carries the "dragged" mark; a corner without it is ignored.
bool stored_by_a_drag(QSettings const& settings, QString const& group, QPoint stored)
{
    return stored != QPoint(0, 0) || settings.value(group + QStringLiteral("/dragged"), false).toBool();
}

// The first place beside `area` (right of it, left, below, above) where the
// whole frame lies on the screen without covering the area; none when the
// screen has no such room.
std::optional<QPoint> position_beside(QDialog const& dialog, QRect const& area)
{
    QScreen const* screen = QGuiApplication::screenAt(area.center());
    if (screen == nullptr) {
        return std::nullopt;
    }
    QRect const room = screen->availableGeometry();
    QSize const size = dialog_size(dialog);
    int const gap = 8;
    QPoint const middle = area.center() - QPoint(size.width() / 2, size.height() / 2);
    QPoint const candidates[] = {
        {area.right() + 1 + gap, middle.y()},
        {area.left() - gap - size.width(), middle.y()},
        {middle.x(), area.bottom() + 1 + gap},
        {middle.x(), area.top() - gap - size.height()},
    };
    for (QPoint const candidate : candidates) {
        QPoint const kept = clamp_dialog_position_to_screen(dialog, candidate);
        QRect const frame(kept, size);
        if (room.contains(frame) && !frame.intersects(area)) {
            return kept;
        }
    }
    return std::nullopt;
}

QPoint opening_position(QDialog const& dialog)
{
    QRect const keep_clear = dialog.property(keep_clear_property).toRect();
    if (keep_clear.isValid()) {
        if (std::optional<QPoint> const beside = position_beside(dialog, keep_clear)) {
            return *beside;
        }
    }
    QRect const anchor = centring_anchor(dialog);
    QSize const size = dialog_size(dialog);
    QPoint const centre((anchor.left() + anchor.right()) / 2, (anchor.top() + anchor.bottom()) / 2);
    return clamp_dialog_position_to_screen(dialog, centre - QPoint(size.width() / 2, size.height() / 2));
}

// Stores the position of a dialog the user dragged when it hides; forgets the
// stored one when the dialog was shown without a remembered position and the
// user left it where it opened.
//
// A remembered place is taken again as the dialog shows, when its window
// exists and the window manager will frame it around its own corner.
//
// A dialog without a remembered position is centred again as it shows, at
// the size it opens with: a message box wraps its text and takes its final
// size only then (a long text measured on one line before would push it
// against the screen's left edge).
class DialogPositionMemoryFilter : public QObject {
public:
    DialogPositionMemoryFilter(QDialog* dialog, std::optional<QPoint> remembered)
        : QObject(dialog)
        , dialog_(dialog)
        , remembered_(remembered)
    {
        note_place();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            if (remembered_ && !shown_) {
                // At the size it shows with, the whole frame on the screen.
                move_window_frame_to(*dialog_, clamp_dialog_position_to_screen(*dialog_, *remembered_));
            } else if (!remembered_ && !shown_) {
                settling_ = true;
                centre();
                // The size settles within the showing (or with the window
                // system's first answer); later resizes are the user's.
                QTimer::singleShot(0, this, [this] {
                    if (settling_ && !dragged_) {
                        centre();
                    }
                    settling_ = false;
                });
            }
            shown_ = true;
            note_place();
            break;
        case QEvent::Resize:
            if (settling_) {
                centre();
            }
            break;
        case QEvent::Move:
            if (!centring_ && shown_) {
                note_move();
            }
            note_place();
            break;
        case QEvent::Hide:
        case QEvent::Close:
            store();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The window manager moves a dialog as it places and frames it (to the
    // screen's corner for a moment, then the frame's corner), and the
    // program moves it to keep it on the screen; the pointer takes no part in
    // these. A drag holds the frame with the pointer: a move counts as the
    // user's when the pointer is on the frame's title bar or border after it
    // (a window manager may report a drag only once, at its end), or when the
    // pointer, on the frame, went at least half the way with it (a drag by
    // the dialog's inside, reported while it goes on), or when the person
    // pressed on the dialog's own title bar to drag it.
    void note_move()
    {
        if (dragged_) {
            return;
        }
        QPoint const pointer = QCursor::pos();
        QRect const frame = dialog_->frameGeometry();
        bool const on_the_border = frame.contains(pointer) && !dialog_->geometry().contains(pointer);
        QPoint const went = dialog_->pos() - last_position_;
        QPoint const slipped = (pointer - dialog_->pos()) - last_pointer_offset_;
        int const reach = 16;
        bool const went_along = frame.adjusted(-reach, -reach, reach, reach).contains(pointer)
            && 2 * slipped.manhattanLength() < went.manhattanLength();
        bool const by_its_chrome = dialog_->property(drag_started_property).toBool();
        if (went.manhattanLength() > 0 && (on_the_border || went_along || by_its_chrome)) {
            dragged_ = true;
            drag_start_ = last_position_;
        }
    }

    void note_place()
    {
        last_position_ = dialog_->pos();
        last_pointer_offset_ = QCursor::pos() - last_position_;
    }

    void centre()
    {
        centring_ = true;
        move_window_frame_to(*dialog_, opening_position(*dialog_));
        centring_ = false;
        note_place();
    }

    void store()
    {
        QString const group = dialog_position_group_key(position_memory_id(*dialog_));
        if (group.isEmpty()) {
            return;
        }
        QSettings settings = app_settings();
        // A drag of 2 pixels or less is a click on the title bar.
        if (dragged_ && (dialog_->pos() - drag_start_).manhattanLength() > 2) {
            settings.setValue(group + QStringLiteral("/pos"), dialog_->pos());
            settings.setValue(group + QStringLiteral("/moved"), true);
            settings.setValue(group + QStringLiteral("/dragged"), true);
        } else if (!remembered_) {
            settings.remove(group);
        }
    }

    QDialog* dialog_;
    std::optional<QPoint> remembered_;
    bool shown_ = false;
    bool dragged_ = false;
    bool settling_ = false;
    bool centring_ = false;
    // The position (with the frame) at the last move, and where the pointer
    // was from it then.
    QPoint last_position_;
    QPoint last_pointer_offset_;
    // The position before the user's drag began.
    QPoint drag_start_;
};

} // namespace

void set_dialog_position_memory_id(QDialog& dialog, QString const& id)
{
    dialog.setProperty(memory_id_property, id);
}

void note_dialog_drag_started(QDialog& dialog)
{
    dialog.setProperty(drag_started_property, true);
}

void set_dialog_keep_clear_of(QDialog& dialog, QRect const& global_area)
{
    dialog.setProperty(keep_clear_property, global_area);
}

QString dialog_position_group_key(QString const& id)
{
    return id.isEmpty() ? QString() : QStringLiteral("dialogPositions/%1").arg(id);
}

QPoint clamp_dialog_position_to_screen(QWidget const& widget, QPoint point)
{
    QSize const size = dialog_size(widget);
    QScreen* screen = QGuiApplication::screenAt(point + QPoint(size.width() / 2, size.height() / 2));
    if (screen == nullptr && widget.parentWidget() != nullptr) {
        screen = widget.parentWidget()->screen();
    }
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return point;
    }
    QRect const area = screen->availableGeometry();
    int const x = std::clamp(point.x(), area.left(), area.left() + std::max(0, area.width() - size.width()));
    int const y = std::clamp(point.y(), area.top(), area.top() + std::max(0, area.height() - size.height()));
    return QPoint(x, y);
}

void remember_dialog_position(QDialog& dialog)
{
    if (dialog.property(memory_installed_property).toBool()) {
        return;
    }
    QString const group = dialog_position_group_key(position_memory_id(dialog));
    std::optional<QPoint> remembered;
    if (!group.isEmpty()) {
        QSettings settings = app_settings();
        QVariant const stored = settings.value(group + QStringLiteral("/pos"));
        if (settings.value(group + QStringLiteral("/moved"), false).toBool() && stored.canConvert<QPoint>()
            && stored_by_a_drag(settings, group, stored.toPoint())) {
            remembered = clamp_dialog_position_to_screen(dialog, stored.toPoint());
            move_window_frame_to(dialog, *remembered);
        }
    }
    if (!remembered) {
        move_window_frame_to(dialog, opening_position(dialog));
    }
    dialog.installEventFilter(new DialogPositionMemoryFilter(&dialog, remembered));
    dialog.setProperty(memory_installed_property, true);
}

int exec_dialog(QDialog& dialog)
{
    remember_dialog_position(dialog);
    return dialog.exec();
}

int run_non_modal_dialog(QDialog& dialog)
{
    remember_dialog_position(dialog);
    keep_dialog_above_parent_window(dialog);
    dialog.setModal(false);
    dialog.setWindowModality(Qt::NonModal);
    QPointer<QDialog> watched(&dialog);
    if (QWidget* parent = dialog.parentWidget()) {
        if (auto* outer = qobject_cast<QDialog*>(parent->window()); outer != nullptr && outer != &dialog) {
            QObject::connect(outer, &QDialog::finished, &dialog, &QDialog::reject);
        }
    }
    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    // The dialog may be deleted while the loop runs (its parent window closes
    // with it): the loop must not wait for a signal that can no longer come.
    QObject::connect(&dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    loop.exec(QEventLoop::AllEvents);
    return watched.isNull() ? QDialog::Rejected : watched->result();
}

} // namespace velmor::ui
