/*
 * Checks how the device identity is loaded, cleaned and presented, and the platform facts that
 * depend on the kind of device and the host system. Loading takes a secure store, the app's
 * version and a function that asks the system for its details; here the store lives in memory and
 * the function returns fixed answers. The id is read from the store, or created and written there,
 * and the other fields come from the remaining inputs. Further tests cover the text helpers behind
 * the names and headers, and the providers that hand these values out.
 */
#include "core/device/ascii_header_value.h"
#include "core/device/device_identity.h"
#include "core/device/host_os.h"
#include "memory_secure_store.h"
#include "task_wait.h"
#include "toolkit/scope/provider_scope.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::device;
using tavirelo::test::MemorySecureStore;
using tavirelo::test::waitForTask;

namespace {

const platform::HostDeviceInfo kWindows11{L"PHÒNG-KHÁCH", 10, 0, 22631};

// Stands in for the query to the system, so the name and version do not depend on the machine that
// runs the tests.
std::optional<platform::HostDeviceInfo> windows11() {
    return kWindows11;
}

// Calling this twice with one store imitates two starts of the app.
DeviceIdentity loadWith(MemorySecureStore& store, AppVersionInfo version = {"1.4.2", "42"}) {
    return waitForTask(DeviceIdentity::load(store, version, windows11));
}

bool isNewId(const QString& id) {
    // anchoredPattern ties the match to the very start and end, so a trailing line feed does not
    // slip through as it would with "$".
    static const QRegularExpression form(QRegularExpression::anchoredPattern("[A-Za-z0-9]{16}"));
    return form.match(id).hasMatch();
}

}  // namespace

class TestDeviceIdentity : public QObject {
    Q_OBJECT

private slots:
    void newIdIsCreatedStoredAndReused() {
        MemorySecureStore store;
        const DeviceIdentity first = loadWith(store);
        QVERIFY2(isNewId(first.deviceId), qPrintable(first.deviceId));
        QCOMPARE(store.values.value("device_id_v1"), first.deviceId);
        // With writes failing, the second load can only succeed if it uses the stored id and
        // writes nothing.
        store.failWrites = true;  // a second start only reads
        QCOMPARE(loadWith(store).deviceId, first.deviceId);
    }

