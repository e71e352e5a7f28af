#include "ui/shell/dialogs/dialog_position.h"

#include "ui/shell/settings/app_settings.h"
#include "ui/shell/dialogs/dialog_anchor.h"
#include "ui/shell/dialogs/dialog_screen_fit.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace velmor::ui {

namespace {

char const* const memory_id_property = "velmor.dialogPositionMemoryId";
char const* const memory_installed_property = "velmor.dialogPositionMemoryInstalled";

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

// A frameless dialog's stored position is its own place, and no move of the
// user's puts that at the screen's corner (see moved_by_user below); earlier
// versions stored the corner where the window manager parked the dialog.
bool parked_at_the_corner(QDialog const& dialog, QPoint stored)
{
    return stored == QPoint(0, 0) && dialog.windowFlags().testFlag(Qt::FramelessWindowHint);
}

QPoint position_centred_over_parent(QDialog const& dialog)
{
    QRect const anchor = centring_anchor(dialog);
    QSize const size = dialog_size(dialog);
    QPoint const centre((anchor.left() + anchor.right()) / 2, (anchor.top() + anchor.bottom()) / 2);
    return clamp_dialog_position_to_screen(dialog, centre - QPoint(size.width() / 2, size.height() / 2));
}

// Stores the position of a dialog the user moved when it hides; forgets the
// stored one when the dialog was shown without a remembered position and the
// user left it where it opened.
//
// A dialog without a remembered position is centred again as it shows, at
// the size it opens with: a message box wraps its text and takes its final
// size only then (a long text measured on one line before would push it
// against the screen's left edge).
class DialogPositionMemoryFilter : public QObject {
public:
    DialogPositionMemoryFilter(QDialog* dialog, bool remembered)
        : QObject(dialog)
        , dialog_(dialog)
        , remembered_(remembered)
        , shown_place_(dialog->geometry().topLeft())
        , shown_position_(dialog->pos())
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            if (!remembered_ && !shown_) {
                settling_ = true;
                centre();
                // The size settles within the showing (or with the window
                // system's first answer); later resizes are the user's.
                QTimer::singleShot(0, this, [this] {
                    if (settling_ && !moved_) {
                        centre();
                    }
                    settling_ = false;
                });
            }
            shown_ = true;
            note_shown_place();
            break;
        case QEvent::Resize:
            if (settling_) {
                centre();
            }
            break;
        case QEvent::Move:
            if (!centring_ && shown_ && moved_by_user()) {
                moved_ = true;
                moved_to_ = dialog_->pos();
            }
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
    // The window manager moves a dialog too: framing it moves either its
    // frame's corner (the position) or the dialog itself inside the frame,
    // never both, and reparenting it may put the dialog at the screen's
    // corner for a moment. Only a move of both the frame and the dialog,
    // to somewhere else than that corner, is taken as the user's.
    bool moved_by_user() const
    {
        QPoint const inside = dialog_->geometry().topLeft();
        return inside != QPoint(0, 0) && (inside - shown_place_).manhattanLength() > 2
            && (dialog_->pos() - shown_position_).manhattanLength() > 2;
    }

    void note_shown_place()
    {
        shown_place_ = dialog_->geometry().topLeft();
        shown_position_ = dialog_->pos();
    }

    void centre()
    {
        centring_ = true;
        dialog_->move(position_centred_over_parent(*dialog_));
        centring_ = false;
        note_shown_place();
    }

    void store()
    {
        QString const group = dialog_position_group_key(position_memory_id(*dialog_));
        if (group.isEmpty()) {
            return;
        }
        QSettings settings = app_settings();
        if (moved_) {
            settings.setValue(group + QStringLiteral("/pos"), moved_to_);
            settings.setValue(group + QStringLiteral("/moved"), true);
        } else if (!remembered_) {
            settings.remove(group);
        }
    }

    QDialog* dialog_;
    bool remembered_;
    bool shown_ = false;
    bool moved_ = false;
    bool settling_ = false;
    bool centring_ = false;
    // Where the dialog itself and its frame were put.
    QPoint shown_place_;
    QPoint shown_position_;
    // Its position (with the frame) after the user's last move.
    QPoint moved_to_;
};

} // namespace

void set_dialog_position_memory_id(QDialog& dialog, QString const& id)
{
    dialog.setProperty(memory_id_property, id);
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
    bool remembered = false;
    if (!group.isEmpty()) {
        QSettings settings = app_settings();
        QVariant const stored = settings.value(group + QStringLiteral("/pos"));
        if (settings.value(group + QStringLiteral("/moved"), false).toBool() && stored.canConvert<QPoint>()
            && !parked_at_the_corner(dialog, stored.toPoint())) {
            remembered = true;
            dialog.move(clamp_dialog_position_to_screen(dialog, stored.toPoint()));
        }
    }
    if (!remembered) {
        dialog.move(position_centred_over_parent(dialog));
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
