// The download address: reading answers (units of the reader) and the request against the stand-in over
// real sockets: what it sends, what a VIP user gets back, the refusals, and the careless or hostile answers
// the stand-in can be made to give.

#include "core/network/api_exception.h"
#include "core/offline/offline_api.h"
#include "stand_in_api.h"

#include <QtCore/QFile>
#include <QtCore/QCryptographicHash>
#include <QtCore/QUrlQuery>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::offline;
using test::DevServer;
using test::waitForTask;

namespace {

// Used to look up, in the server's record, the last request sent to this address.
const QString kPath = QStringLiteral("/api/v1/offline/download-url");
// The first episode of a Chinese title (one subtitle file) and of a Japanese one (also the split pair).
const QString kEpisode = QStringLiteral("dc47c61a2135e692580530c9-e1");
const QString kSource = QStringLiteral("dc47c61a2135e692580530c9-e1-1080p");
const QString kJapaneseEpisode = QStringLiteral("c7ec99bc3ccb4be61ef602c9-e3");
const QString kJapaneseSource = QStringLiteral("c7ec99bc3ccb4be61ef602c9-e3-4khdr");

// Starts from a valid answer and replaces or adds the given fields, so a row names only what it
// spoils. A null value replaces the field and does not remove it.
QJsonObject answer(const QJsonObject& changes) {
    QJsonObject object{{QStringLiteral("url"), QStringLiteral("https://cdn.tavirelo.test/f/tap-1.mkv?sig=ab")},
                       {QStringLiteral("expiresAt"), 1893456000},
                       {QStringLiteral("fileName"), QStringLiteral("Tập 1.mkv")}};
    for (auto change = changes.begin(); change != changes.end(); ++change) object.insert(change.key(), change.value());
    return object;
}

// Returns the code and the message joined by a space, or an empty string if nothing was thrown.
// Other kinds of exception pass through and fail the test.
QString codeOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const network::ApiException& error) {
        return error.code() + QLatin1Char(' ') + error.message();
    }
    return QString();
}

}  // namespace

// One server serves the whole run, so init has to undo what a test changed. Tests of the reader
// call fromJson directly, while the others send real requests through api_.
class TestOfflineApi : public QObject {
    Q_OBJECT

    test::StandInApi stand_;
    // Built from the client inside stand_, so it has to be declared after it.
    ApiClientOfflineApi api_{stand_.api};

    DownloadUrlInfo request(const QString& episodeId = kEpisode, const QString& sourceId = kSource) {
        return waitForTask(api_.downloadUrl(episodeId, sourceId));
    }
    // An accepted request gives an empty string, so comparing with an expected refusal also
    // catches a success that should not have happened.
    QString refusal(const QString& episodeId = kEpisode, const QString& sourceId = kSource) {
        return codeOf([&] { request(episodeId, sourceId); });
    }
    // A failed check here returns only from this helper: the test is marked as failed, but its
    // remaining lines still run.
    void modes(const QJsonObject& modes) { QCOMPARE(stand_.server.admin("POST", QStringLiteral("/__admin/offline"), modes).status, 200); }

private slots:
    // A failure in initTestCase makes Qt Test skip the test functions, so a missing server is
    // reported once and not by each of them.
    void initTestCase() { QVERIFY2(stand_.server.isRunning(), "the stand-in did not start"); }
    // Restores the VIP user and clears the server's modes before every test and row; otherwise a
    // limit such as two requests per minute would carry over to the next.
    void init() {
        stand_.signIn(QString::fromLatin1(DevServer::vipUserId));
        QCOMPARE(stand_.server.admin("DELETE", QStringLiteral("/__admin/offline")).status, 200);
    }

    void answersAreRead_data() {
        QTest::addColumn<QJsonObject>("changes");
        QTest::addColumn<QString>("failure");
        QTest::newRow("relative url") << QJsonObject{{"url", "/media/tap-1.mkv"}} << "BAD_RESPONSE";
        QTest::newRow("http url") << QJsonObject{{"url", "http://cdn.tavirelo.test/tap-1.mkv"}} << "BAD_RESPONSE";
        QTest::newRow("file url") << QJsonObject{{"url", "file:///C:/Windows/win.ini"}} << "BAD_RESPONSE";
        QTest::newRow("user in url") << QJsonObject{{"url", "https://a:b@cdn.tavirelo.test/x.mkv"}} << "BAD_RESPONSE";
        // Three slashes leave the host empty although the scheme is right, so checking for https
        // alone would let this through.
        QTest::newRow("no host") << QJsonObject{{"url", "https:///x.mkv"}} << "BAD_RESPONSE";
        // The digits are right but the type is not: text is refused for the expiry, whereas the
        // size given as text is merely ignored.
        QTest::newRow("expiry as text") << QJsonObject{{"expiresAt", "1893456000"}} << "BAD_RESPONSE";
        QTest::newRow("no file name") << QJsonObject{{"fileName", QJsonValue::Null}} << "BAD_RESPONSE";
        QTest::newRow("good") << QJsonObject{} << "";
    }
    void answersAreRead() {
        QFETCH(QJsonObject, changes);
        QFETCH(QString, failure);
        QString code;
        try {
            DownloadUrlInfo::fromJson(answer(changes));
        } catch (const network::ApiException& error) {
            code = error.code();
            QCOMPARE(error.message(), u"Phản hồi link tải không hợp lệ."_qs);
            // The failure comes from reading the answer and not from an HTTP reply, so there is no
            // status to report.
            QCOMPARE(error.statusCode(), std::nullopt);
        }
        // Compared outside the catch, so a bad answer that is accepted fails too: the code stays
        // empty where BAD_RESPONSE is expected.
        QCOMPARE(code, failure);
    }

