/*
 * Decides whether a path goes through the raw develop dialog and wraps the dialog's document in
 * the same result type as ordinary loading, so both routes share one choice of active layer, title
 * and extension.
 */
#include "ui/main_window/files/camera_raw_open.h"

#include "formats/raw/develop_session.h"
#include "ui/dialogs/raw_develop/raw_develop_dialog.h"
#include "ui/main_window/files/document_loading.h"
#include "ui/shell/settings/app_settings.h"

#include <QFileInfo>

#include <utility>

namespace velmor::ui {

CameraRawOpener::CameraRawOpener(CameraRawOpenServices services) : services_(services) {}

bool CameraRawOpener::develops(QString const& path) const
{
    // The setting is read on each call, so switching it affects the next file opened.
    return raw::is_camera_raw_extension(QFileInfo(path).suffix().toLower().toStdString()) &&
           app_settings().value(QStringLiteral("imports/showRawDevelopDialog"), true).toBool();
}

std::optional<OpenDocumentResult> CameraRawOpener::develop(QString const& path) const
{
    std::optional<RawDevelopResult> developed = run_raw_develop_dialog(services_.dialog_parent, path);
    if (!developed) {
        return std::nullopt;
    }
    // The empty list means a developed file opens without import notes.
    return opened_document_result(std::move(developed->document), path, {});
}

} // namespace velmor::ui
