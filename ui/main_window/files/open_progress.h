#pragma once

#include "ui/main_window/files/open_document_result.h"

#include <QString>

#include <functional>

class QWidget;

namespace velmor::ui {

// Longest stretch, in milliseconds, that the window handles events between
// two looks at the loading thread.
inline constexpr int open_event_slice_ms = 15;
// How long one look waits for the loading thread. Below the event slice, so
// that a late wake-up on a busy machine still answers within a frame or so.
inline constexpr int open_wait_slice_ms = 10;

// Runs `load` on a thread of its own behind a window-modal busy dialog
// ("openProgressDialog", "Opening %1..."), handling all events in slices of
// at most 15 ms between waits of 10 ms, until it is done. The dialog is painted before loading starts
// and is closed and destroyed before this returns or rethrows the loader's
// exception. `load` must touch nothing of the window.
OpenDocumentResult load_behind_busy_dialog(QWidget* parent, QString const& path,
    std::function<OpenDocumentResult(QString const&)> load);

// The "Open failed" box ("openFailedMessageBox"). A leading store marker
// ("[heif-package-missing]", "[hevc-package-missing]") is taken off: this
// platform has no codec store, so the plain box shows the rest. With a
// `file_name` (one of several files opened together) the box says which file
// failed: "Could not open “name”: " and the message.
void show_open_failed_message(QWidget* parent, QString const& message, QString const& file_name = QString());

// The status line after an open: "Opened %1" with the path, or the title,
// the first note and " (+%n more import note(s))" for further notes.
QString open_status_message(QString const& path, QString const& title, QStringList const& notes);

} // namespace velmor::ui