    void fieldsAreReadLeniently() {
        const DownloadUrlInfo info = DownloadUrlInfo::fromJson(answer({{"expiresAt", 90.9},
                                                                       {"sizeBytes", "1024"},
                                                                       {"sha256", QString(64, u'A')},
                                                                       {"subtitleUrl", "https://cdn.tavirelo.test/vi.ass"},
                                                                       {"dialogSubtitleUrl", "https://cdn.tavirelo.test/d.ass"},
                                                                       {"infoSubtitleUrl", ""}}));
        // The expiry counts seconds since 1970 and its fraction is cut, not rounded: 90.9 becomes
        // 90, which is 00:01:30.
        QCOMPARE(info.expiresAt, QDateTime(QDate(1970, 1, 1), QTime(0, 1, 30), Qt::UTC));
        QCOMPARE(info.sizeBytes, 0);
        QCOMPARE(info.sha256, std::optional<QString>(QString(64, u'a')));
        QCOMPARE(info.subtitleUrl, std::optional<QUrl>(QUrl(u"https://cdn.tavirelo.test/vi.ass"_qs)));
        // This address is valid on its own, but the info one is empty. The split subtitles count
        // only as a pair, so both are dropped.
        QCOMPARE(info.dialogSubtitleUrl, std::nullopt);
        QCOMPARE(info.infoSubtitleUrl, std::nullopt);
        // An address without https costs only the subtitle, while the same fault in the video's
        // address refuses the whole answer.
        const DownloadUrlInfo unsafe = DownloadUrlInfo::fromJson(answer({{"subtitleUrl", "http://cdn.tavirelo.test/vi.ass"}}));
        QCOMPARE(unsafe.subtitleUrl, std::nullopt);
    }

    void checksumsAndHex() {
        QCOMPARE(parseSha256Hex(QString(63, u'0')), std::nullopt);
        QCOMPARE(parseSha256Hex(QString(63, u'0') + u'g'), std::nullopt);
        // Unicode calls this character a digit, so the reader must accept ASCII hex digits only.
        QCOMPARE(parseSha256Hex(QString(63, u'0') + QChar(0x0663)), std::nullopt);  // an Arabic-Indic three
        QCOMPARE(parseSha256Hex(64), std::nullopt);
        // 16 characters repeated 4 times give the required 64, and the upper-case letters come
        // back in lower case.
        QCOMPARE(parseSha256Hex(u"0123456789ABCDEF"_qs.repeated(4)), std::optional<QString>(u"0123456789abcdef"_qs.repeated(4)));
        // The length is given because the first byte is zero and would otherwise end the string.
        // Each byte yields two digits, so 0x0f keeps its leading zero.
        QCOMPARE(bytesToHex(QByteArray("\x00\x0f\xff", 3)), u"000fff"_qs);
        QCOMPARE(bytesToHex(QByteArray()), QString());
    }

