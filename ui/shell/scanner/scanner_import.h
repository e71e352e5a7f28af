#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace velmor::ui {

enum ScannerAcquireStatus {
    Acquired = 0,
    Cancelled = 1,
    NoScanner = 2, // understood by callers; the sheet never reports it
    Failed = 3,
};

struct ScannerAcquireResult {
    int status = Failed;
    QString path;          // the scanned file, which the caller then owns (Acquired)
    QString error_message; // one translated sentence (Failed)
};

// Scans one picture into the temporary folder through the platform's scanner
// sheet and reports exactly once. Only the macOS build has such a sheet; every
// other build reports Failed before the function returns. An empty callback
// opens nothing.
void acquire_image_from_scanner_async(QWidget* parent, std::function<void(ScannerAcquireResult)> callback);

// VELMOR_FAKE_SCANNER_FILE, when set and not empty, stands in for a scan: the
// import command opens that file and leaves it in place.
std::optional<ScannerAcquireResult> fake_scanner_result();

} // namespace velmor::ui
