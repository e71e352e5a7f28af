/*
 * Checks the update logic from the inside out: version comparison, manifest inspection, the status
 * text shown to the user, the address rules, and last the network request that joins them. The
 * first groups call plain functions with tables of input and need no server. The UpdateRequest
 * tests run real HTTP against a local server and pin down the callback contract: one answer per
 * accepted request, delivered from the event loop, and none once the owner is gone. A result
 * travels as an UpdateCheckResult, whose status decides which of its other fields carry meaning.
 */
#include "ui/shell/startup/update_check.h"

#include "tests/support/qt_test_application.h"
#include "tests/ui/shell/startup/manifest_server.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace velmor::ui;
using velmor::test::manifest_for;

TEST(UpdateCheck, ComparesVersionsNumerically)
{
    struct Case {
        char const* candidate;
        char const* current;
        bool newer;
    };
    for (Case const& c : std::initializer_list<Case>{
             {"1.2", "1.2.0", false}, {"1.2.0", "1.2", false}, {"0.20", "0.3", true}, {"1.2.1", "1.2", true},
             {"1.10", "1.9", true}, {"2", "1.99.99", true}, {"1.9", "1.10", false}, {" v1.3 ", "V1.2", true},
             // Invalid texts are never newer, nor older.
             {"1..2", "1.0", false}, {"1.2.", "1.0", false}, {".1.2", "0.1", false}, {"1.2-beta", "1.0", false},
             {"-1", "0", false}, {"", "0", false}, {"2.0", "", false}, {"1.x", "1.0", false}}) {
        // False covers older, equal and unreadable alike, so a caller who must tell bad data from
        // an old version needs inspect_update_manifest(), which reports InvalidVersion.
        EXPECT_EQ(update_version_is_newer(c.candidate, c.current), c.newer) << c.candidate << " vs " << c.current;
    }
}

TEST(UpdateCheck, InspectsTheManifestInOrder)
{
    // One manifest and the result expected for it. An error_message of "*" accepts any text that
    // is not empty, for the case where the wording comes from the JSON parser.
    struct Case {
        char const* name;
        QByteArray body;
        QString platform;
        int status;
        QString latest_version;
        QString error_message;
    };
    QByteArray const good_url = "https://example.com/velmor-0.21.tar.gz";
    for (Case const& c : std::initializer_list<Case>{
             {"newer", manifest_for("linux", " 0.21 ", good_url), "linux", UpdateAvailable, "0.21", {}},
             {"same", manifest_for("linux", "0.20", good_url), "linux", UpToDate, "0.20", {}},
             {"older", manifest_for("linux", "v0.3", good_url), "linux", UpToDate, "v0.3", {}},
             {"no platform key", manifest_for("linux", "0.21", good_url), "", UnsupportedPlatform, {}, {}},
             {"not json", "{platforms", "linux", InvalidManifest, {}, "*"},
             {"top-level array", "[1, 2]", "linux", InvalidManifest, {}, "not a JSON object"},
             {"no platforms", "{\"other\": 1}", "linux", InvalidManifest, {}, "missing platforms"},
             {"empty platforms", "{\"platforms\": {}}", "linux", InvalidManifest, {}, "missing platforms"},
             {"array platforms", "{\"platforms\": [1]}", "linux", InvalidManifest, {}, "missing platforms"},
             {"other platform", manifest_for("macos", "0.21", good_url), "linux", MissingPlatformEntry, {}, {}},
             // The version test comes before the address test.
             {"empty version, bad url", manifest_for("linux", "", "nope"), "linux", InvalidVersion, "", {}},
             {"beta version", manifest_for("linux", "0.21-beta", good_url), "linux", InvalidVersion, "0.21-beta", {}},
             {"ftp url", manifest_for("linux", "0.21", "ftp://example.com/v.tgz"), "linux", InvalidDownloadUrl, "0.21", {}},
             {"relative url", manifest_for("linux", "0.21", "downloads/v.tgz"), "linux", InvalidDownloadUrl, "0.21", {}},
             {"numeric version", "{\"platforms\": {\"linux\": {\"version\": 1, \"download_url\": \"https://a.b/c\"}}}",
                 "linux", InvalidVersion, "", {}}}) {
        // The running version is fixed at 0.20, so 0.21 is newer, 0.20 is the same, and v0.3 is
        // older because 3 is less than 20.
        UpdateCheckResult const result = inspect_update_manifest(c.body, c.platform, "0.20");
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_EQ(result.platform, c.platform) << c.name;
        // The version is reported trimmed but otherwise as written: " 0.21 " becomes "0.21" while
        // "v0.3" keeps its v. A rejected text such as "0.21-beta" is still reported, and a version
        // that is a JSON number rather than a string comes back empty.
        EXPECT_EQ(result.latest_version, c.latest_version) << c.name;
        if (c.error_message == "*") {
            EXPECT_FALSE(result.error_message.isEmpty()) << c.name;
        } else {
            EXPECT_EQ(result.error_message, c.error_message) << c.name;
        }
        // The update is filled in for UpdateAvailable alone, so its presence and the status must
        // agree.
        EXPECT_EQ(result.update.has_value(), c.status == UpdateAvailable) << c.name;
        // Inspection works on bytes already fetched, so it leaves the HTTP status at zero.
        EXPECT_EQ(result.http_status, 0) << c.name;
    }
    // The short form yields a value for a usable newer version and nothing otherwise; here it
    // gives nothing for an equal version.
    std::optional<UpdateInfo> const update =
        parse_update_manifest(manifest_for("linux", " 0.21 ", good_url), "linux", "0.20");
    ASSERT_TRUE(update.has_value());
    EXPECT_EQ(update->platform, "linux");
    EXPECT_EQ(update->version, "0.21");
    EXPECT_EQ(update->download_url, QUrl(QString::fromLatin1(good_url)));
    EXPECT_FALSE(parse_update_manifest(manifest_for("linux", "0.20", good_url), "linux", "0.20").has_value());
    // A running version that does not parse makes every manifest invalid.
    EXPECT_EQ(inspect_update_manifest(manifest_for("linux", "0.21", good_url), "linux", "dev").status, InvalidVersion);
}

