/*
 * Fetches a JSON manifest over the network, picks the entry for one platform and decides whether
 * its version is newer than the running one. Fetching and judging are separate:
 * inspect_update_manifest works on plain bytes and can be used without a network, while
 * request_update_manifest delivers those bytes and adds the failures that come before them. Every
 * outcome is carried as a status in one result, which update_check_status_text turns into words.
 * The callback is tied to an owner object, whose destruction cancels a pending answer.
 */
#include "ui/shell/startup/update_check.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>
#include <vector>

#ifndef VELMOR_UPDATE_MANIFEST_URL
// The fallback host is under the reserved domain that update_manifest_url_is_set_up rejects, so a
// build without this setting sends no request. A replacement must be a quoted string literal,
// because QStringLiteral wraps it.
#define VELMOR_UPDATE_MANIFEST_URL "https://velmor.invalid/latest_version.json"
#endif

namespace velmor::ui {

namespace {

// Limits how long a transfer may go without any bytes arriving, not its total length. Running out
// ends the reply with an error, so the callback still gets a NetworkError.
constexpr int request_timeout_ms = 10000;

// Returned by reference so that the setter and update_manifest_url share the one static value.
// Empty means that the built-in address applies.
QUrl& manifest_url_for_tests()
{
    static QUrl url;
    return url;
}

// " v1.20 " becomes {1, 20}. The split keeps empty parts, so "1..2" and "1." are refused, as are
// "1.2b" and a number too large for 64 bits. One bad part rejects the whole text; nothing is
// guessed from the rest.
std::optional<std::vector<qint64>> parse_version(QString text)
{
    text = text.trimmed();
    if (text.startsWith(QLatin1Char('v'), Qt::CaseInsensitive)) {
        text.remove(0, 1);
    }
    if (text.isEmpty()) {
        return std::nullopt;
    }
    std::vector<qint64> numbers;
    for (QString const& part : text.split(QLatin1Char('.'))) {
        bool ok = false;
        qint64 const number = part.toLongLong(&ok, 10);
        if (part.isEmpty() || !ok || number < 0) {
            return std::nullopt;
        }
        numbers.push_back(number);
    }
    return numbers;
}

} // namespace

QString current_update_platform()
{
    return QStringLiteral("linux");
}

QUrl update_manifest_url()
{
    if (!manifest_url_for_tests().isEmpty()) {
        return manifest_url_for_tests();
    }
    return QUrl(QStringLiteral(VELMOR_UPDATE_MANIFEST_URL), QUrl::TolerantMode);
}

void set_update_manifest_url_for_tests(QUrl const& url)
{
    manifest_url_for_tests() = url;
}

bool update_manifest_url_is_set_up(QUrl const& url)
{
    // An address without a scheme counts as relative, and the host test also turns away local file
    // addresses.
    if (!url.isValid() || url.isRelative() || url.host().isEmpty()) {
        return false;
    }
    QString const host = url.host().toLower();
    // The leading dot matters: "files.invalid" is a placeholder, but "notinvalid" is an ordinary
    // name.
    return host != QLatin1String("invalid") && !host.endsWith(QLatin1String(".invalid"));
}

bool update_version_is_newer(QString const& candidate, QString const& current)
{
    auto const a = parse_version(candidate);
    auto const b = parse_version(current);
    if (!a || !b) {
        return false;
    }
    std::size_t const length = std::max(a->size(), b->size());
    // The first differing place decides. For 0.20.1 against 0.20 the places 0 and 20 match, then 1
    // meets a filled-in 0, so the first is newer. Equal versions run through the loop and give
    // false.
    for (std::size_t i = 0; i < length; ++i) {
        qint64 const x = i < a->size() ? (*a)[i] : 0;
        qint64 const y = i < b->size() ? (*b)[i] : 0;
        if (x != y) {
            return x > y;
        }
    }
    return false;
}

// The tests run from the outside in and the first failure sets the status, so their order decides
// which reason the user reads. Only a result that passes them all reaches the version comparison.
UpdateCheckResult inspect_update_manifest(
    QByteArray const& data, QString const& platform, QString const& current_version)
{
    UpdateCheckResult result;
    result.platform = platform;
    if (platform.isEmpty()) {
        result.status = UnsupportedPlatform;
        return result;
    }
    QJsonParseError error;
    QJsonDocument const document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        result.status = InvalidManifest;
        // A well-formed array has no parser error, and "no error occurred"
        // would be a strange reason for a failure.
        result.error_message =
            error.error != QJsonParseError::NoError ? error.errorString() : QStringLiteral("not a JSON object");
        return result;
    }
    // toObject gives an empty object for a missing key and for a value of another type, so the one
    // test below covers both. The platform's entry is read in the same way.
    QJsonObject const platforms = document.object().value(QLatin1String("platforms")).toObject();
    if (platforms.isEmpty()) {
        result.status = InvalidManifest;
        result.error_message = QStringLiteral("missing platforms");
        return result;
    }
    QJsonObject const entry = platforms.value(platform).toObject();
    if (entry.isEmpty()) {
        result.status = MissingPlatformEntry;
        return result;
    }
    QString const version = entry.value(QLatin1String("version")).toString().trimmed();
    QUrl const url(entry.value(QLatin1String("download_url")).toString().trimmed(), QUrl::TolerantMode);
    // Stored before the checks, so that a result with InvalidVersion or InvalidDownloadUrl still
    // tells which version was published.
    result.latest_version = version;
    if (!parse_version(version) || !parse_version(current_version)) {
        result.status = InvalidVersion;
        return result;
    }
    // Checked before the comparison, so an unusable address is reported even when the release is
    // not newer. The link is meant for a browser, hence only web schemes pass.
    if (!url.isValid() || url.isRelative()
        || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        result.status = InvalidDownloadUrl;
        return result;
    }
    if (update_version_is_newer(version, current_version)) {
        result.status = UpdateAvailable;
        result.update = UpdateInfo{platform, version, url};
    } else {
        result.status = UpToDate;
    }
    return result;
}

