// The signed envelope: size, algorithm, key id, base64url, signature, payload, expiry and roll-back rules.

#include "config_signer.h"
#include "core/config/config_verifier.h"

#include <QtTest/QtTest>

#include <random>

using namespace tavirelo::config;
using tavirelo::test::ConfigSigner;
using namespace std::chrono_literals;

namespace {

// Every verification in these tests is given this fixed instant, not the system clock, so the
// expiry rows come out the same on any day.
const QDateTime now = QDateTime(QDate(2025, 3, 1), QTime(12, 0), Qt::UTC);
// Shares the int column "reason" with casts of ConfigRejectReason, so it must stay a value that no
// enumerator has.
constexpr int accepted = -1;

// The signature is taken over exactly these bytes, so the text that is signed and the text that is
// sent must both come from here.
QByteArray compact(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// A payload that expires at now + `expiresIn` seconds and was issued a day before that.
QJsonObject payloadExpiringIn(qint64 expiresIn) {
    // Starts from the signer's default payload and replaces only the two times. With expiresIn =
    // -240 the payload expires at 11:56 on 1 March and was issued at 11:56 on 28 February.
    // Qt::ISODate writes whole seconds, which loses nothing because `now` has no milliseconds.
    QJsonObject payload = ConfigSigner::payload(now);
    payload[QStringLiteral("issuedAt")] = now.addSecs(expiresIn - 86400).toString(Qt::ISODate);
    payload[QStringLiteral("expiresAt")] = now.addSecs(expiresIn).toString(Qt::ISODate);
    return payload;
}

// Pads an envelope with an ignored key of 'ệ' (one UTF-16 unit, three UTF-8 bytes) to exactly `length` units.
QString paddedTo(QJsonObject envelope, qsizetype length) {
    // The key goes in empty first, so that its name, quotes and comma are already counted in
    // `bare`. Each pad character then adds exactly one unit.
    envelope[QStringLiteral("pad")] = QString();
    const qsizetype bare = ConfigSigner::text(envelope).size();
    // `length` must not be below `bare`. If the envelope measured 500 units, 65,036 pad characters
    // would bring it to 65,536 units but to about 195,000 UTF-8 bytes, so a limit counted in bytes
    // would refuse the row that is expected to pass.
    envelope[QStringLiteral("pad")] = QString(length - bare, QChar(0x1EC7));
    return ConfigSigner::text(envelope);
}

}  // namespace

// Checks ConfigVerifier mostly through one table: each row is an envelope with a single thing
// changed, plus the reason and detail that the refusal must carry. The verifier knows only the key
// of `signer`.
class TestConfigVerifier : public QObject {
    Q_OBJECT

    ConfigSigner signer;
    // Because the key id matches, its envelopes get past the key lookup and can only be stopped by
    // the signature check.
    ConfigSigner stranger;  // same key id, another key
    // Members are initialised in the order they are declared, so this has to stay below `signer`,
    // whose key table it is built from.
    ConfigVerifier verifier{signer.keyTable()};

    QJsonObject validEnvelope() const { return signer.envelopeObject(compact(ConfigSigner::payload(now))); }

