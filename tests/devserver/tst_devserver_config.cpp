// The stand-in's signed configuration: the envelope it serves verifies with the public key the build hands
// to the program, and each test mode breaks it in exactly the way it names.

#include "core/env/build_settings.h"
#include "devserver.h"

#include <QtTest/QtTest>

#include <openssl/evp.h>

using tavirelo::test::DevServer;
using tavirelo::test::HttpResult;
using tavirelo::test::sendAndWait;

namespace {

// Decodes the URL alphabet, with '-' and '_' in place of '+' and '/'. A missing or non-string
// value gives an empty array, not an error, so it shows up later as a wrong size or a failed
// signature.
QByteArray fromBase64Url(const QJsonValue& value) {
    return QByteArray::fromBase64(value.toString().toLatin1(), QByteArray::Base64UrlEncoding);
}

// The build's one configuration key: "keyId:base64urlKey".
QPair<QString, QByteArray> buildKey() {
    // Reading the parts with value() gives empty strings when the setting lacks a colon, so a
    // malformed key doesn't crash here but fails the size checks in initTestCase.
    const QStringList parts = QString::fromLatin1(tavirelo::env::build_settings::configKeys).split(QLatin1Char(':'));
    return {parts.value(0), QByteArray::fromBase64(parts.value(1).toLatin1(), QByteArray::Base64UrlEncoding)};
}

// Ed25519 verifies the whole message in one call, and the digest argument stays null because the
// algorithm brings its own hash. A public key of the wrong length gives a null key, which the
// short-circuit below turns into false.
bool signatureChecks(const QByteArray& publicKey, const QByteArray& message, const QByteArray& signature) {
    EVP_PKEY* key = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                                reinterpret_cast<const unsigned char*>(publicKey.constData()),
                                                size_t(publicKey.size()));
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // Compared with 1 rather than tested for truth: OpenSSL returns 0 for a mismatch but may
    // return a negative number for other failures, which would count as true.
    const bool valid =
        key && EVP_DigestVerifyInit(context, nullptr, nullptr, nullptr, key) == 1 &&
        EVP_DigestVerify(context, reinterpret_cast<const unsigned char*>(signature.constData()),
                         size_t(signature.size()), reinterpret_cast<const unsigned char*>(message.constData()),
                         size_t(message.size())) == 1;
    EVP_MD_CTX_free(context);
    EVP_PKEY_free(key);
    return valid;
}

// The decoded bytes are kept beside the parsed payload because the signature covers exactly those
// bytes; JSON written out again could differ in spacing or key order.
struct Envelope {
    QJsonObject json;
    QByteArray payloadBytes;
    QJsonObject payload;
    bool signedByBuildKey = false;
};

// A body that isn't JSON yields empty objects and signedByBuildKey false, so callers need no
// separate parse check.
Envelope readEnvelope(const QByteArray& body) {
    Envelope envelope;
    envelope.json = QJsonDocument::fromJson(body).object();
    envelope.payloadBytes = fromBase64Url(envelope.json["payload"]);
    envelope.payload = QJsonDocument::fromJson(envelope.payloadBytes).object();
    // Always checks against the build's key and ignores the envelope's "keyId". That lets the
    // unknownKey mode show a good signature under a foreign id.
    envelope.signedByBuildKey =
        signatureChecks(buildKey().second, envelope.payloadBytes, fromBase64Url(envelope.json["signature"]));
    return envelope;
}

QDateTime timeOf(const QJsonObject& payload, const char* key) {
    return QDateTime::fromString(payload[QLatin1String(key)].toString(), Qt::ISODateWithMs);
}

}  // namespace

// One server serves all the tests, and its configuration mode outlives a test unless it is reset,
// which is what cleanup() does. Tests that need the normal mode set nothing themselves.
class TestDevserverConfig : public QObject {
    Q_OBJECT
    DevServer server;
    QNetworkAccessManager net;