TEST(UpdateCheck, StatusLines)
{
    // Builds a result with just a status and lets the caller fill in the fields that matter, so
    // the cases using none show the text for missing details.
    auto line = [](int status, auto&& fill) {
        UpdateCheckResult result;
        result.status = status;
        fill(result);
        return update_check_status_text(result);
    };
    auto none = [](UpdateCheckResult&) {};
    EXPECT_EQ(line(UpdateAvailable, [](UpdateCheckResult& r) { r.update = UpdateInfo{"linux", "0.21", {}}; }),
        "Update available: Velmor 0.21.");
    // A missing version shortens the sentence instead of leaving a gap in it.
    EXPECT_EQ(line(UpdateAvailable, none), "Update available.");
    EXPECT_EQ(line(UpToDate, [](UpdateCheckResult& r) { r.latest_version = "0.20"; }), "Velmor is up to date (0.20).");
    EXPECT_EQ(line(UpToDate, none), "Velmor is up to date.");
    EXPECT_EQ(line(UnsupportedPlatform, none), "Update checks are not supported on this platform.");
    // The parser's detail stays in error_message and does not reach the user's line.
    EXPECT_EQ(line(InvalidManifest, [](UpdateCheckResult& r) { r.error_message = "missing platforms"; }),
        "Update check failed: invalid update manifest.");
    EXPECT_EQ(line(MissingPlatformEntry, [](UpdateCheckResult& r) { r.platform = "linux"; }),
        "Update check failed: no manifest entry for linux.");
    EXPECT_EQ(line(MissingPlatformEntry, none), "Update check failed: no manifest entry for this platform.");
    EXPECT_EQ(line(InvalidVersion, none), "Update check failed: invalid version data.");
    EXPECT_EQ(line(InvalidDownloadUrl, none), "Update check failed: invalid download URL.");
    // When an HTTP status is present it leads and the message follows in brackets; without one the
    // message stands alone, and without either only the general sentence is left.
    EXPECT_EQ(line(NetworkError, [](UpdateCheckResult& r) { r.http_status = 404, r.error_message = "Not Found"; }),
        "Update check failed: HTTP 404 (Not Found).");
    EXPECT_EQ(line(NetworkError, [](UpdateCheckResult& r) { r.http_status = 503; }), "Update check failed: HTTP 503.");
    EXPECT_EQ(line(NetworkError, [](UpdateCheckResult& r) { r.error_message = "Connection refused"; }),
        "Update check failed: Connection refused.");
    EXPECT_EQ(line(NetworkError, none), "Update check failed.");
    EXPECT_EQ(line(NotSetUp, none), "Update checks are not set up in this build.");
    // The status is a plain integer, so a number outside the known set can occur and has to fall
    // back to the general failure text.
    EXPECT_EQ(line(42, none), "Update check failed.");
}