    // Works on a copy, so one base envelope serves all rows. Nothing is signed again: a changed
    // payload keeps the old signature, and the row must expect what follows from that.
    QJsonObject with(QJsonObject envelope, const QString& key, const QJsonValue& value) const {
        envelope[key] = value;
        return envelope;
    }

private slots:
    // The order of the columns must match the order in which the `row` helper streams its values.
    void verifies_data() {
        QTest::addColumn<QString>("envelope");
        QTest::addColumn<int>("reason");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<qint64>("maxExpiredAgeMs");  // -1: no expiry check
        QTest::addColumn<QDateTime>("notIssuedBefore");

        const QJsonObject valid = validEnvelope();
        const QString payload = valid[QStringLiteral("payload")].toString();
        const QByteArray payloadBytes = compact(ConfigSigner::payload(now));
        const QByteArray signature = signer.sign(payloadBytes);
        // Must equal the issue time that ConfigSigner::payload writes for `now`; the two floor
        // rows rely on it to the millisecond.
        const QDateTime issuedAt = now.addSecs(-3600);
        // A row that gives no detail passes a null QString, which means that the refusal must
        // carry none. An invalid floor means that no roll-back limit is set.
        const auto row = [](const char* name, const QString& envelope, int reason, const QString& detail = QString(),
                            qint64 maxExpiredAgeMs = 0, const QDateTime& floor = QDateTime()) {
            QTest::newRow(name) << envelope << reason << detail << maxExpiredAgeMs << floor;
        };
        const auto text = [](const QJsonObject& object) { return ConfigSigner::text(object); };
        const int malformed = int(ConfigRejectReason::malformed);
        const int badPayload = int(ConfigRejectReason::badPayload);

        row("valid", text(valid), accepted);
        row("65,536 units pass the size check", paddedTo(valid, 65536), accepted);
        row("65,537 units are too large", paddedTo(valid, 65537), malformed, QStringLiteral("quá lớn"));
        row("not JSON", QStringLiteral("{\"alg\":"), malformed, QStringLiteral("không phải JSON"));
        row("a JSON array", QStringLiteral("[1]"), malformed);
        row("a JSON number", QStringLiteral("7"), malformed);
        row("alg in lower case", text(with(valid, "alg", "ed25519")), int(ConfigRejectReason::unsupportedAlg));
        // A default QJsonValue is null, so this envelope carries "alg" with a null value.
        row("alg missing", text(with(valid, "alg", QJsonValue())), int(ConfigRejectReason::unsupportedAlg));
        // Key ids are compared with regard to letter case. The row needs a key id with at least
        // one lower-case letter, or upper-casing would change nothing.
        row("keyId in upper case", text(with(valid, "keyId", signer.keyId().toUpper())),
            int(ConfigRejectReason::unknownKey));
        row("keyId a number", text(with(valid, "keyId", 1)), int(ConfigRejectReason::unknownKey));
        // One byte less than the 64 of an Ed25519 signature; the next signature row has one byte
        // more. Both are refused for their form, as malformed, and not as a bad signature.
        row("signature of 63 bytes", text(with(valid, "signature", ConfigSigner::base64Url(signature.left(63)))),
            malformed, QStringLiteral("payload/signature"));
        row("signature of 65 bytes", text(with(valid, "signature", ConfigSigner::base64Url(signature + 'x'))),
            malformed, QStringLiteral("payload/signature"));
        // A single base64 character after the last full group of four holds 6 bits, less than one
        // byte, so no encoder produces it. With 203 characters, 203 / 4 * 4 + 1 keeps 201. The
        // payload's own length must not be a multiple of four, since left() cannot lengthen it.
        row("payload of 4n+1 characters", text(with(valid, "payload", payload.left(payload.size() / 4 * 4 + 1))),
            malformed, QStringLiteral("payload/signature"));
        // The signature stays as it was and still fits, so it covers the decoded bytes and not the
        // text of the field. One or two signs pass whatever the length calls for; three do not.
        row("payload padded with =", text(with(valid, "payload", payload + "=")), accepted);
        row("payload padded with ==", text(with(valid, "payload", payload + "==")), accepted);
        row("payload padded with ===", text(with(valid, "payload", payload + "===")), malformed,
            QStringLiteral("payload/signature"));
        // The base64url alphabet has '-' where the standard one has '+'. Replacing the first
        // character keeps the length, so only the character itself can cause the refusal.
        row("payload with a character of the standard alphabet", text(with(valid, "payload", "+" + payload.mid(1))),
            malformed, QStringLiteral("payload/signature"));
        row("payload empty", text(with(valid, "payload", "")), malformed, QStringLiteral("payload/signature"));
        row("payload not text", text(with(valid, "payload", QJsonObject())), malformed,
            QStringLiteral("payload/signature"));
        row("signed by another key", text(stranger.envelopeObject(payloadBytes)),
            int(ConfigRejectReason::badSignature));
        row("signature over other bytes", text(with(valid, "signature", ConfigSigner::base64Url(signer.sign("x")))),
            int(ConfigRejectReason::badSignature));
        // 0xC3 opens a two-byte UTF-8 sequence and 0x28 cannot continue one. This row and the next
        // three are properly signed, so they pass the signature check and fail only when the
        // payload is read.
        row("payload not UTF-8", text(signer.envelopeObject("{\"v\":\"\xC3\x28\"}")), badPayload,
            QStringLiteral("không phải JSON"));
        row("payload not JSON", text(signer.envelopeObject("{v:1}")), badPayload, QStringLiteral("không phải JSON"));
        row("payload an array", text(signer.envelopeObject("[{\"v\":1}]")), badPayload);
        // The detail names the field that broke the rule.
        row("payload breaks a model rule", text(signer.envelopeObject("{\"v\":0}")), badPayload, QStringLiteral("v"));
        // The allowed age is 0 here, yet 240 seconds late is accepted and 360 seconds is not: a
        // tolerance lies between the two.
        row("expired 4 minutes ago", signer.envelope(payloadExpiringIn(-240)), accepted);
        row("expired 6 minutes ago", signer.envelope(payloadExpiringIn(-360)), int(ConfigRejectReason::expired));
        row("expired 6 minutes ago, no expiry check", signer.envelope(payloadExpiringIn(-360)), accepted, QString(), -1);
        // 30 days are 2,592,000,000 ms, more than a 32-bit int holds, so the product has to start
        // from a qint64.
        row("expired 29 days ago, 30 days allowed", signer.envelope(payloadExpiringIn(-29 * 86400)), accepted,
            QString(), qint64(30) * 86400 * 1000);
        row("expired 31 days ago, 30 days allowed", signer.envelope(payloadExpiringIn(-31 * 86400)),
            int(ConfigRejectReason::expired), QString(), qint64(30) * 86400 * 1000);
        // The floor is one millisecond after the issue time; the next row puts it exactly on the
        // issue time, which is still accepted.
        row("issued before the floor", text(valid), int(ConfigRejectReason::rolledBack), QString(), 0,
            issuedAt.addMSecs(1));
        row("issued exactly at the floor", text(valid), accepted, QString(), 0, issuedAt);
        // This payload breaks both rules, as it expired 360 seconds ago and was issued before the
        // floor, so the reported reason shows which check runs first.
        row("expiry is checked before roll-back", signer.envelope(payloadExpiringIn(-360)),
            int(ConfigRejectReason::expired), QString(), 0, now);
    }

