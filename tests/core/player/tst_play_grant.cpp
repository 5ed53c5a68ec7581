// Reading the play grant and the refusals of the service.

#include "core/player/play_grant.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtTest/QtTest>

using namespace tavirelo::player;
using tavirelo::network::ApiException;

namespace {

// A text that fails to parse gives an empty object instead of an error, so a typo in a fixture
// shows up only as a failed expectation in the test that uses it.
QJsonObject object(const char* text) {
    return QJsonDocument::fromJson(text).object();
}

// Several values are deliberately untidy: fractions where whole numbers are expected, an
// upper-case codec, a mirror base with a trailing slash, no range in the video. The expectations
// of readsAWholeGrant depend on them, and the other tests start from this same grant, so a change
// here moves their results too.
QJsonObject grantJson() {
    return object("{"
        "\"source\": {\"id\": \"s1\", \"kind\": \"hls\", \"variant\": \"hdr\", \"fps\": 59.94, \"sizeBytes\": 1.5e9,"
        "\"durationSec\": 1440.5, \"bitrateAvgKbps\": 4500,"
        "\"video\": {\"codec\": \"HEVC\", \"width\": 3840, \"height\": 2160.7, \"fps\": 59.94, \"dvProfile\": \"5\"}},"
        "\"url\": \"https://127.0.0.1:8443/media/hls/master.m3u8\","
        "\"subtitleUrl\": \"https://127.0.0.1:8443/media/vi.ass\","
        "\"dialogSubtitleUrl\": \"https://a.vn/d.ass\", \"infoSubtitleUrl\": \"https://a.vn/i.ass\","
        "\"thumbnails\": {\"sprite\": \"https://a.vn/s.jpg\", \"vtt\": \"https://a.vn/s.vtt\"},"
        "\"expiresAt\": 1765700000.9, \"signed\": true, \"heartbeatSec\": 12.9, \"resumeSec\": 61.5,"
        "\"mirrors\": [{\"id\": \"hn\", \"base\": \"https://127.0.0.1:8443/media/\"}]"
        "}");
}

// The grant with one key replaced, or removed for an undefined value.
QJsonObject grantJsonWith(const QString& key, const QJsonValue& value) {
    // Built anew on each call, so an edit made for one data row cannot leak into the next.
    QJsonObject json = grantJson();
    // Undefined stands for a missing key and differs from JSON null, which would be inserted as a
    // value.
    if (value.isUndefined())
        json.remove(key);
    else
        json.insert(key, value);
    return json;
}

}  // namespace

// Drives the JSON readers directly, with no service, clock or engine. The grant tests take the
// full fixture, spoil one or more keys and check what the reader falls back to or whether it gives
// up; the refusal tests build an ApiException by hand and look at which alternative of the result
// comes out. The class holds no state, so the tests can run in any order.
class TestPlayGrant : public QObject {
    Q_OBJECT

private slots:
    void readsAWholeGrant() {
        const std::optional<PlayGrant> grant = PlayGrant::fromJson(grantJson());
        // QVERIFY leaves the test on failure, which is what makes the dereferences below valid.
        QVERIFY(grant);
        QCOMPARE(grant->source.id, QStringLiteral("s1"));
        QCOMPARE(grant->source.variant, SourceVariant::hdr);
        // Fractions are cut off, not rounded: 59.94 gives 59, where rounding would give 60.
        QCOMPARE(grant->source.fps, 59);
        QCOMPARE(grant->source.sizeBytes, 1500000000);
        QCOMPARE(grant->source.video->codec, QStringLiteral("hevc"));
        QVERIFY(grant->source.video->isHevc());
        QVERIFY(grant->source.video->isDvProfile5());
        QCOMPARE(grant->source.video->height, 2160);
        // The fixture names no range, and the fallback is not derived from the source's variant,
        // which is hdr here.
        QCOMPARE(grant->source.video->range, QStringLiteral("sdr"));
        QCOMPARE(grant->dialogSubtitleUrl, std::optional<QString>(QStringLiteral("https://a.vn/d.ass")));
        // The expiry is in seconds since the epoch with its fraction dropped: 1765700000.9 becomes
        // 08:13:20 with no milliseconds.
        QCOMPARE(grant->expiresAt, std::optional<QDateTime>(QDateTime(QDate(2025, 12, 14), QTime(8, 13, 20), Qt::UTC)));
        // QDateTime equality compares instants, so a local time for the same moment would pass the
        // line above; the time spec needs its own check.
        QCOMPARE(grant->expiresAt->timeSpec(), Qt::UTC);
        QVERIFY(grant->isSigned);
        QCOMPARE(grant->heartbeatSec, 12);
        // Unlike the heartbeat interval, the resume position keeps its fraction.
        QCOMPARE(grant->resumeSec, 61.5);
        QCOMPARE(grant->mirrors.size(), 1);
        // The trailing slash of the base is removed.
        QCOMPARE(grant->mirrors[0].base, QStringLiteral("https://127.0.0.1:8443/media"));
        QCOMPARE(grant->withResumeSec(5).resumeSec, 5.0);
        QCOMPARE(grant->withResumeSec(5).url, grant->url);
    }

