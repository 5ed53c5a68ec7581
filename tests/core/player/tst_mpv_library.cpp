// libmpv is opened by the first player, once: nothing maps it before, a library that is missing or is not
// libmpv fails the player's creation with a text to show (and maps nothing), and once open it stays open.
// The cases run in order, since a process cannot close libmpv again.

#include "core/player/mpv_library.h"
#include "core/player/mpv_player_engine.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtTest/QtTest>

using namespace tavirelo::player;

namespace {

bool libmpvMapped() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/libmpv.");
}

std::unique_ptr<MpvPlayerEngine> makeEngine() {
    return std::make_unique<MpvPlayerEngine>(
        MpvEngineOptions{.audioOutput = QStringLiteral("null"), .tlsRootsFile = QStringLiteral("/dev/null")});
}

}  // namespace

class TestMpvLibrary : public QObject {
    Q_OBJECT

    const QString libmpv = mpvLibraryFileName();

private slots:
    void failsThePlayerWithATextToShow_data() {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("missing") << QStringLiteral("libmpv-khong-co.so.2");
        QTest::newRow("not libmpv") << QStringLiteral("libQt6Core.so.6");
    }

    void failsThePlayerWithATextToShow() {
        QFETCH(QString, fileName);
        setMpvLibraryFileName(fileName);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^mpv: không tải được ") +
                                                QRegularExpression::escape(fileName) + QStringLiteral(": .+")));
        try {
            makeEngine();
            QFAIL("the engine was made without libmpv");
        } catch (const MpvFailure& failure) {
            QCOMPARE(failure.message(), QStringLiteral("Không tải được thư viện phát video (%1). Hãy cài đặt lại "
                                                       "ứng dụng.").arg(fileName));
        }
        QVERIFY(!isMpvLibraryLoaded());
        QVERIFY(!libmpvMapped());
    }

    void opensWithTheFirstPlayerAndStaysOpen() {
        setMpvLibraryFileName(libmpv);
        QVERIFY2(!libmpvMapped(), "the module maps libmpv before any player");
        {
            const std::unique_ptr<MpvPlayerEngine> first = makeEngine();
            QVERIFY(isMpvLibraryLoaded());
            QVERIFY(libmpvMapped());
        }
        // Open for the run: a later player neither looks for the library again nor needs it found.
        setMpvLibraryFileName(QStringLiteral("libmpv-khong-co.so.2"));
        MpvPlayer second({{QStringLiteral("vo"), QStringLiteral("null")}, {QStringLiteral("ao"), QStringLiteral("null")}});
        second.setProperty(QStringLiteral("volume"), QStringLiteral("40"));
        QCOMPARE(second.property(QStringLiteral("volume")), QStringLiteral("40.000000"));
        setMpvLibraryFileName(libmpv);
    }
};

QTEST_MAIN(TestMpvLibrary)
#include "tst_mpv_library.moc"