std::optional<UpdateInfo> parse_update_manifest(
    QByteArray const& data, QString const& platform, QString const& current_version)
{
    UpdateCheckResult result = inspect_update_manifest(data, platform, current_version);
    // The reason for a failure is lost here; a caller that needs it has to use
    // inspect_update_manifest.
    return result.status == UpdateAvailable ? std::move(result.update) : std::nullopt;
}

QString update_check_status_text(UpdateCheckResult const& result)
{
    // The status is a plain int, so the compiler does not point out a newly added value that has
    // no case; it would end in the default text.
    switch (result.status) {
    case UpdateAvailable:
        return result.update ? QObject::tr("Update available: Velmor %1.").arg(result.update->version)
                             : QObject::tr("Update available.");
    case UpToDate:
        return result.latest_version.isEmpty() ? QObject::tr("Velmor is up to date.")
                                               : QObject::tr("Velmor is up to date (%1).").arg(result.latest_version);
    case UnsupportedPlatform:
        return QObject::tr("Update checks are not supported on this platform.");
    case InvalidManifest:
        return QObject::tr("Update check failed: invalid update manifest.");
    case MissingPlatformEntry:
        return result.platform.isEmpty()
            ? QObject::tr("Update check failed: no manifest entry for this platform.")
            : QObject::tr("Update check failed: no manifest entry for %1.").arg(result.platform);
    case InvalidVersion:
        return QObject::tr("Update check failed: invalid version data.");
    case InvalidDownloadUrl:
        return QObject::tr("Update check failed: invalid download URL.");
    case NotSetUp:
        return QObject::tr("Update checks are not set up in this build.");
    case NetworkError:
        // A reply with an HTTP error such as 404 carries its code, while a timeout or failed
        // lookup leaves 0 and takes the general wording below.
        if (result.http_status > 0) {
            return result.error_message.isEmpty() ? QObject::tr("Update check failed: HTTP %1.").arg(result.http_status)
                                                  : QObject::tr("Update check failed: HTTP %1 (%2).")
                                                        .arg(QString::number(result.http_status), result.error_message);
        }
        return result.error_message.isEmpty() ? QObject::tr("Update check failed.")
                                              : QObject::tr("Update check failed: %1.").arg(result.error_message);
    default:
        return QObject::tr("Update check failed.");
    }
}

void request_update_check(QObject* owner, QString current_version, std::function<void(UpdateCheckResult)> callback)
{
    // The address is read at the time of the call, so a test address has to be set before this.
    request_update_manifest(
        owner, update_manifest_url(), current_update_platform(), std::move(current_version), std::move(callback));
}

void request_update_manifest(QObject* owner, QUrl const& manifest_url, QString const& platform,
    QString current_version, std::function<void(UpdateCheckResult)> callback)
{
    if (owner == nullptr || !callback) {
        return;
    }
    if (platform.isEmpty() || !update_manifest_url_is_set_up(manifest_url)) {
        // No channel, or no address to ask: nothing goes out, and the answer
        // still comes later, as every answer does.
        int const status = platform.isEmpty() ? UnsupportedPlatform : NotSetUp;
        // A zero timer keeps the callback from running inside this call, so callers see the same
        // order of events with or without a request. With the owner as context it is dropped if
        // the owner goes first.
        QTimer::singleShot(0, owner, [status, platform, callback = std::move(callback)] {
            UpdateCheckResult result;
            result.status = status;
            result.platform = platform;
            callback(result);
        });
        return;
    }
    // One manager for each request, as a child of the owner: if the owner is destroyed during the
    // transfer, the manager and its reply go too.
    auto* manager = new QNetworkAccessManager(owner);
    QUrl url = manifest_url;
    QUrlQuery query(url);
    // The changing time makes the address differ from earlier checks, so a cache between here and
    // the server is unlikely to hold a match. Query items already in the address are kept.
    query.addQueryItem(QStringLiteral("velmor_check"), QString::number(QDateTime::currentSecsSinceEpoch()));
    url.setQuery(query);
    QNetworkRequest request(url);
    // Follows redirects, but not from https down to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Pragma", "no-cache");
    request.setTransferTimeout(request_timeout_ms);
    QNetworkReply* reply = manager->get(request);
    QPointer<QObject> guarded(owner);
    QObject::connect(reply, &QNetworkReply::finished, owner,
        [reply, manager, guarded, platform, current_version = std::move(current_version),
            callback = std::move(callback)] {
            UpdateCheckResult result;
            if (reply->error() != QNetworkReply::NoError) {
                result.status = NetworkError;
                result.platform = platform;
                result.error_message = reply->errorString();
                // Without a response the attribute is empty and converts to 0.
                result.http_status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            } else {
                result = inspect_update_manifest(reply->readAll(), platform, current_version);
            }
            // The reply is still emitting its signal here, so it and its manager are only marked
            // for deletion and go once control is back in the event loop.
            reply->deleteLater();
            manager->deleteLater();
            if (guarded) {
                callback(result);
            }
        });
}

} // namespace velmor::ui