    // Each row spoils one key but states the outcome for three fields, so it also proves that a
    // bad value leaves the other two alone. An interval of 12 is the fixture's 12.9 cut off; 30 is
    // the fallback.
    void keyDefaults_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<int>("heartbeatSec");
        QTest::addColumn<bool>("expires");
        QTest::addColumn<bool>("isSigned");
        QTest::newRow("heartbeat 0") << "heartbeatSec" << QJsonValue(0) << 30 << true << true;
        QTest::newRow("heartbeat negative") << "heartbeatSec" << QJsonValue(-1) << 30 << true << true;
        QTest::newRow("heartbeat text") << "heartbeatSec" << QJsonValue("x") << 30 << true << true;
        QTest::newRow("heartbeat missing") << "heartbeatSec" << QJsonValue(QJsonValue::Undefined) << 30 << true << true;
        // Positive, yet still replaced by 30: an interval has to reach one whole second.
        QTest::newRow("heartbeat below one") << "heartbeatSec" << QJsonValue(0.5) << 30 << true << true;
        QTest::newRow("expiry as a date text") << "expiresAt" << QJsonValue("2025-12-14T08:13:20Z") << 12 << false << true;
        // Only a JSON true counts as signed; a text or a number that looks true does not.
        QTest::newRow("signed as text") << "signed" << QJsonValue("true") << 12 << true << false;
        QTest::newRow("signed as 1") << "signed" << QJsonValue(1) << 12 << true << false;
    }
    void keyDefaults() {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        const std::optional<PlayGrant> grant = PlayGrant::fromJson(grantJsonWith(key, value));
        QVERIFY(grant);
        QTEST(grant->heartbeatSec, "heartbeatSec");
        QTEST(grant->expiresAt.has_value(), "expires");
        QTEST(grant->isSigned, "isSigned");
    }

    void unusableAnswersGiveNoGrant_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("empty url") << "url" << QJsonValue("");
        QTest::newRow("url not a text") << "url" << QJsonValue(7);
        QTest::newRow("no url") << "url" << QJsonValue(QJsonValue::Undefined);
        // The id is valid, so the kind alone makes this source unusable.
        QTest::newRow("kind mp4") << "source" << QJsonValue(object("{\"id\": \"s1\", \"kind\": \"mp4\"}"));
        QTest::newRow("source without id") << "source" << QJsonValue(object("{\"kind\": \"hls\"}"));
        QTest::newRow("source not an object") << "source" << QJsonValue("s1");
    }
    void unusableAnswersGiveNoGrant() {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QCOMPARE(PlayGrant::fromJson(grantJsonWith(key, value)), std::nullopt);
    }

    void optionalFieldsFallBack() {
        QJsonObject json = grantJson();
        json.remove(QStringLiteral("infoSubtitleUrl"));
        json.insert(QStringLiteral("subtitleUrl"), QString());
        // Replaces the whole source, so nothing of the fixture's video remains. The unknown
        // variant becomes standard and a video that is not an object counts as absent; neither
        // costs the grant.
        json.insert(QStringLiteral("source"), object("{\"id\": \"s2\", \"kind\": \"mkv\", \"variant\": \"4K\", \"video\": \"x\"}"));
        json.insert(QStringLiteral("resumeSec"), QStringLiteral("61"));
        json.insert(QStringLiteral("mirrors"), QStringLiteral("hn"));
        const std::optional<PlayGrant> grant = PlayGrant::fromJson(json);
        QVERIFY(grant);
        QCOMPARE(grant->subtitleUrl, std::nullopt);
        // The JSON still holds a dialog address, but it is dropped once the info address is gone
        // and the main one is empty.
        QCOMPARE(grant->dialogSubtitleUrl, std::nullopt);
        QCOMPARE(grant->infoSubtitleUrl, std::nullopt);
        QCOMPARE(grant->source.variant, SourceVariant::standard);
        QCOMPARE(grant->source.video, std::nullopt);
        QCOMPARE(grant->resumeSec, 0.0);
        QVERIFY(grant->mirrors.isEmpty());

        const SourceVideo video = SourceVideo::fromJson(object("{\"codec\": 5}"));
        QCOMPARE(video.range, QStringLiteral("sdr"));
        QCOMPARE(video.codec, QString());
        QVERIFY(!video.isDvProfile5());
    }

    void variantWireNames() {
        // The list is written by hand: a new variant is not covered until it is added here.
        for (const SourceVariant variant : {SourceVariant::standard, SourceVariant::sdr, SourceVariant::hq,
                                            SourceVariant::hdr, SourceVariant::dv, SourceVariant::h264})
            QCOMPARE(sourceVariantFromApi(sourceVariantApiName(variant)), variant);
        // Wire names are case-sensitive, and an unknown one falls back to standard.
        QCOMPARE(sourceVariantFromApi(QStringLiteral("HDR")), SourceVariant::standard);
    }

    void otherDevice_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("hasId");
        QTest::addColumn<QString>("name");
        // The name is trimmed of its outer spaces; one that is blank after that gets the fallback
        // name, as in the third row.
        QTest::newRow("full") << QJsonValue(object("{\"id\": \"r9\", \"name\": \" TV phòng khách \", \"type\": \"tv\"}"))
                              << true << "TV phòng khách";
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << false << "Thiết bị khác";
        QTest::newRow("blank name") << QJsonValue(object("{\"id\": \"\", \"name\": \"   \"}")) << false << "Thiết bị khác";
        QTest::newRow("not an object") << QJsonValue("tv") << false << "Thiết bị khác";
    }
    void otherDevice() {
        QFETCH(QJsonValue, value);
        const OtherDevice device = OtherDevice::fromJson(value);
        QTEST(device.id.has_value(), "hasId");
        QTEST(device.name, "name");
    }

    void refusalsBecomeResults() {
        const PlayStartResult vip = playStartRefusal(ApiException(
            QStringLiteral("VIP_REQUIRED"), QStringLiteral("Cần VIP."), 403,
            object("{\"vipExpiresAt\": \"2026-12-11T10:00:00.000Z\", \"reminder\": {\"stage\": \"expired\"}}")));
        // get_if gives null when the result holds another alternative, so the check below has to
        // come before any use of the pointer.
        const auto* vipRequired = std::get_if<PlayStartVipRequired>(&vip);
        QVERIFY(vipRequired);
        QCOMPARE(vipRequired->message, QStringLiteral("Cần VIP."));
        QCOMPARE(vipRequired->vipExpiresAt, std::optional<QDateTime>(QDateTime(QDate(2026, 12, 11), QTime(10, 0), Qt::UTC)));
        QVERIFY(vipRequired->reminder);
        // The expiry is read the opposite way to the grant's: here a date text is accepted and a
        // number ignored. A null reminder counts as none.
        const PlayStartResult bareVip =
            playStartRefusal(ApiException(QStringLiteral("VIP_REQUIRED"), QStringLiteral("Cần VIP."), 403,
                                          object("{\"vipExpiresAt\": 1765700000, \"reminder\": null}")));
        QCOMPARE(std::get<PlayStartVipRequired>(bareVip).vipExpiresAt, std::nullopt);
        QCOMPARE(std::get<PlayStartVipRequired>(bareVip).reminder, std::nullopt);

        // With empty details the refusal is still recognised by its code, and the other device
        // gets the fallback name.
        const PlayStartResult busy = playStartRefusal(ApiException(
            QStringLiteral("TOO_MANY_STREAMS"), QStringLiteral("Đang xem nơi khác."), 409, object("{}")));
        QCOMPARE(std::get<PlayStartTooManyStreams>(busy).otherDevice.name, QStringLiteral("Thiết bị khác"));

        // A code without an alternative of its own becomes a general failure that keeps the code
        // and status; the wait of 7.8 s is cut to 7.
        const PlayStartResult limited = playStartRefusal(ApiException(
            QStringLiteral("RATE_LIMITED"), QStringLiteral("Chậm lại."), 429, object("{\"retryAfterSec\": 7.8}")));
        const PlayStartFailed failed = std::get<PlayStartFailed>(limited);
        QCOMPARE(failed.code, QStringLiteral("RATE_LIMITED"));
        QCOMPARE(failed.statusCode, 429);
        QCOMPARE(failed.retryAfterSec, std::optional<int>(7));
        // An exception built without a status reports 0.
        QCOMPARE(std::get<PlayStartFailed>(playStartRefusal(ApiException(QStringLiteral("NETWORK"), QStringLiteral("x"))))
                     .statusCode,
                 0);
    }
};

QTEST_GUILESS_MAIN(TestPlayGrant)
#include "tst_play_grant.moc"
