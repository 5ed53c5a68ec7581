// The release and speed-test records: only JSON booleans switch an update on, the installer must be an
// https file with a full SHA-256, and the ticket's range header.

#include "data/releases/release_info.h"
#include "data/releases/speedtest_ticket.h"

#include <QtCore/QJsonDocument>
#include <QtTest/QtTest>

using namespace tavirelo;

namespace {

// Addresses in these JSON texts write "/" as "\/": moc reads "//" inside a raw string as a comment.
QJsonObject object(const QByteArray& text) {
    // Text that does not parse gives a null document, whose object() is empty, so a slip in a JSON
    // text below does not fail here. It shows up later as default values, such as a build number
    // of 0.
    return QJsonDocument::fromJson(text).object();
}

// A full hash of 64 lower-case hexadecimal digits. The rows further down derive the bad ones from
// it by cutting to 63 digits, adding a 65th or replacing the last one.
const QString kHash = QStringLiteral("9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08");

}  // namespace

// Feeds small JSON texts through object() into ReleaseInfo and SpeedtestTicket and compares the
// fields that come out; no server or network takes part. Where a slot has a partner ending in
// _data, QtTest runs it once for each row of that partner, and QFETCH picks up the columns by name
// and type. A new case therefore usually needs a row and no new code.
class TestReleaseRecords : public QObject {
    Q_OBJECT
private slots:
    // These texts travel to the service in the query of the release check, so their exact spelling
    // matters: androidTv is written with a hyphen, not as the enumerator is.
    void platformNames() {
        QCOMPARE(releasePlatformName(ReleasePlatform::android), QStringLiteral("android"));
        QCOMPARE(releasePlatformName(ReleasePlatform::androidTv), QStringLiteral("android-tv"));
        QCOMPARE(releasePlatformName(ReleasePlatform::windows), QStringLiteral("windows"));
        QCOMPARE(releasePlatformName(ReleasePlatform::macos), QStringLiteral("macos"));
    }

