/*
 * Reduces the many ways a scanner sheet can end to one result and one callback. A finish method
 * stores the result, sets finished_ and has the device end the sheet; handle_sheet_ended then
 * removes leftover files and delivers. finished_ means the outcome is decided and delivered_ that
 * it was handed over, so late or repeated reports cannot change either. The device is held by
 * reference and must outlive the session.
 */
#include "ui/shell/scanner/scanner_sheet_session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace velmor::ui {

namespace {

constexpr long scan_operation_cancelled = -9924;
constexpr long download_cancelled = -9937;

struct ScannerTexts {
    Q_DECLARE_TR_FUNCTIONS(ScannerImport)
};

// Resolves links so that two spellings of one file compare equal. The canonical path is empty for
// a file that does not exist, and then the cleaned absolute path stands in.
QString comparable_path(QFileInfo const& file)
{
    QString const canonical = file.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(file.absoluteFilePath()) : canonical;
}

} // namespace

ScannerSheetSession::ScannerSheetSession(ScannerSheetDevice& device, QString scan_folder, QString document_name,
    std::function<void(ScannerAcquireResult)> callback)
    : device_(device)
    , scan_folder_(std::move(scan_folder))
    , document_name_(std::move(document_name))
    , callback_(std::move(callback))
{
}

QString ScannerSheetSession::make_document_name()
{
    return QStringLiteral("velmor-scan-%1-%2")
        .arg(QCoreApplication::applicationPid())
        .arg(QUuid::createUuid().toString(QUuid::WithoutBraces));
}

void ScannerSheetSession::finish_cancelled()
{
    if (finished_) {
        return;
    }
    result_ = {Cancelled, {}, {}};
    finished_ = true;
    tear_down_and_end_sheet();
}

void ScannerSheetSession::finish_failed_with_error(ScannerError const* error)
{
    // The domain is part of the test because the same number from another domain is an ordinary
    // failure.
    if (error != nullptr && error->image_capture_domain
        && (error->code == scan_operation_cancelled || error->code == download_cancelled)) {
        return;
    }
    if (finished_) {
        return;
    }
    QString const description = error != nullptr && !error->description.isEmpty()
        ? error->description
        : ScannerTexts::tr("Unknown scanner error");
    result_ = {Failed, {}, ScannerTexts::tr("The scan could not be completed (%1)").arg(description)};
    finish_after_current_call();
}

void ScannerSheetSession::finish_failed_without_image()
{
    if (finished_) {
        return;
    }
    result_ = {Failed, {}, ScannerTexts::tr("The scanner did not return an image file.")};
    finish_after_current_call();
}

void ScannerSheetSession::finish_acquired_path(QString const& path)
{
    if (finished_) {
        // Nobody will open it: the outcome was decided before it arrived. A
        // second report of the acquired file itself must not delete it.
        bool const acquired_again = result_.status == Acquired && !result_.path.isEmpty()
            && comparable_path(QFileInfo(result_.path)) == comparable_path(QFileInfo(path));
        if (!acquired_again) {
            QFile::remove(path);
        }
        return;
    }
    result_ = {Acquired, path, {}};
    finish_after_current_call();
}

void ScannerSheetSession::handle_completed_scan(QString const& file_path, ScannerError const* error)
{
    if (error != nullptr) {
        finish_failed_with_error(error);
        return;
    }
    QFileInfo const file(file_path);
    if (!file_path.isEmpty() && file.exists() && file.isFile()) {
        finish_acquired_path(file_path);
    } else {
        finish_failed_without_image();
    }
}

void ScannerSheetSession::finish_after_current_call()
{
    // Set before the task is posted, so a second report arriving in between finds the outcome
    // already decided.
    finished_ = true;
    // The task holds a bare pointer to the session, which must therefore still exist when the task
    // runs.
    device_.post_after_current_call([this] { tear_down_and_end_sheet(); });
}

void ScannerSheetSession::tear_down_and_end_sheet()
{
    device_.cancel_current_scan();
    device_.end_sheet();
}

void ScannerSheetSession::handle_sheet_ended()
{
    // The sheet closed without any finish method having run, which counts as a cancellation.
    if (!finished_) {
        result_ = {Cancelled, {}, {}};
        finished_ = true;
    }
    device_.cancel_current_scan();
    if (delivered_) {
        return;
    }
    // Set before the callback runs, so a repeated end of the sheet from inside it returns above.
    delivered_ = true;
    // Must run before the result is moved out, since it reads the status and path to know which
    // file to keep.
    remove_scan_files();
    // The function runs from a local, not from the member, and nothing after the call touches the
    // session.
    std::function<void(ScannerAcquireResult)> callback = std::move(callback_);
    callback_ = nullptr;
    if (callback) {
        callback(std::move(result_));
    }
}

void ScannerSheetSession::remove_scan_files() const
{
    // With an empty name the pattern below would be a lone asterisk and match every file in the
    // folder.
    if (scan_folder_.isEmpty() || document_name_.isEmpty()) {
        return;
    }
    QString const kept = result_.status == Acquired ? comparable_path(QFileInfo(result_.path)) : QString();
    QDir const folder(scan_folder_);
    for (QFileInfo const& file :
        folder.entryInfoList({document_name_ + QLatin1Char('*')}, QDir::Files | QDir::NoSymLinks | QDir::Hidden)) {
        if (kept.isEmpty() || comparable_path(file) != kept) {
            QFile::remove(file.absoluteFilePath());
        }
    }
}

} // namespace velmor::ui
