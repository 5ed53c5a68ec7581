// The host program as a process, with the stand-in module beside it or without one.

#include "installed_host.h"
#include "isolated_home.h"

#include <QtTest/QtTest>

#include <csignal>

using tavirelo::test::InstalledHost;

// Starts the installed host as a child process and judges it from outside, by its exit status,
// exit code and printed output. InstalledHost chooses whether a module is present, and environment
// entries steer the child's behaviour and scale. IsolatedHome is created before the child starts,
// so that the child inherits it, and outlives it in each test. verifyInOrder turns the printed
// lines into a check of the shutdown sequence, for a normal end and for one by signal.
class TestHostProcess : public QObject {
    Q_OBJECT

    static void verifyInOrder(const QString& output, const QStringList& lines) {
        // Each search begins where the previous line was found, so other output may stand between
        // the lines but an earlier position no longer counts. Expected lines must differ from one
        // another, since the search does not step past a match. A failure returns from this helper
        // only; the calling test runs on, already marked as failed.
        qsizetype at = 0;
        for (const QString& line : lines) {
            at = output.indexOf(line, at);
            QVERIFY2(at >= 0, qPrintable(line + QStringLiteral(" missing or out of order in:\n") + output));
        }
    }

private slots:
    void runsTheModuleWithItsArgumentsAndShutsDownInOrder() {
        const tavirelo::test::IsolatedHome home;
        const InstalledHost installed(InstalledHost::Module::StandIn);
        QVERIFY(installed.ok());
        QProcess host;
        installed.start(host, {QStringLiteral("a"), QStringLiteral("b c"), QStringLiteral("ü")});
        QVERIFY(host.waitForFinished(30000));
        const QString output = QString::fromUtf8(host.readAll());
        // The exit code means something only after a normal exit, so the status is checked first.
        QCOMPARE(host.exitStatus(), QProcess::NormalExit);
        QVERIFY2(host.exitCode() == 0, qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("test_module: arguments [\"a\",\"b c\",\"ü\"]")), qPrintable(output));
        // The module reached the host's channel; this platform has no display information.
        QVERIFY2(output.contains(QStringLiteral("test_module: displayInfo found=false error=not found")), qPrintable(output));

        // The closed window lets the module end in order before the loop ends.
        verifyInOrder(output, {QStringLiteral("host: đã vẽ khung hình đầu tiên"), QStringLiteral("test_module: quit handler started"),
                               QStringLiteral("test_module: quit handler done"), QStringLiteral("host: thoát (xong)"),
                               QStringLiteral("host: đã đóng kênh desktop_hdr"), QStringLiteral("host: đã đóng cửa sổ chính"),
                               QStringLiteral("host: đã đóng engine")});
    }

    // SIGTERM (a service manager, a log-out) ends the program as a closed window does: the module ends in
    // order first, and the program exits with 0.
    void terminateSignalLetsTheModuleEndFirst() {
        const tavirelo::test::IsolatedHome home;
        const InstalledHost installed(InstalledHost::Module::StandIn);
        QVERIFY(installed.ok());
        QProcess host;
        installed.start(host, {}, {QStringLiteral("TAVIRELO_TEST_MODULE=stay")});
        QString output;
        // readAll drains the process, so the pieces are gathered in output. The signal waits for
        // the displayInfo line, which shows that the module is already running and can take part
        // in the shutdown.
        QVERIFY(QTest::qWaitFor([&] {
            host.waitForReadyRead(100);
            output += QString::fromUtf8(host.readAll());
            return output.contains(QStringLiteral("test_module: displayInfo"));
        }, 30000));
        // Zero means only that the signal was sent. Unhandled, SIGTERM would kill the process and
        // give CrashExit, so the NormalExit below proves that the host handles it.
        QCOMPARE(::kill(pid_t(host.processId()), SIGTERM), 0);
        QVERIFY(host.waitForFinished(30000));
        output += QString::fromUtf8(host.readAll());
        QCOMPARE(host.exitStatus(), QProcess::NormalExit);
        QVERIFY2(host.exitCode() == 0, qPrintable(output));
        verifyInOrder(output, {QStringLiteral("test_module: quit handler started"), QStringLiteral("test_module: quit handler done"),
                               QStringLiteral("host: thoát (xong)"), QStringLiteral("host: đã đóng engine")});
        // The order check is content with the first match; the count rules out a second run of the
        // handler.
        QCOMPARE(output.count(QStringLiteral("quit handler started")), 1);
    }

    void missingModuleEndsWithOneAndOneLine() {
        const tavirelo::test::IsolatedHome home;
        const InstalledHost installed(InstalledHost::Module::Missing);
        QVERIFY(installed.ok());
        QProcess host;
        installed.start(host);
        QVERIFY(host.waitForFinished(30000));
        // Trimming removes the final newline, so zero remaining newlines means exactly one line of
        // output.
        const QString output = QString::fromUtf8(host.readAll()).trimmed();
        QCOMPARE(host.exitCode(), 1);
        QCOMPARE(output.count(u'\n'), 0);
        QVERIFY2(output.startsWith(QStringLiteral("host: không tải được mô-đun ứng dụng:")), qPrintable(output));
        // Dropping the last path section leaves the program's directory: "/a/b/host" gives "/a/b".
        // The message has to name it.
        QVERIFY2(output.contains(installed.program().section(u'/', 0, -2)), qPrintable(output));
    }

    // The logical size stays 1280x720 at both scales while the pixels grow with the factor: 1280 x
    // 1.5 = 1920 and 720 x 1.5 = 1080.
    void windowGeometry_data() {
        QTest::addColumn<QString>("scale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("100 %") << QStringLiteral("1") << QStringLiteral("window 10,10 1280x720 pixels 1280x720");
        QTest::newRow("150 %") << QStringLiteral("1.5") << QStringLiteral("window 10,10 1280x720 pixels 1920x1080");
    }

    void windowGeometry() {
        QFETCH(QString, scale);
        QFETCH(QString, expected);
        const tavirelo::test::IsolatedHome home;
        const InstalledHost installed(InstalledHost::Module::StandIn);
        QProcess host;
        installed.start(host, {}, {QStringLiteral("QT_SCALE_FACTOR=") + scale});
        QVERIFY(host.waitForFinished(30000));
        const QString output = QString::fromUtf8(host.readAll());
        QVERIFY2(output.contains(QStringLiteral("test_module: ") + expected), qPrintable(output));
        QCOMPARE(host.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestHostProcess)
#include "tst_host_process.moc"
