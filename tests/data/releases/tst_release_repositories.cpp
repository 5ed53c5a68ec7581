// The release check and the speed-test ticket against the local stand-in over real sockets: the installer
// the answer names is the file whose hash it gives, and the ticket's range is what the test file serves.

#include "data/releases/release_repository.h"
#include "stand_in_api.h"

#include <QtCore/QCryptographicHash>
#include <QtTest/QtTest>

using namespace tavirelo;
using network::ApiException;
using test::DevServer;
using test::failureOf;
using test::waitForTask;

namespace {

// Used both to look up what was sent and to plant an answer, so it must match the path the
// repository asks for.
const QString kLatestPath = QStringLiteral("/api/v1/releases/latest");
const QString kHash = QStringLiteral("9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08");

}  // namespace

class TestReleaseRepositories : public QObject {
    Q_OBJECT

    std::unique_ptr<test::StandInApi> stand_;
    // Lives as long as the test object, while the server changes with each test. That is why
    // fetch() sets the TLS configuration on the request and not once for all.
    QNetworkAccessManager net_;

    // Builds a repository on the current stand. It is a temporary at the call sites, so the task
    // has to be waited for in the same expression, as waitForTask and failureOf do here, to keep
    // the repository alive until the answer is in.
    ReleaseRepository releases() { return ReleaseRepository(stand_->api); }

    // Goes around the API client, so the file must be reachable by its address alone. With no
    // range given the header is left out and the whole file is asked for.
    test::HttpResult fetch(const QString& url, const QByteArray& range = {}) {
        QNetworkRequest request{QUrl(url)};
        request.setSslConfiguration(stand_->server.sslConfiguration());
        if (!range.isEmpty()) request.setRawHeader("Range", range);
        return test::sendAndWait(net_, request);
    }

    // Answers the next release check with this body.
    void answerLatestWith(const QJsonObject& release) {
        stand_->server.addFault({{"path", kLatestPath}, {"kind", "status"}, {"status", 200},
                                 {"body", QString::fromUtf8(QJsonDocument(release).toJson())},
                                 {"contentType", "application/json"}});
    }

private slots:
    void init() {
        stand_ = std::make_unique<test::StandInApi>();
        // A failed check in init() makes QtTest skip the test function, so the reason is reported
        // once here instead of as a string of network errors.
        QVERIFY2(stand_->server.isRunning(), qPrintable(stand_->server.errorString()));
    }
    void cleanup() { stand_.reset(); }

    void theLatestReleaseNamesItsInstaller() {
        // Signed in on purpose: the check below that no authorization header was sent would prove
        // nothing without a token that could have been sent.
        stand_->signIn(DevServer::vipUserId);
        const ReleaseInfo release = waitForTask(releases().latest(ReleasePlatform::windows, 59));
        const QJsonObject sent = stand_->server.lastRequest(kLatestPath);
        QCOMPARE(sent.value("query").toString(), QStringLiteral("platform=windows&build=59"));
        QVERIFY(!sent.value("headers").toObject().contains("authorization"));
        QCOMPARE(release.platform, QStringLiteral("windows"));
        QCOMPARE(release.version, QStringLiteral("1.0.60"));
        QCOMPARE(release.buildNumber, qint64(60));
        QVERIFY(release.updateAvailable);
        QVERIFY(!release.mandatory);
        QVERIFY(release.notes.contains(QStringLiteral("phụ đề")));

        const test::HttpResult installer = fetch(release.url);
        QCOMPARE(installer.status, 200);
        QCOMPARE(installer.body.size(), release.sizeBytes);
        QCOMPARE(QString::fromLatin1(QCryptographicHash::hash(installer.body, QCryptographicHash::Sha256).toHex()),
                 release.sha256);
    }

    void whetherToUpdate_data() {
        QTest::addColumn<qint64>("build");
        QTest::addColumn<bool>("updateAvailable");
        QTest::addColumn<bool>("mandatory");
        QTest::newRow("the latest") << qint64(60) << false << false;
        QTest::newRow("one behind") << qint64(59) << true << false;
        QTest::newRow("too old to keep") << qint64(51) << true << true;
    }
    void whetherToUpdate() {
        QFETCH(qint64, build);
        QFETCH(bool, updateAvailable);
        QFETCH(bool, mandatory);
        const ReleaseInfo release = waitForTask(releases().latest(ReleasePlatform::windows, build));
        QCOMPARE(release.updateAvailable, updateAvailable);
        QCOMPARE(release.mandatory, mandatory);
    }