    // A status other than 200 is only logged and the body is still parsed, so the test fails on
    // its own checks of the empty envelope, with the status in the log to explain it.
    Envelope fetch(const QString& path = QStringLiteral("/api/v1/config")) {
        const HttpResult answer = sendAndWait(net, server.request(path));
        if (answer.status != 200)
            qWarning() << "config answer" << answer.status << answer.error;
        return readEnvelope(answer.body);
    }

private slots:
    // A failure here makes Qt Test skip the remaining tests. A raw Ed25519 public key is 32 bytes
    // long, so a wrongly decoded key is caught before any signature is blamed.
    void initTestCase() {
        QVERIFY2(server.isRunning(), qPrintable(server.errorString()));
        QCOMPARE(buildKey().first.size(), 16);
        QCOMPARE(buildKey().second.size(), 32);
    }
    // Runs after every test and every data row, also after a failed one, so a broken mode can't
    // leak into the next.
    void cleanup() { server.setConfigMode(QStringLiteral("normal")); }

    void theServedEnvelopeVerifiesWithTheBuildKey_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("host");
        QTest::newRow("API, main host") << QStringLiteral("/api/v1/config") << QByteArray(DevServer::mainHost);
        QTest::newRow("API, mirror host") << QStringLiteral("/api/v1/config") << QByteArray(DevServer::mirrorHost);
        QTest::newRow("static source") << QStringLiteral("/config/config.signed.json")
                                       << QByteArray(DevServer::mainHost);
    }

    void theServedEnvelopeVerifiesWithTheBuildKey() {
        QFETCH(QString, path);
        QFETCH(QByteArray, host);
        const HttpResult answer = sendAndWait(net, server.request(path, host.constData()));
        QCOMPARE(answer.status, 200);
        QVERIFY(answer.header("Content-Type").startsWith("application/json"));
        const Envelope envelope = readEnvelope(answer.body);
        QCOMPARE(envelope.json["alg"].toString(), QStringLiteral("Ed25519"));
        QCOMPARE(envelope.json["keyId"].toString(), buildKey().first);
        QVERIFY(envelope.signedByBuildKey);
        QCOMPARE(fromBase64Url(envelope.json["signature"]).size(), 64);

        const QJsonObject& payload = envelope.payload;
        QCOMPARE(payload["v"].toInt(), 1);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // Accepts up to a minute of difference either way: an envelope issued 5 s ago gives 5, one
        // issued 5 s ahead gives -5, and both pass.
        QVERIFY(qAbs(timeOf(payload, "issuedAt").secsTo(now)) < 60);
        QVERIFY(timeOf(payload, "expiresAt") > now.addDays(1));
        // The mirror host's row expects the main host here too: the payload doesn't change with
        // the host that was asked.
        QCOMPARE(payload["apiBase"].toString(), server.httpsBase().toString());
        QCOMPARE(payload["fallbackApiBases"].toArray().first().toString(),
                 server.httpsBase(DevServer::mirrorHost).toString());
        QCOMPARE(payload["features"]["tlsPinning"].toBool(false), true);
        QCOMPARE(payload["features"]["realtime"].toBool(false), true);
        QVERIFY(QRegularExpression(QStringLiteral("^[a-z0-9-]{1,32}$"))
                    .match(payload["pusher"]["cluster"].toString())
                    .hasMatch());
        QCOMPARE(payload["limits"]["maxDevices"].toInt(), 3);
        QVERIFY(!payload["announcement"]["title"].toString().isEmpty());
        QVERIFY(payload["support"]["zalo"].toString().startsWith(QLatin1String("https://")));
    }

    void eachModeBreaksTheEnvelopeAsNamed() {
        // Taken in the normal mode, before any switch, as the reference the rolled-back envelope
        // must be older than.
        const QDateTime firstIssued = timeOf(fetch().payload, "issuedAt");
        const QDateTime now = QDateTime::currentDateTimeUtc();

        server.setConfigMode(QStringLiteral("expired"));
        Envelope envelope = fetch();
        QVERIFY(envelope.signedByBuildKey);
        QVERIFY(timeOf(envelope.payload, "expiresAt") < now.addSecs(-600));

        server.setConfigMode(QStringLiteral("rolledBack"));
        envelope = fetch(QStringLiteral("/config/config.signed.json"));
        QVERIFY(envelope.signedByBuildKey);
        // Signed and unexpired, so only the comparison with an earlier issue time gives this
        // envelope away.
        QVERIFY(timeOf(envelope.payload, "issuedAt") < firstIssued);
        QVERIFY(timeOf(envelope.payload, "expiresAt") > now);

        server.setConfigMode(QStringLiteral("badSignature"));
        envelope = fetch();
        QCOMPARE(envelope.json["keyId"].toString(), buildKey().first);
        QCOMPARE(fromBase64Url(envelope.json["signature"]).size(), 64);
        // The key id and the 64-byte length are right, so nothing short of verifying the signature
        // can reject it.
        QVERIFY(!envelope.signedByBuildKey);

        server.setConfigMode(QStringLiteral("unknownKey"));
        envelope = fetch();
        QVERIFY(envelope.json["keyId"].toString() != buildKey().first);
        QVERIFY(envelope.signedByBuildKey);
    }

    void payloadOverridesReplaceTopLevelKeys() {
        server.setConfigMode(
            QStringLiteral("normal"),
            {{"payload", QJsonObject{{"features", QJsonObject{{"tlsPinning", false}}}, {"apiBase", QJsonValue()}}}});
        const Envelope envelope = fetch();
        QVERIFY(envelope.signedByBuildKey);
        // Equality with a one-key object shows that an override replaces the whole "features"
        // value instead of merging into it: "realtime" is gone.
        QCOMPARE(envelope.payload["features"].toObject(), QJsonObject({{"tlsPinning", false}}));
        // An absent key would read as undefined, for which isNull() is false, so the key must be
        // present with a null value.
        QVERIFY(envelope.payload["apiBase"].isNull());
        QCOMPARE(envelope.payload["limits"]["maxStreams"].toInt(), 1);
    }

    void emptyAnswers_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("status");
        QTest::newRow("204") << QStringLiteral("noContent") << 204;
        QTest::newRow("304") << QStringLiteral("notModified") << 304;
    }

    void emptyAnswers() {
        QFETCH(QString, mode);
        QFETCH(int, status);
        server.setConfigMode(mode);
        const HttpResult answer = sendAndWait(net, server.request(QStringLiteral("/api/v1/config")));
        QCOMPARE(answer.status, status);
        QVERIFY(answer.body.isEmpty());
    }

    void aRedirectChainEndsAtTheEnvelope() {
        server.setConfigMode(QStringLiteral("redirect"), {{"redirects", 3}});
        server.resetRequests();
        QNetworkRequest request = server.request(QStringLiteral("/api/v1/config"));
        // Three redirects lead from the API path to hop 1, hop 2 and hop 3, and hop 3 gives the
        // envelope. The limit of 3 just allows that; with four configured below, the last redirect
        // exceeds it.
        request.setMaximumRedirectsAllowed(3);
        HttpResult answer = sendAndWait(net, request);
        QCOMPARE(answer.status, 200);
        QVERIFY(readEnvelope(answer.body).signedByBuildKey);
        // Every hop was asked for (the client may ask one twice when it switches connections), none beyond.
        for (const char* hop : {"/config/hop/1", "/config/hop/2", "/config/hop/3"})
            QVERIFY2(server.requestCount(QLatin1String(hop)) >= 1, hop);
        QCOMPARE(server.requestCount(QStringLiteral("/config/hop/4")), 0);

        server.setConfigMode(QStringLiteral("redirect"), {{"redirects", 4}});
        answer = sendAndWait(net, request);
        QCOMPARE(answer.error, QNetworkReply::TooManyRedirectsError);
    }

    void aSlowAnswerOutlastsTheClientsTimeOut() {
        server.setConfigMode(QStringLiteral("slow"), {{"delayMs", 4000}});
        QNetworkRequest request = server.request(QStringLiteral("/api/v1/config"));
        // Gives up after 300 ms without data, long before the 4000 ms delay ends, so no status
        // line has arrived and the status stays 0.
        request.setTransferTimeout(300);
        const HttpResult answer = sendAndWait(net, request);
        QCOMPARE(answer.status, 0);
        QVERIFY(answer.error != QNetworkReply::NoError);
    }
};

QTEST_GUILESS_MAIN(TestDevserverConfig)
#include "tst_devserver_config.moc"
