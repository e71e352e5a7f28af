#pragma once

#include "ui/shell/scanner/scanner_import.h"

#include <QString>

#include <functional>

namespace velmor::ui {

// What the session needs of the platform's sheet and scanner: kept small so
// the endings can be driven by a fake device in tests.
class ScannerSheetDevice {
public:
    virtual ~ScannerSheetDevice() = default;
    // Cancels a scan or overview scan in progress and lets the device go.
    virtual void cancel_current_scan() = 0;
    // Ends the sheet; the platform then calls handle_sheet_ended (perhaps more
    // than once).
    virtual void end_sheet() = 0;
    // Runs `task` after the platform call now running has returned.
    virtual void post_after_current_call(std::function<void()> task) = 0;
};

// An error reported by the scanner or the device browser.
struct ScannerError {
    bool image_capture_domain = false;
    long code = 0;
    QString description;
};

// The endings of one scanner sheet: the first decided ending fixes the
// outcome, later reports change nothing (a file scanned after it is deleted),
// and the callback runs exactly once, after the sheet has ended and this
// sheet's scan files other than the acquired one are gone.
class ScannerSheetSession {
public:
    // `document_name` is the base name the scanner writes in `scan_folder`.
    ScannerSheetSession(ScannerSheetDevice& device, QString scan_folder, QString document_name,
        std::function<void(ScannerAcquireResult)> callback);

    // "velmor-scan-<pid>-<uuid without braces>".
    static QString make_document_name();

    void finish_cancelled();
    // The two cancellation codes of Image Capture (-9924, -9937) are no
    // ending: the sheet stays open.
    void finish_failed_with_error(ScannerError const* error);
    void finish_failed_without_image();
    void finish_acquired_path(QString const& path);
    // A scanner view's completion: an error, or the file it wrote.
    void handle_completed_scan(QString const& file_path, ScannerError const* error);
    void handle_sheet_ended();

    bool finished() const { return finished_; }
    bool delivered() const { return delivered_; }
    QString const& document_name() const { return document_name_; }

private:
    void finish_after_current_call();
    void tear_down_and_end_sheet();
    void remove_scan_files() const;

    ScannerSheetDevice& device_;
    QString scan_folder_;
    QString document_name_;
    std::function<void(ScannerAcquireResult)> callback_;
    ScannerAcquireResult result_;
    bool finished_ = false;
    bool delivered_ = false;
};

} // namespace velmor::ui
