#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

class QDialog;
class QWidget;

namespace velmor::ui {

// The id under which a dialog's position is remembered; without one the
// dialog's object name serves.
void set_dialog_position_memory_id(QDialog& dialog, QString const& id);
// What the dialog is about on the screen (the layer it previews, in global
// coordinates): without a remembered place the dialog first opens beside it
// where the screen has room, and centred over its parent where it has none.
void set_dialog_keep_clear_of(QDialog& dialog, QRect const& global_area);

// "dialogPositions/<id>", or an empty string for an empty id.
QString dialog_position_group_key(QString const& id);

// Moves the dialog to where the user last left it (kept on screen), or centres
// it over its parent window, and installs the memory that stores the user's
// drag when the dialog hides; the window manager's own moves are not stored.
// A drag of 2 pixels or less is taken as a click. Only
// the first call on a dialog does anything.
void remember_dialog_position(QDialog& dialog);

// The person pressed on the dialog's own title bar (a frameless dialog's
// chrome) to drag it: the moves that follow are theirs, whether the window
// system carries the drag out or the chrome follows the pointer.
void note_dialog_drag_started(QDialog& dialog);

// Keeps a dialog of the widget's size with its top-left at `point` inside the
// available area of the screen that would hold its centre.
QPoint clamp_dialog_position_to_screen(QWidget const& widget, QPoint point);

int exec_dialog(QDialog& dialog);

// Runs the dialog without modality and waits for its answer, while the rest
// of the application stays usable. A dialog that is destroyed meanwhile (its
// parent window closed) ends the wait with QDialog::Rejected.
int run_non_modal_dialog(QDialog& dialog);

} // namespace velmor::ui