TEST(UpdateCheck, PlatformAndAddress)
{
    // This expectation ties the test to a Linux build.
    EXPECT_EQ(current_update_platform(), "linux");
    QUrl const url = update_manifest_url();
    EXPECT_TRUE(url.isValid());
    // Only the end of the path is fixed, which leaves the host free to differ between builds.
    EXPECT_TRUE(url.path().endsWith("/latest_version.json"));
}

TEST(UpdateCheck, OnlyARealAddressIsSetUp)
{
    struct Case {
        char const* address;
        bool set_up;
    };
    // The last label of the host decides, whatever its case. The reserved name invalid counts as
    // not set up on its own or as the ending, but invalid.example.com passes because it ends in
    // com. An address without a host is refused too.
    for (Case const& c : {Case{"https://velmor.invalid/latest_version.json", false},
             Case{"https://updates.Velmor.INVALID/latest_version.json", false},
             Case{"https://invalid/latest_version.json", false}, Case{"", false},
             Case{"latest_version.json", false}, Case{"https:///latest_version.json", false},
             Case{"https://updates.example.com/latest_version.json", true},
             Case{"https://invalid.example.com/latest_version.json", true},
             Case{"http://127.0.0.1:8080/latest_version.json", true}}) {
        EXPECT_EQ(update_manifest_url_is_set_up(QUrl(QString::fromLatin1(c.address), QUrl::TolerantMode)), c.set_up)
            << c.address;
    }
}

// Supplies a fresh server for each test and a helper that performs one whole check. The owner
// stays with the test, which can then look at what the request left behind in it.
class UpdateRequest : public ::testing::Test {
protected:
    void SetUp() override { velmor::test::test_application(); }

    // Runs one check against the server and waits for its one answer.
    std::vector<UpdateCheckResult> run(QObject* owner, QString const& platform = "linux", int wait_ms = 5000)
    {
        // Shared with the callback, because the caller's owner outlives this function and a check
        // that passes the time limit could still answer after it has returned.
        auto results = std::make_shared<std::vector<UpdateCheckResult>>();
        request_update_manifest(owner, server.url(), platform, "0.20",
            [results](UpdateCheckResult result) { results->push_back(std::move(result)); });
        (void)QTest::qWaitFor([&] { return !results->empty(); }, wait_ms);
        QTest::qWait(50); // a second answer would have come by now
        return *results;
    }

    QApplication& application = velmor::test::test_application(); // before the server and widgets
    velmor::test::ManifestServer server;
};

TEST_F(UpdateRequest, FetchesWithoutCachesAndAnswersOnce)
{
    server.answer("200 OK", manifest_for("linux", "0.21", "https://example.com/v"));
    QObject owner;
    std::vector<UpdateCheckResult> const results = run(&owner);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].status, UpdateAvailable);
    ASSERT_TRUE(results[0].update.has_value());
    EXPECT_EQ(results[0].update->version, "0.21");

    ASSERT_EQ(server.requests().size(), 1);
    QByteArray const request = server.requests().first();
    // The query already in the address is kept, and a changing velmor_check value is added to it
    // so that a cache sees a new address.
    EXPECT_TRUE(request.startsWith("GET /latest_version.json?channel=stable&velmor_check=")) << request.constData();
    EXPECT_TRUE(request.contains("Cache-Control: no-cache\r\n")) << request.constData();
    EXPECT_TRUE(request.contains("Pragma: no-cache\r\n")) << request.constData();
    // Skips the 13 characters of "velmor_check=" and reads the ten digits of the time in seconds.
    // A minute of tolerance allows for a slow run.
    qint64 const sent = request.mid(request.indexOf("velmor_check=") + 13, 10).toLongLong();
    EXPECT_LE(std::abs(sent - QDateTime::currentSecsSinceEpoch()), 60);
    // The manager and reply it made go once it has answered.
    QTest::qWait(0);
    // Objects released with deleteLater() wait for a queued event; sending those events now lets
    // the owner's children be checked straight away.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(owner.children().isEmpty());
}