    void verifies() {
        QFETCH(QString, envelope);
        QFETCH(int, reason);
        QFETCH(QString, detail);
        QFETCH(qint64, maxExpiredAgeMs);
        QFETCH(QDateTime, notIssuedBefore);

        ConfigVerifier::Options options;
        // Zero and no value differ: 0 keeps the expiry check with no extra age allowed, while
        // nullopt switches it off.
        options.maxExpiredAge = maxExpiredAgeMs < 0 ? std::nullopt
                                                    : std::optional<std::chrono::milliseconds>(maxExpiredAgeMs);
        if (notIssuedBefore.isValid())
            options.notIssuedBefore = notIssuedBefore;
        try {
            const AppConfig config = verifier.verify(envelope, now, options);
            // Reached only when verify() did not throw, so a row that expects a refusal fails
            // here.
            QCOMPARE(reason, accepted);
            QCOMPARE(config.apiBase, std::optional<QString>(QStringLiteral("https://api.example.vn")));
        } catch (const ConfigRejectedException& rejection) {
            // Names are compared instead of numbers so that a failure can be read. "(accepted)"
            // matches no reason, so an unexpected refusal is reported together with its reason.
            QCOMPARE(configRejectReasonName(rejection.reason()),
                     reason == accepted ? QStringLiteral("(accepted)")
                                        : configRejectReasonName(ConfigRejectReason(reason)));
            QCOMPARE(rejection.detail(), detail.isNull() ? std::nullopt : std::optional<QString>(detail));
        }
    }

    // A public key cut to 31 bytes is dropped when the table is built. The envelope's key id is
    // then unknown, although it was in the table that was passed in.
    void keysOfAnotherLengthAreLeftOut() {
        const ConfigVerifier shortKey({{signer.keyId(), signer.publicKey().left(31)}});
        QCOMPARE(shortKey.keyCount(), 0);
        try {
            shortKey.verify(ConfigSigner::text(validEnvelope()), now);
            QFAIL("accepted without a key");
        } catch (const ConfigRejectedException& rejection) {
            QCOMPARE(rejection.reason(), ConfigRejectReason::unknownKey);
        }
    }

