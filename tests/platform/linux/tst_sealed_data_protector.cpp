/*
 * These tests drive a data protector that seals bytes with a key obtained from a KeyLoader and
 * hands each result to a callback. A loader may answer at once or later from the event loop, so
 * run() turns a protect or unprotect call into a blocking one by processing events until the
 * callback fires. The cases cover the binding of sealed data to key and entropy, the sharing and
 * retrying of key loads, and the key file used when no keychain answers. The program points the
 * session bus at a dead address before any test runs, which the key file case depends on.
 */
#include "platform/linux/sealed_data_protector.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace tavirelo::platform;

namespace {

Bytes bytes(const char* text) {
    return Bytes(text, text + std::strlen(text));
}

const Bytes kKey(kSealingKeySize, 7);

// A callback that runs before the call returns is handled as well as a later one, since the wait
// checks the result first. If the wait times out, a default-constructed result comes back.
ProtectionResult run(DataProtector& protector, bool protect, const Bytes& data, const Bytes& entropy) {
    std::optional<ProtectionResult> result;
    auto done = [&](ProtectionResult r) { result = std::move(r); };
    protect ? protector.protect(data, entropy, done) : protector.unprotect(data, entropy, done);
    if (!QTest::qWaitFor([&] { return result.has_value(); })) return {};
    return *result;
}

KeyLoader fixedKey(Bytes key, int* loads = nullptr) {
    return [key, loads](KeyReady ready) {
        if (loads) ++*loads;
        ready(key, {});
    };
}

}  // namespace

class TestSealedDataProtector : public QObject {
    Q_OBJECT

private slots:
    void sealedDataOpensOnlyWithItsKeyAndEntropy() {
        auto protector = createSealedDataProtector(fixedKey(kKey));
        const Bytes secret = bytes("{\"device_id_v1\":\"Ab3dEf6hIj9lMn0p\"}");
        const ProtectionResult sealed = run(*protector, true, secret, bytes("entropy"));
        QVERIFY(sealed.ok);
        // Sealing adds a fixed 28 bytes: the 35-byte secret becomes 63 bytes.
        QCOMPARE(sealed.data.size(), secret.size() + 12 + 16);
        QVERIFY(std::search(sealed.data.begin(), sealed.data.end(), secret.begin(), secret.end()) == sealed.data.end());
        QCOMPARE(run(*protector, false, sealed.data, bytes("entropy")).data, secret);
        // A fresh nonce every time.
        QVERIFY(run(*protector, true, secret, bytes("entropy")).data != sealed.data);

        const ProtectionResult otherEntropy = run(*protector, false, sealed.data, bytes("entropY"));
        // Data that does not open is told apart from a key that cannot be had: only the failed
        // load in the next test sets unavailable.
        QVERIFY(!otherEntropy.ok && !otherEntropy.unavailable);
        QVERIFY(!run(*protector, false, sealed.data, {}).ok);
        Bytes changed = sealed.data;
        // One flipped bit in the middle of the 63 bytes has to fail the whole opening, not yield
        // altered text.
        changed[20] ^= 1;
        QVERIFY(!run(*protector, false, changed, bytes("entropy")).ok);
        // Five bytes are fewer than the 28 that sealing adds, so this input cannot even be split
        // into its parts.
        QVERIFY(!run(*protector, false, bytes("short"), bytes("entropy")).ok);
        Bytes otherKey = kKey;
        otherKey[0] = 8;
        QVERIFY(!run(*createSealedDataProtector(fixedKey(otherKey)), false, sealed.data, bytes("entropy")).ok);
    }

    void keyIsLoadedOnceAndAFailedLoadIsTriedAgain() {
        int loads = 0;
        auto protector = createSealedDataProtector([&loads](KeyReady ready) {
            if (++loads == 1) return ready(std::nullopt, "locked");
            // The answer is put off to the event loop so that both calls below are made while the
            // load is still pending. The lambda holds its own copy of ready, because the loader
            // has returned by then.
            QTimer::singleShot(0, [ready] { ready(kKey, {}); });
        });
        const ProtectionResult failed = run(*protector, true, bytes("x"), {});
        QVERIFY(!failed.ok && failed.unavailable);
        QCOMPARE(failed.error, std::string("No sealing key: locked"));
        // Two calls while the key is on its way share one load.
        std::optional<ProtectionResult> first, second;
        protector->protect(bytes("a"), {}, [&](ProtectionResult r) { first = std::move(r); });
        protector->protect(bytes("b"), {}, [&](ProtectionResult r) { second = std::move(r); });
        QVERIFY(QTest::qWaitFor([&] { return first && second; }));
        QVERIFY(first->ok && second->ok);
        QVERIFY(run(*protector, true, bytes("c"), {}).ok);
        // One load failed and one succeeded; "a" and "b" shared the second, and "c" reused its
        // key.
        QCOMPARE(loads, 2);
    }

    void withoutKeychainTheKeyLivesInAUserOnlyFile() {
        QTemporaryDir dir;
        const QString keyFile = dir.filePath(QStringLiteral("TAVIRELO/secure-store.key"));
        const KeyLoader loader = keychainKeyLoader(QStringLiteral("vn.tavirelo.test"), keyFile);
        // Must come before the call that logs. QtTest also fails the test if the message never
        // appears, so this checks that the fallback is reported.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^secure_store: không dùng được keychain"));
        const ProtectionResult sealed = run(*createSealedDataProtector(loader), true, bytes("secret"), {});
        QVERIFY2(sealed.ok, sealed.error.c_str());
        QCOMPARE(QFileInfo(keyFile).size(), qint64(kSealingKeySize));
        // Qt reports the owner's rights and the current user's separately, so mode 0600 on one's
        // own file shows as all four flags.
        QCOMPARE(QFile::permissions(keyFile), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                                  | QFileDevice::WriteUser);
        // Another run finds the same key in the file.
        QCOMPARE(run(*createSealedDataProtector(loader), false, sealed.data, {}).data, bytes("secret"));
    }
};

// The variable has to be set before anything connects to the session bus, and the application
// object has to exist before the tests, whose timers and waits need its event dispatcher.
int main(int argc, char** argv) {
    // No keychain answers here, as on a headless machine (and none of the user's is touched).
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tavirelo-test-bus");
    QCoreApplication app(argc, argv);
    TestSealedDataProtector test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_sealed_data_protector.moc"