    void platformsAreNamedAsTheServiceKnowsThem() {
        // A build of 61 is sent for the television, and no update may be offered for it. The query
        // also has to carry the hyphenated name.
        const ReleaseInfo tv = waitForTask(releases().latest(ReleasePlatform::androidTv, 61));
        QCOMPARE(stand_->server.lastRequest(kLatestPath).value("query").toString(),
                 QStringLiteral("platform=android-tv&build=61"));
        QCOMPARE(tv.platform, QStringLiteral("android-tv"));
        QVERIFY(!tv.updateAvailable);

        // A platform without a release is a failure and not an empty ReleaseInfo: callers get a
        // 404 with a code they can tell apart from other errors.
        const ApiException none = failureOf<ApiException>(releases().latest(ReleasePlatform::macos, 1));
        QCOMPARE(none.code(), QStringLiteral("NO_RELEASE"));
        QCOMPARE(none.statusCode(), std::optional(404));
    }

    // Nothing is downloaded when no update is offered, so the answer needs no installer.
    void noUpdateNeedsNoInstaller_data() {
        QTest::addColumn<QJsonValue>("url");
        QTest::addColumn<QJsonValue>("sha256");
        // A null value marks a key to be left out of the answer altogether, which differs from the
        // next row, where the keys are there with empty texts.
        QTest::newRow("none given") << QJsonValue() << QJsonValue();
        QTest::newRow("empty") << QJsonValue("") << QJsonValue("");
        // Both parts would be refused for a real update: the scheme is http and the hash has 40 of
        // its 64 digits.
        QTest::newRow("http and a short hash") << QJsonValue("http://127.0.0.1/downloads/TAVIRELO-Setup-1.0.60.exe")
                                               << QJsonValue(kHash.left(40));
    }
    void noUpdateNeedsNoInstaller() {
        QFETCH(QJsonValue, url);
        QFETCH(QJsonValue, sha256);
        QJsonObject answer{{"platform", "windows"}, {"version", "1.0.60"}, {"buildNumber", 60},
                           {"updateAvailable", false}, {"mandatory", false}};
        // Inserting the null would send "url": null, so the null rows skip the insertion and the
        // key is truly absent.
        if (!url.isNull()) answer.insert("url", url);
        if (!sha256.isNull()) answer.insert("sha256", sha256);
        answerLatestWith(answer);
        // The point is that this wait returns a release and does not end in an exception, whatever
        // the address and hash look like.
        const ReleaseInfo release = waitForTask(releases().latest(ReleasePlatform::windows, 60));
        QCOMPARE(release.version, QStringLiteral("1.0.60"));
        QVERIFY(!release.updateAvailable);
        QVERIFY(!release.mandatory);
    }

    void theTicketsRangeIsServed() {
        stand_->signIn(DevServer::freeUserId);
        SpeedtestRepository speedtest(stand_->api);
        const SpeedtestTicket ticket = waitForTask(speedtest.ticket());
        QCOMPARE(ticket.durationSec, qint64(10));
        QCOMPARE(ticket.rangeStart, qint64(0));
        // The range ends at 16777215 and both ends count, so it covers 16777216 bytes, the total
        // that Content-Range names below.
        QCOMPARE(ticket.rangeHeader(), std::optional<QString>(QStringLiteral("bytes=0-16777215")));

        const test::HttpResult first = fetch(ticket.url, "bytes=0-1048575");
        // 206 and not 200 shows that the range was honoured; a server that ignored it would send
        // the whole file with 200.
        QCOMPARE(first.status, 206);
        QCOMPARE(first.header("Content-Range"), QByteArray("bytes 0-1048575/16777216"));
        QCOMPARE(first.body.size(), 1048576);
        // This range spans the whole file, yet the answer is still 206 because a range was asked
        // for.
        const test::HttpResult whole = fetch(ticket.url, ticket.rangeHeader()->toLatin1());
        QCOMPARE(whole.status, 206);
        QCOMPARE(whole.body.size(), 16777216);
        // Compares the first mebibyte of both downloads, so a server that sent the right number of
        // bytes from the wrong place would be caught.
        QCOMPARE(whole.body.left(1048576), first.body);

        // Keeps the part of the address before the question mark. The same file is then refused,
        // so the address from the ticket must be used with its query intact.
        QCOMPARE(fetch(ticket.url.section(QLatin1Char('?'), 0, 0)).status, 403);
    }

    void aTicketNeedsASignedInUser() {
        // init() made a new stand and nobody has signed in on it, so the request for a ticket has
        // to fail with this code.
        QCOMPARE(failureOf<ApiException>(SpeedtestRepository(stand_->api).ticket()).code(), QStringLiteral("UNAUTHORIZED"));
    }
};

QTEST_GUILESS_MAIN(TestReleaseRepositories)
#include "tst_release_repositories.moc"
