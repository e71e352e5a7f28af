#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>

class QImage;
class QWidget;

namespace velmor {
class Document;
}

namespace velmor::ui {

class WindowServices;

// What the setup commands need of the window's sessions beyond
// WindowServices. Every hook must be set.
struct SetupSessionHooks {
    // A two-layer document of the size, colour and resolution as a new
    // session whose History holds only the label.
    std::function<void(int, int, QColor const&, QString const&, double)> reset_document;
    // Adds an open, unsaved session for the document (document, title).
    std::function<void(Document, QString const&)> add_document_session;
    // The active session's undo and redo emptied, its History begun with the label.
    std::function<void(QString const&)> start_session_history;
    // The titles of the open sessions.
    std::function<QStringList()> session_titles;
};

// File > New, Image > Image Size and Image > Canvas Size, and the documents
// that open from the clipboard: the dialogs ask, the model builds or
// transforms a copy, and the commands swap it in as one undo step. Also the
// compatibility report shown after a Photoshop file opens.
class SetupCommands {
public:
    SetupCommands(WindowServices& services, SetupSessionHooks hooks);

    // File > New: the New Document dialog, then a new session from its
    // values or from the clipboard's image; memory for the pixels that cannot
    // be had is said in the status bar and adds no session.
    void create_new_document();
    // A one-layer session ("Clipboard Image") from the image, its History
    // holding only `label`; a null image is refused.
    void create_clipboard_document(QImage const& image, QString const& label);
    // Opens the document as a new "Untitled-N" session whose History holds
    // only `label`: what every new document (reset or clipboard) ends with.
    void open_new_document_session(Document document, QString const& label);
    // Image > Image Size and Image > Canvas Size on the active document: the
    // change is made on a copy and swapped in as one undo step.
    void resize_image_dialog();
    void resize_canvas_dialog();
    // After a file has opened as the active session: the PSD compatibility
    // report for ".psd" and ".psb" files when "imports/showPsdWarningsAndInfo"
    // is on (off by default).
    void show_compatibility_report_after_open(QString const& path);

    // What the window filled in for this family.
    SetupSessionHooks const& hooks() const { return hooks_; }

private:
    // The geometry commands work on the active document, never under the
    // lock, and never on one with smart objects.
    bool may_change_geometry();

    WindowServices& services_;
    SetupSessionHooks hooks_;
};

} // namespace velmor::ui
