#include "ui/shell/scanner/scanner_import.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace velmor::ui {

void acquire_image_from_scanner_async(QWidget* /*parent*/, std::function<void(ScannerAcquireResult)> callback)
{
    if (!callback) {
        return;
    }
    // The sheet is built from the platform's own scanner views, which exist
    // only under Cocoa; elsewhere there is nothing to open.
    ScannerAcquireResult result;
    result.status = Failed;
    result.error_message =
        QCoreApplication::translate("ScannerImport", "macOS scanner import requires the Cocoa platform.");
    callback(std::move(result));
}

std::optional<ScannerAcquireResult> fake_scanner_result()
{
    QString const path = qEnvironmentVariable("VELMOR_FAKE_SCANNER_FILE");
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return ScannerAcquireResult{Acquired, path, {}};
}

} // namespace velmor::ui