    // An id is kept with 16 to 64 characters from letters, digits, underscore and dash; the rows
    // sit on both sides of each limit.
    void storedIdIsKeptOnlyWhenValid_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("kept");
        QTest::newRow("15 characters") << QString(15, 'a') << false;
        QTest::newRow("16 characters") << QString(16, 'a') << true;
        QTest::newRow("64 characters") << QString(64, 'Z') << true;
        QTest::newRow("65 characters") << QString(65, 'a') << false;
        QTest::newRow("underscore and dash") << "abc_DEF-123_xyz-" << true;
        QTest::newRow("a full stop") << "abcdefgh.ijklmnop" << false;
        // At 17 characters the length is in range, so only the line feed can cause the refusal.
        QTest::newRow("a line feed at the end") << "abcdefghijklmnop\n" << false;
        QTest::newRow("empty") << "" << false;
    }

    void storedIdIsKeptOnlyWhenValid() {
        QFETCH(QString, stored);
        QFETCH(bool, kept);
        MemorySecureStore store;
        store.values.insert("device_id_v1", stored);
        const QString id = waitForTask(DeviceIdentity::loadOrCreateDeviceId(store));
        // An invalid id is replaced without an error, and the store must then hold the new one, so
        // that the next start finds it.
        QCOMPARE(id == stored, kept);
        if (!kept) QVERIFY(isNewId(id));
        QCOMPARE(store.values.value("device_id_v1"), id);
    }

    // 1,000 ids give 16,000 characters, about 258 for each of the 62 letters and digits, so a
    // missing one points to the generator and not to chance. A repeated id among 1,000 is just as
    // unlikely.
    void newIdsUseTheWholeAlphabet() {
        QSet<QString> ids;
        QSet<QChar> seen;
        for (int i = 0; i < 1000; ++i) {
            const QString id = DeviceIdentity::generateDeviceId();
            QVERIFY(isNewId(id));
            ids.insert(id);
            for (QChar c : id) seen.insert(c);
        }
        QCOMPARE(ids.size(), 1000);
        QCOMPARE(seen.size(), 62);
    }

    void cleanName_data() {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("clean");
        // Control characters are dropped and not turned into spaces, so the two words join.
        QTest::newRow("tab inside") << "PHÒNG\tKHÁCH" << "PHÒNGKHÁCH";
        // The literals are split because a hex escape takes every hex digit after it: "\x01B"
        // would be read as one character.
        QTest::newRow("control characters and DEL") << QString("A\x01" "B\x1F" "C\x7F" "D") << "ABCD";
        QTest::newRow("spaces at the ends") << "  Máy của An \n" << "Máy của An";
        // Names are cut to 60 characters.
        QTest::newRow("70 characters") << QString(70, 'x') << QString(60, 'x');
        QTest::newRow("empty") << "" << "";
    }

    void cleanName() {
        QFETCH(QString, raw);
        QFETCH(QString, clean);
        QCOMPARE(DeviceIdentity::cleanName(raw), clean);
    }

    void asciiHeaderValue_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("ascii");
        QTest::newRow("Vietnamese lower case") << "ả ứ đ ỹ ờ" << "a u d y o";
        QTest::newRow("Vietnamese capitals") << "ĐẶNG VĂN ỨNG" << "DANG VAN UNG";
        QTest::newRow("every marked a") << "àáạảãâầấậẩẫăằắặẳẵ" << QString(17, 'a');
        QTest::newRow("Chinese") << "版本 1" << "?? 1";
        // The symbol takes two UTF-16 units, a surrogate pair, yet must give a single question
        // mark.
        QTest::newRow("outside the BMP is one ?") << "a🎬b" << "a?b";
        // Only letters with the mark built in are converted. Here the mark is a character of its
        // own: the "a" stays and the mark becomes "?".
        QTest::newRow("combining mark") << QString("a\u0301") << "a?";
        // "é" is also a Vietnamese letter and becomes "e"; "ñ" is not one and becomes "?".
        QTest::newRow("only Vietnamese letters lose marks") << "é ñ" << "e ?";
        // Unlike in cleanName, these three become spaces. Runs of spaces then shrink to one and
        // the ends are trimmed, as the next row shows.
        QTest::newRow("tab, line feed, return") << "a\tb\nc\rd" << "a b c d";
        QTest::newRow("runs of spaces and ends") << "  a  \t b   " << "a b";
        QTest::newRow("printable ASCII stays") << "TAVIRELO/1.0 (x; y)~" << "TAVIRELO/1.0 (x; y)~";
        QTest::newRow("other control characters") << QString("a\x01" "b\x7F") << "a?b?";
    }

    void asciiHeaderValue() {
        QFETCH(QString, text);
        QFETCH(QString, ascii);
        QCOMPARE(device::asciiHeaderValue(text), ascii);
    }

    // The version holds Vietnamese letters on purpose: the user agent is a header and gets the
    // ASCII form, while the JSON keeps the text as it is.
    void identityFromTheSystemsAnswers() {
        MemorySecureStore store;
        store.values.insert("device_id_v1", "Ab3dEf6hIj9lMn0p");
        const DeviceIdentity identity = loadWith(store, {"1.4.2-bản ứng", "7"});
        QCOMPARE(identity.name, "PHÒNG-KHÁCH");
        QCOMPARE(identity.buildNumber, 7);
        QCOMPARE(identity.kind, layout::DeviceKind::desktop);
        // Platform and system version are compared with what the host itself reports, so the test
        // is not tied to one system.
        QCOMPARE(identity.platform, hostOsName(hostOsOf()));
        QCOMPARE(identity.osVersion, DeviceIdentity::osVersionText(kWindows11));
        QCOMPARE(identity.userAgent(), QString("TAVIRELO/1.4.2-ban ung (%1; %2)").arg(identity.platform, identity.osVersion));
        QCOMPARE(identity.toApiJson(), (QJsonObject{{"deviceId", "Ab3dEf6hIj9lMn0p"},
                                                    {"type", "desktop"},
                                                    {"platform", identity.platform},
                                                    {"name", "PHÒNG-KHÁCH"},
                                                    {"appVersion", "1.4.2-bản ứng"}}));
    }

    void windowsFormsOfVersionAndUserAgent() {
        // Built field by field, so the Windows form of the user agent is checked on every host.
        // The text made from the version numbers follows the running system and is compared on
        // Windows only.
        const DeviceIdentity identity{"Ab3dEf6hIj9lMn0p", layout::DeviceKind::desktop, "windows", "PC", "1.4.2", 42,
                                      "Windows 10.0.22631"};
        QCOMPARE(identity.userAgent(), "TAVIRELO/1.4.2 (windows; Windows 10.0.22631)");
        if (hostOsOf() == HostOs::windows) QCOMPARE(DeviceIdentity::osVersionText(kWindows11), "Windows 10.0.22631");
    }

    // The whole text has to be a number: "60a" gives 0, not 60, and no error is raised.
    void buildNumberIsZeroWhenNotAWholeNumber_data() {
        QTest::addColumn<QString>("build");
        QTest::addColumn<int>("number");
        QTest::newRow("number") << "60" << 60;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("text") << "60a" << 0;
        QTest::newRow("decimal") << "1.5" << 0;
    }

    void buildNumberIsZeroWhenNotAWholeNumber() {
        QFETCH(QString, build);
        QFETCH(int, number);
        MemorySecureStore store;
        QCOMPARE(loadWith(store, {"1.0.0", build}).buildNumber, number);
    }

    // A failed read and a failed write give the same message, and the cause keeps the store's own
    // error. The unwritable store is empty, so a new id has to be written and that write fails.
    void failuresSayWhatCouldNotBeRead() {
        MemorySecureStore unreadable;
        unreadable.failReads = true;
        MemorySecureStore unwritable;
        unwritable.failWrites = true;
        for (MemorySecureStore* store : {&unreadable, &unwritable}) {
            try {
                loadWith(*store);
                QFAIL("loaded");
            } catch (const DeviceIdentityException& e) {
                QCOMPARE(e.message(), "Không đọc hoặc ghi được mã thiết bị trong kho bảo mật.");
                QVERIFY2(e.cause().startsWith("SecureStoreException: "), qPrintable(e.cause()));
            }
        }
        MemorySecureStore store;
        try {
            // Here the store works and the system gives no answer, which must produce a different
            // message.
            waitForTask(DeviceIdentity::load(store, {"1.0.0", "1"}, [] { return std::nullopt; }));
            QFAIL("loaded");
        } catch (const DeviceIdentityException& e) {
            QCOMPARE(e.message(), "Không đọc được tên máy và phiên bản hệ điều hành.");
        }
    }

    // Without an override the read throws, and the message names the provider that has to be set.
    void providersThatMainMustOverride() {
        ProviderScope scope;
        try {
            scope.read(deviceIdentityProvider);
            QFAIL("read");
        } catch (const ProviderException& e) {
            QCOMPARE(e.message(), "deviceIdentityProvider phải được ghi đè trong main");
        }
        QVERIFY_THROWS_EXCEPTION(ProviderException, scope.read(usesMpvPlayerProvider));
        // Overriding the device kind alone is enough for the providers read below; the host system
        // is found without help.
        ProviderScope overridden({layout::deviceKindProvider.overrideWithValue(layout::DeviceKind::desktop)});
        QCOMPARE(overridden.read(usesMpvPlayerProvider), true);
        QCOMPARE(overridden.read(hidesInAppPurchaseProvider), false);
        QCOMPARE(overridden.read(hostOsProvider), hostOsOf());
    }

    // These functions take the host as an argument, so the iOS results can be checked on any
    // machine. On iOS the given upsell text is replaced by the default one, while on Windows it
    // passes through unchanged.
    void factsThatFollowTheHost() {
        QVERIFY(usesMpvPlayer(layout::DeviceKind::desktop, HostOs::windows));
        QVERIFY(!usesMpvPlayer(layout::DeviceKind::tv, HostOs::linux));
        QVERIFY(usesMpvPlayer(layout::DeviceKind::handheld, HostOs::ios));
        QVERIFY(!hidesInAppPurchase(HostOs::windows) && hidesInAppPurchase(HostOs::ios));
        QCOMPARE(vipUpsellText("Mở khoá tập này", kDefaultIosVipUpsell, HostOs::windows), "Mở khoá tập này");
        QCOMPARE(vipUpsellText("Mở khoá tập này", kDefaultIosVipUpsell, HostOs::ios), "Tập này dành cho tài khoản VIP");
        QCOMPARE(vipPaymentsClosedNote(HostOs::windows), "Mua VIP trong app sắp mở");
        QCOMPARE(vipPaymentsClosedNote(HostOs::ios), "Quản lý VIP trên web");
    }
};

QTEST_GUILESS_MAIN(TestDeviceIdentity)
#include "tst_device_identity.moc"