TEST_F(UpdateRequest, HttpErrorsAndRefusedConnections)
{
    server.answer("404 Not Found", "gone");
    QObject owner;
    std::vector<UpdateCheckResult> results = run(&owner);
    ASSERT_EQ(results.size(), 1u);
    // The body "gone" is not JSON, yet the status is NetworkError and not InvalidManifest: an HTTP
    // error is settled before the body would be inspected.
    EXPECT_EQ(results[0].status, NetworkError);
    EXPECT_EQ(results[0].http_status, 404);
    EXPECT_EQ(results[0].platform, "linux");
    EXPECT_FALSE(results[0].error_message.isEmpty());

    // A port nobody listens on: no HTTP status, the network's own text.
    QTcpServer closed;
    // Listening makes the system choose a free port. Its number has to be read before close(),
    // since a closed server reports port zero.
    closed.listen(QHostAddress::LocalHost);
    QUrl const refused(QStringLiteral("http://127.0.0.1:%1/latest_version.json").arg(closed.serverPort()));
    closed.close();
    auto answers = std::make_shared<std::vector<UpdateCheckResult>>();
    request_update_manifest(
        &owner, refused, "linux", "0.20", [answers](UpdateCheckResult r) { answers->push_back(std::move(r)); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answers->empty(); }, 5000));
    EXPECT_EQ(answers->front().status, NetworkError);
    EXPECT_EQ(answers->front().http_status, 0);
    EXPECT_EQ(update_check_status_text(answers->front()),
        QStringLiteral("Update check failed: %1.").arg(answers->front().error_message));
}

TEST_F(UpdateRequest, NothingForANullOwnerAnEmptyCallbackOrNoPlatform)
{
    server.answer("200 OK", manifest_for("linux", "0.21", "https://example.com/v"));
    // With no owner the call is dropped without an answer, so the callback itself is the failure.
    request_update_manifest(nullptr, server.url(), "linux", "0.20", [](UpdateCheckResult) { FAIL(); });
    QObject owner;
    request_update_manifest(&owner, server.url(), "linux", "0.20", {});
    QTest::qWait(100);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(owner.children().isEmpty());

    // A missing platform differs from the two cases above: it still sends nothing, but the caller
    // does get an answer.
    std::vector<UpdateCheckResult> const results = run(&owner, QString());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].status, UnsupportedPlatform);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(UpdateRequest, AnAddressNotSetUpSendsNothingAndSaysSoOnce)
{
    QObject owner;
    // Covers both ways of not being set up: a reserved host name and an address that is empty.
    for (QUrl const& address : {QUrl("https://velmor.invalid/latest_version.json"), QUrl()}) {
        auto results = std::make_shared<std::vector<UpdateCheckResult>>();
        request_update_manifest(&owner, address, "linux", "0.20",
            [results](UpdateCheckResult result) { results->push_back(std::move(result)); });
        // The callback must not run inside the call, so a caller can finish its own setup before
        // the answer arrives, even when the outcome is known at once.
        EXPECT_TRUE(results->empty()) << "the answer comes from the event loop";
        EXPECT_TRUE(owner.children().isEmpty()) << "no network manager was made";
        QTest::qWait(50);
        ASSERT_EQ(results->size(), 1u) << address.toString().toStdString();
        EXPECT_EQ((*results)[0].status, NotSetUp);
        EXPECT_EQ(update_check_status_text((*results)[0]), "Update checks are not set up in this build.");
    }
}

TEST_F(UpdateRequest, AnOwnerGoneBeforeTheReplyHearsNothing)
{
    server.hold();
    // Held by pointer so that it can be destroyed in the middle of the test, while the request is
    // still open.
    auto owner = std::make_unique<QObject>();
    int calls = 0;
    request_update_manifest(owner.get(), server.url(), "linux", "0.20", [&calls](UpdateCheckResult) { ++calls; });
    // Waiting for the request to arrive ensures that the owner goes away during a live exchange
    // and not before it began.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requests().isEmpty(); }, 5000));
    owner.reset();
    // Turns the event loop after the owner is gone, so that a callback left queued would run and
    // be counted.
    QTest::qWait(100);
    EXPECT_EQ(calls, 0);
}

} // namespace