    void aVipUserGetsASignedAddressOfTheRealFile() {
        const DownloadUrlInfo info = request();
        const QJsonObject sent = stand_.server.lastRequest(kPath, "POST");
        QVERIFY(sent.value(u"headers").toObject().value(u"authorization").toString().startsWith(u"Bearer "));
        // The whole body is compared, so an additional field would fail as well.
        QCOMPARE(stand_.server.lastRequestBody(kPath, "POST"),
                 (QJsonObject{{"episodeId", kEpisode}, {"sourceId", kSource}}));

        QCOMPARE(info.url.scheme(), u"https"_qs);
        QCOMPARE(info.url.host(), u"127.0.0.1"_qs);
        QVERIFY(QUrlQuery(info.url).hasQueryItem(u"sig"_qs));
        const qint64 lifetime = QDateTime::currentDateTimeUtc().secsTo(info.expiresAt);
        // The address lives for one hour. The lower bound leaves almost 100 seconds for a slow
        // run, and the upper one catches an expiry set too far ahead.
        QVERIFY2(lifetime > 3500 && lifetime <= 3600, qPrintable(QString::number(lifetime)));
        QCOMPARE(info.fileName, u"Đấu Phá Thương Khung - Tập 1 [1080p].mkv"_qs);
        QVERIFY(info.subtitleUrl.has_value());
        QCOMPARE(info.dialogSubtitleUrl, std::nullopt);

        // The size and checksum are those of the file the address serves.
        QNetworkAccessManager network;
        // The path stays percent-encoded and the query is carried along, since it holds the
        // signature.
        QNetworkRequest get = stand_.server.request(info.url.path(QUrl::FullyEncoded) + u'?' + info.url.query());
        std::unique_ptr<QNetworkReply> reply(network.get(get));
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 10000);
        const QByteArray bytes = reply->readAll();
        QCOMPARE(info.sizeBytes, bytes.size());
        QCOMPARE(info.sha256, std::optional<QString>(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())));

        const DownloadUrlInfo japanese = request(kJapaneseEpisode, kJapaneseSource);
        QVERIFY(japanese.dialogSubtitleUrl.has_value() && japanese.infoSubtitleUrl.has_value());
        QVERIFY(japanese.fileName.startsWith(u"Thanh Gươm Diệt Quỷ - Tập 3 [4K HDR]"_qs));
    }

    void refusals() {
        QCOMPARE(refusal(kEpisode + u"999"_qs, kSource), u"NOT_FOUND Không tìm thấy tập phim."_qs);
        QVERIFY(refusal(kEpisode, kSource + u'x').startsWith(u"NOT_FOUND "_qs));
        stand_.signIn(QString::fromLatin1(DevServer::freeUserId));
        QCOMPARE(refusal(), u"VIP_REQUIRED Tải về xem ngoại tuyến dành cho thành viên VIP."_qs);
        // Back to the VIP user first, or the membership refusal would hide the rate limit tested
        // next.
        stand_.signIn(QString::fromLatin1(DevServer::vipUserId));
        // With two requests allowed per minute, the next two must pass and the third is answered
        // with 429.
        modes({{"perMinute", 2}});
        request();
        request();
        QString limited;
        try {
            request();
        } catch (const network::ApiException& error) {
            limited = error.code();
            QCOMPARE(error.statusCode(), std::optional<int>(429));
        }
        // Checked outside the catch: if the third request went through, the text would be empty
        // and the test would fail.
        QCOMPARE(limited, u"RATE_LIMITED"_qs);
    }

    void carelessAnswersOfTheService_data() {
        QTest::addColumn<QJsonObject>("modes");
        QTest::addColumn<QString>("failure");
        QTest::newRow("relative url") << QJsonObject{{"url", "relative"}} << "BAD_RESPONSE";
        QTest::newRow("http url") << QJsonObject{{"url", "http"}} << "BAD_RESPONSE";
        QTest::newRow("file url") << QJsonObject{{"url", "file"}} << "BAD_RESPONSE";
        QTest::newRow("user in url") << QJsonObject{{"url", "userinfo"}} << "BAD_RESPONSE";
        // An empty failure means that the answer is accepted; what then becomes of the odd field
        // is checked in the test below.
        QTest::newRow("upper-case checksum") << QJsonObject{{"sha256", "upper"}} << "";
        QTest::newRow("short checksum") << QJsonObject{{"sha256", "short"}} << "";
        QTest::newRow("dialogue without info") << QJsonObject{{"subtitles", "dialogOnly"}} << "";
        QTest::newRow("hostile file name") << QJsonObject{{"fileName", "hostile"}} << "";
    }
    void carelessAnswersOfTheService() {
        QFETCH(QJsonObject, modes);
        QFETCH(QString, failure);
        // Needs this-> because the fetched local variable hides the helper of the same name.
        this->modes(modes);
        if (!failure.isEmpty()) {
            QCOMPARE(refusal(), failure + u" Phản hồi link tải không hợp lệ."_qs);
            return;
        }
        // The Japanese title is the one with split subtitles, so a missing dialogue address here
        // comes from the mode and not from the title.
        const DownloadUrlInfo info = request(kJapaneseEpisode, kJapaneseSource);
        const QString sha = modes.value(u"sha256").toString();
        // A mode that is not set reads as an empty string, so rows without a checksum mode pass
        // both of these checks by.
        if (sha == u"upper") QVERIFY(info.sha256 && *info.sha256 == info.sha256->toLower());
        if (sha == u"short") QCOMPARE(info.sha256, std::nullopt);
        if (modes.contains(u"subtitles")) {
            QCOMPARE(info.dialogSubtitleUrl, std::nullopt);
            QCOMPARE(info.infoSubtitleUrl, std::nullopt);
            QVERIFY(info.subtitleUrl.has_value());
        }
        if (modes.contains(u"fileName")) QVERIFY(info.fileName.contains(u"..\\"_qs));  // given as is; the task cleans it
    }
};

QTEST_GUILESS_MAIN(TestOfflineApi)
#include "tst_offline_api.moc"
