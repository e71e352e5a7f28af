#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QObject;

namespace velmor::ui {

// One published release newer than the running one.
struct UpdateInfo {
    QString platform;
    QString version;
    QUrl download_url; // absolute http or https
};

enum UpdateCheckStatus {
    UpdateAvailable = 0,
    UpToDate = 1,
    UnsupportedPlatform = 2,
    InvalidManifest = 3,
    MissingPlatformEntry = 4,
    InvalidVersion = 5,
    InvalidDownloadUrl = 6,
    NetworkError = 7,
    NotSetUp = 8, // the build names no real manifest address; nothing was sent
};

// What one check found. `latest_version` is set as soon as the manifest's
// version was read, also when a later test fails.
struct UpdateCheckResult {
    int status = InvalidManifest;
    std::optional<UpdateInfo> update; // only with UpdateAvailable
    QString platform;
    QString latest_version;
    QString error_message; // parser text, "missing platforms" or the network's text
    int http_status = 0;   // of a failed reply
};

// The key of this build's entry in the manifest; empty would mean no channel.
QString current_update_platform();
// The published manifest, a build setting.
QUrl update_manifest_url();
// Tests point the checks at a local server; an empty address restores the
// built-in one.
void set_update_manifest_url_for_tests(QUrl const& url);
// False for an empty, relative or unusable address and for the build's
// placeholder: any host under the reserved "invalid" domain, which can never
// answer. A check with such an address sends nothing.
bool update_manifest_url_is_set_up(QUrl const& url);

// Dot-separated non-negative decimal numbers, a leading "v" allowed; missing
// places count as 0 (1.2 equals 1.2.0). False when either text is invalid.
bool update_version_is_newer(QString const& candidate, QString const& current);
UpdateCheckResult inspect_update_manifest(
    QByteArray const& data, QString const& platform, QString const& current_version);
std::optional<UpdateInfo> parse_update_manifest(
    QByteArray const& data, QString const& platform, QString const& current_version);
// The one status line the splash and the About box show for a result.
QString update_check_status_text(UpdateCheckResult const& result);

// Fetches the manifest for this platform and returns at once. The callback
// runs later on the GUI thread, at most once, and never after `owner` is gone;
// nothing happens for a null owner or an empty callback.
void request_update_check(
    QObject* owner, QString current_version, std::function<void(UpdateCheckResult)> callback);
// The same against a given address and platform key. An empty key sends
// nothing and reports UnsupportedPlatform from the event loop; an address
// that is not set up sends nothing and reports NotSetUp the same way.
void request_update_manifest(QObject* owner, QUrl const& manifest_url, QString const& platform,
    QString current_version, std::function<void(UpdateCheckResult)> callback);

} // namespace velmor::ui