    void textForms() {
        QCOMPARE(ConfigRejectedException(ConfigRejectReason::malformed, QStringLiteral("quá lớn")).toString(),
                 QStringLiteral("ConfigRejectedException(malformed: quá lớn)"));
        QCOMPARE(ConfigRejectedException(ConfigRejectReason::rolledBack).toString(),
                 QStringLiteral("ConfigRejectedException(rolledBack)"));
    }

    // Random mutations of a valid envelope, and of a payload that is then signed so that it reaches the model:
    // every outcome is an AppConfig or a ConfigRejectedException, never a crash (run under asan as well).
    void survivesRandomInput() {
        // A fixed seed makes mt19937 give the same numbers on each run, so the same edits are
        // chosen again when a failure has to be repeated.
        std::mt19937 random(20250301);
        const QByteArray envelope = ConfigSigner::text(validEnvelope()).toUtf8();
        // Fills in the optional parts as well, so that mutations also hit the code that reads
        // them.
        QJsonObject fullPayload = ConfigSigner::payload(now);
        fullPayload[QStringLiteral("fallbackApiBases")] = QJsonArray{"https://a.example.vn", "https://b.example.vn:8443/x"};
        fullPayload[QStringLiteral("limits")] = QJsonObject{{"maxDevices", 5}, {"heartbeatSec", 10}};
        fullPayload[QStringLiteral("features")] = QJsonObject{{"realtime", true}, {"offline", true}};
        fullPayload[QStringLiteral("pusher")] = QJsonObject{{"key", "k"}, {"cluster", "ap1"}, {"events", QJsonArray{"a"}}};
        fullPayload[QStringLiteral("announcement")] = QJsonObject{{"id", "a1"}, {"title", "T"}, {"message", "M"}};
        fullPayload[QStringLiteral("support")] = QJsonObject{{"zalo", "https://zalo.me/x?y#z"}};
        const QByteArray payload = compact(fullPayload);

        for (int round = 0; round < 30000; ++round) {
            // 10,000 of the 30,000 rounds mutate the payload and sign the result. The others
            // mutate the finished envelope, which seldom gets past the signature check.
            const bool signPayload = round % 3 == 0;
            const QByteArray bytes = mutate(signPayload ? payload : envelope, random);
            // Only ConfigRejectedException is caught; an exception of another type leaves the test
            // function and fails the run.
            try {
                const AppConfig config = verifier.verify(signPayload ? signer.envelope(bytes) : QString::fromUtf8(bytes), now);
                // Whatever is accepted keeps the model's invariants.
                QVERIFY(config.issuedAt < config.expiresAt);
                QVERIFY(config.fallbackApiBases.size() <= 5);
                QVERIFY(!config.apiBase || !config.fallbackApiBases.contains(*config.apiBase));
                QVERIFY(config.pusher || !config.features.realtime);
            } catch (const ConfigRejectedException&) {
            }
        }
    }

private:
    // Applies one to eight edits to its own copy. The result may be empty or no longer UTF-8.
    static QByteArray mutate(QByteArray bytes, std::mt19937& random) {
        static constexpr char characters[] = "{}[]\":,=-_\\ 0123456789abcdefABCDEF\x00\xC3\xA9\xE1\xBB\x87\xF0\x9F\x98\x80tnulrse.";
        // The array contains a NUL, so the length is taken from sizeof, less the terminator; a
        // length found by searching for the first NUL would cut the alphabet short.
        static const QByteArray alphabet(characters, sizeof characters - 1);
        const int edits = 1 + int(random() % 8);
        for (int e = 0; e < edits; ++e) {
            // An earlier edit may have emptied the bytes, and a remainder by zero is undefined.
            // Position 0 still works for an insert, which can fill them again.
            const qsizetype at = bytes.isEmpty() ? 0 : qsizetype(random() % bytes.size());
            const char c = alphabet.at(qsizetype(random() % alphabet.size()));
            switch (random() % 4) {
            case 0:
                if (!bytes.isEmpty())
                    bytes[at] = c;
                break;
            case 1: bytes.insert(at, c); break;
            // QByteArray::remove stops at the end, so up to 16 bytes may be asked for at any
            // position.
            case 2: bytes.remove(at, 1 + qsizetype(random() % 16)); break;
            default: bytes.truncate(at); break;
            }
        }
        return bytes;
    }
};

QTEST_GUILESS_MAIN(TestConfigVerifier)
#include "tst_config_verifier.moc"
