#pragma once

#include "ui/main_window/files/open_document_result.h"

#include <QString>

#include <optional>

class QWidget;

namespace velmor::ui {

// What opening a camera raw file needs of the window.
struct CameraRawOpenServices {
    QWidget* dialog_parent = nullptr;
};

// Camera raw files open through the develop dialog while the setting
// "imports/showRawDevelopDialog" is on (its default); with it off they load
// like any other file, developed with the default settings.
class CameraRawOpener {
public:
    explicit CameraRawOpener(CameraRawOpenServices services);

    // A camera raw extension (any case) while the dialog is wanted.
    bool develops(QString const& path) const;
    // The document the user developed, ready to become a session; nothing
    // when the user cancelled. Throws std::runtime_error with the reason
    // when the file cannot be read or is not camera raw.
    std::optional<OpenDocumentResult> develop(QString const& path) const;

private:
    CameraRawOpenServices services_;
};

} // namespace velmor::ui