    void releaseReadsItsFields() {
        // platform and releasePlatform get different values on purpose: mixing up the two keys
        // would otherwise go unnoticed.
        QJsonObject json = object(R"({"platform": "windows", "releasePlatform": "windows-x64", "version": "1.0.60",
            "buildNumber": 60, "url": "https:\/\/cdn.tavirelo.vn\/TAVIRELO-Setup-1.0.60.exe", "sizeBytes": 1572864,
            "notes": "• Sửa lỗi phụ đề", "updateAvailable": true, "mandatory": false, "sharedApk": false})");
        // Added after parsing, so that this test and the installer rows share one hash constant.
        // Together with the https address it is what makes hasVerifiableInstaller() true below.
        json.insert("sha256", kHash);
        const ReleaseInfo release = ReleaseInfo::fromJson(json);
        QCOMPARE(release.platform, QStringLiteral("windows"));
        QCOMPARE(release.releasePlatform, QStringLiteral("windows-x64"));
        QCOMPARE(release.version, QStringLiteral("1.0.60"));
        QCOMPARE(release.buildNumber, qint64(60));
        QCOMPARE(release.sizeBytes, qint64(1572864));
        QCOMPARE(release.notes, QStringLiteral("• Sửa lỗi phụ đề"));
        QVERIFY(release.updateAvailable);
        QVERIFY(!release.mandatory);
        QVERIFY(release.hasVerifiableInstaller());
    }

    void onlyJsonTrueCounts_data() {
        // The column holds raw JSON, not a C++ value: \"true\" with its quotes becomes a JSON
        // string, while true without them becomes a boolean.
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("expected");
        QTest::newRow("true") << QByteArray("true") << true;
        QTest::newRow("false") << QByteArray("false") << false;
        QTest::newRow("the text true") << QByteArray("\"true\"") << false;
        QTest::newRow("the number 1") << QByteArray("1") << false;
        QTest::newRow("null") << QByteArray("null") << false;
    }
    void onlyJsonTrueCounts() {
        QFETCH(QByteArray, value);
        QFETCH(bool, expected);
        // One value goes into both fields. The row with the number 1 builds {"updateAvailable": 1,
        // "mandatory": 1}, and both must come out false.
        const ReleaseInfo release =
            ReleaseInfo::fromJson(object("{\"updateAvailable\": " + value + ", \"mandatory\": " + value + "}"));
        QCOMPARE(release.updateAvailable, expected);
        QCOMPARE(release.mandatory, expected);
        // A missing key must read like a refused one: with an empty answer no update is offered.
        QVERIFY(!ReleaseInfo::fromJson({}).updateAvailable);
    }

    void buildNumber_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<qint64>("expected");
        // Unlike the booleans, a number may arrive as text and still count.
        QTest::newRow("digits as text") << QByteArray("\"61\"") << qint64(61);
        // The fraction is cut off, not rounded: 42.9 gives 42 and not 43.
        QTest::newRow("a fraction") << QByteArray("42.9") << qint64(42);
        // A version text put in the wrong field must give 0 and not the 1 it starts with.
        QTest::newRow("not a number") << QByteArray("\"1.0.60\"") << qint64(0);
        // A boolean is not turned into a number, so true gives 0 rather than 1.
        QTest::newRow("boolean") << QByteArray("true") << qint64(0);
    }
    void buildNumber() {
        QFETCH(QByteArray, value);
        QFETCH(qint64, expected);
        // The text is built around the raw value: the first row becomes {"buildNumber": "61"} and
        // must give 61.
        QCOMPARE(ReleaseInfo::fromJson(object("{\"buildNumber\": " + value + "}")).buildNumber, expected);
        QCOMPARE(ReleaseInfo::fromJson({}).buildNumber, qint64(0));
    }

    // The update later downloads the installer and checks it against the hash: only an https address and
    // a whole SHA-256 make that check mean something.
    void verifiableInstaller_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("sha256");
        QTest::addColumn<bool>("verifiable");
        const QString https = QStringLiteral("https://cdn.tavirelo.vn/TAVIRELO-Setup-1.0.60.exe");
        // Each refused row below spoils exactly one of the two, the address or the hash, and
        // leaves the other good. verifiableInstaller() relies on this when it works out which
        // message to expect.
        QTest::newRow("https and a full hash") << https << kHash << true;
        // Hexadecimal digits count in either case, so a service that writes the hash in capitals
        // is still accepted.
        QTest::newRow("upper-case hash") << https << kHash.toUpper() << true;
        // White space around either value must not make a good installer unusable; here a space, a
        // line break and a tab surround them.
        QTest::newRow("hash and address with white space around") << QStringLiteral(" ") + https + QStringLiteral("\n")
                                                                   << QStringLiteral("  ") + kHash + QStringLiteral("\t") << true;
        QTest::newRow("with a query") << https + QStringLiteral("?sig=abc") << kHash << true;
        QTest::newRow("http") << QStringLiteral("http://cdn.tavirelo.vn/TAVIRELO-Setup-1.0.60.exe") << kHash << false;
        // Without a scheme the text is a relative address, which does not say that https is to be
        // used.
        QTest::newRow("no scheme") << QStringLiteral("cdn.tavirelo.vn/TAVIRELO-Setup.exe") << kHash << false;
        // The scheme and the hash are both good here; the name and password before the host are
        // enough to refuse the address.
        QTest::newRow("user info") << QStringLiteral("https://u:p@cdn.tavirelo.vn/a.exe") << kHash << false;
        QTest::newRow("no url") << QString() << kHash << false;
        QTest::newRow("a short hash") << https << kHash.left(63) << false;
        QTest::newRow("a long hash") << https << kHash + QLatin1Char('0') << false;
        // The length is the right 64, so this row fails on the last digit alone and shows that
        // counting characters is not enough.
        QTest::newRow("not hexadecimal") << https << kHash.left(63) + QLatin1Char('g') << false;
        QTest::newRow("no hash") << https << QString() << false;
    }
    void verifiableInstaller() {
        QFETCH(QString, url);
        QFETCH(QString, sha256);
        QFETCH(bool, verifiable);
        // The fields are set directly rather than through fromJson, so the check itself has to
        // cope with the spaces, the capitals and the empty texts.
        ReleaseInfo release;
        release.url = url;
        release.sha256 = sha256;
        QCOMPARE(release.hasVerifiableInstaller(), verifiable);
        // downloadProblem() is dereferenced without a test for a value, so it has to name a
        // problem for all the refused rows.
        if (!verifiable) {
            // Works out which of the two messages the row should give. The 63-digit hash fails on
            // size and the one ending in g on its content, so both expect the sha256 message; the
            // http row has a good hash and expects the address message. Of wrong digits this looks
            // for g alone, so a row with another one needs this line extended.
            const bool hashOk = release.sha256.trimmed().size() == 64 && !release.sha256.contains(QLatin1Char('g'));
            QCOMPARE(*release.downloadProblem(), hashOk ? QStringLiteral("Địa chỉ tải bản cập nhật không hợp lệ (phải là https).")
                                                       : QStringLiteral("Bản cập nhật thiếu mã kiểm sha256 hợp lệ."));
        }
    }

    void ticketReadsItsFields() {
        // The numbers come in mixed forms: the duration as text gives 15, and the end of the
        // range, 1048575.5, loses its fraction and gives 1048575.
        const SpeedtestTicket ticket = SpeedtestTicket::fromJson(object(R"({"url": "https:\/\/speed.tavirelo.vn\/blob.bin",
            "durationSec": "15", "rangeStart": 0, "rangeEnd": 1048575.5, "expiresAt": 1797243300})"));
        QCOMPARE(ticket.url, QStringLiteral("https://speed.tavirelo.vn/blob.bin"));
        QCOMPARE(ticket.durationSec, qint64(15));
        QCOMPARE(ticket.rangeEnd, std::optional<qint64>(1048575));
    }

    // The throughput is divided by the duration: one that is not positive measures for the default 10 s.
    void durationIsPositive_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("durationSec");
        QTest::newRow("missing") << QByteArray("{}") << qint64(10);
        QTest::newRow("zero") << QByteArray(R"({"durationSec": 0})") << qint64(10);
        QTest::newRow("negative") << QByteArray(R"({"durationSec": -3})") << qint64(10);
        // Above zero as sent, but the field holds whole seconds; the result has to be the default
        // and not a duration of 0.
        QTest::newRow("below one second") << QByteArray(R"({"durationSec": 0.4})") << qint64(10);
        // Text as such is allowed, as "15" shows in the test above; this one holds no number and
        // falls back to 10.
        QTest::newRow("text") << QByteArray(R"({"durationSec": "mười"})") << qint64(10);
        QTest::newRow("five") << QByteArray(R"({"durationSec": 5})") << qint64(5);
    }
    void durationIsPositive() {
        QFETCH(QByteArray, json);
        QFETCH(qint64, durationSec);
        QCOMPARE(SpeedtestTicket::fromJson(object(json)).durationSec, durationSec);
    }

    void rangeHeader_data() {
        QTest::addColumn<QByteArray>("json");
        // An empty optional means that no range header can be made from the ticket.
        QTest::addColumn<std::optional<QString>>("header");
        // Both ends of a byte range are included, so 0-1048575 covers 1048576 bytes.
        QTest::newRow("the first mebibyte") << QByteArray(R"({"rangeStart": 0, "rangeEnd": 1048575})")
                                            << std::optional<QString>(QStringLiteral("bytes=0-1048575"));
        QTest::newRow("a start as text") << QByteArray(R"({"rangeStart": "1024", "rangeEnd": 2047})")
                                         << std::optional<QString>(QStringLiteral("bytes=1024-2047"));
        // The smallest valid range: start and end are equal and one byte is asked for. The row
        // from 100 to 99 lies just past this limit and gives no header.
        QTest::newRow("one byte") << QByteArray(R"({"rangeStart": 7, "rangeEnd": 7})")
                                  << std::optional<QString>(QStringLiteral("bytes=7-7"));
        QTest::newRow("no end") << QByteArray(R"({"rangeStart": 0})") << std::optional<QString>();
        // The end is read more strictly than the start: "1024" as a start counts, but an end given
        // as text is treated as if there were none.
        QTest::newRow("an end as text") << QByteArray(R"({"rangeStart": 0, "rangeEnd": "1048575"})")
                                        << std::optional<QString>();
        QTest::newRow("an end below the start") << QByteArray(R"({"rangeStart": 100, "rangeEnd": 99})")
                                                << std::optional<QString>();
        QTest::newRow("a negative start") << QByteArray(R"({"rangeStart": -1, "rangeEnd": 1048575})")
                                          << std::optional<QString>();
    }
    void rangeHeader() {
        QFETCH(QByteArray, json);
        QFETCH(std::optional<QString>, header);
        QCOMPARE(SpeedtestTicket::fromJson(object(json)).rangeHeader(), header);
    }
};

// The test class lives in this .cpp file, so the moc output for it is included after it; without
// that line the signals and slots code of the class would be missing at link time.
QTEST_GUILESS_MAIN(TestReleaseRecords)
#include "tst_release_records.moc"
