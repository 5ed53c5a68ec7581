// Real starts of the program: a second start brings the first forward and ends with 0.

#include "installed_host.h"
#include "isolated_home.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QProcess>
#include <QtTest/QtTest>

using tavirelo::test::InstalledHost;

namespace {

const QByteArray kFirstFrame = "host: đã vẽ khung hình đầu tiên";
const QByteArray kActivated = "host: đưa cửa sổ chính lên trước";
const QByteArray kModuleLoaded = "test_module: loaded";
const QStringList kStay{QStringLiteral("TAVIRELO_TEST_MODULE=stay")};

// Collects a running process's output as it comes.
class Output {
public:
    explicit Output(QProcess& process) : process_(process) {}
    // Reading empties the process's buffer, so each call appends the new bytes to the ones already
    // kept. Polling macros evaluate this call again on each try and so see later output. The
    // process must outlive this object, which holds a reference to it.
    const QByteArray& text() { return text_ += process_.readAll(); }
    qsizetype count(const QByteArray& line) { return text().count(line); }

private:
    QProcess& process_;
    QByteArray text_;
};

// Asks politely first and kills after five seconds without an end. The last wait collects a killed
// process, so that none is still running when its QProcess is destroyed.
void stop(QProcess& process) {
    process.terminate();
    if (!process.waitForFinished(5000)) process.kill();
    process.waitForFinished(5000);
}

}  // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT
private slots:
    void secondStartActivatesTheFirstAndExitsZero() {
        const QString program = qEnvironmentVariable("TAVIRELO_BINARY_DIR") + QStringLiteral("/src/host/tavirelo");
        QVERIFY2(QFileInfo::exists(program), qPrintable(program));
        const tavirelo::test::IsolatedHome home;  // the started programs inherit it

        QProcess first;
        // Both output streams are joined, so the awaited line is found whichever one it is written
        // to.
        first.setProcessChannelMode(QProcess::MergedChannels);
        first.start(program, {});
        QVERIFY(first.waitForStarted());
        Output firstOutput(first);
        QTRY_VERIFY_WITH_TIMEOUT(firstOutput.text().contains(kFirstFrame), 20000);

        QProcess second;
        second.start(program, {});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(firstOutput.text().contains(kActivated), 5000);
        // The second start must not end or replace the first.
        QCOMPARE(first.state(), QProcess::Running);

        first.terminate();
        QVERIFY(first.waitForFinished(5000));

        // With the first gone, a new start is the first instance again.
        QProcess next;
        next.setProcessChannelMode(QProcess::MergedChannels);
        next.start(program, {});
        Output nextOutput(next);
        QTRY_VERIFY_WITH_TIMEOUT(nextOutput.text().contains(kFirstFrame), 20000);
        stop(next);
    }

    void secondStartWhileTheFirstRunsEndsWithinASecond() {
        const tavirelo::test::IsolatedHome home;
        const InstalledHost installed(InstalledHost::Module::StandIn);
        QProcess first;
        installed.start(first, {}, kStay);
        Output firstOutput(first);
        QTRY_VERIFY_WITH_TIMEOUT(firstOutput.text().contains(kFirstFrame), 20000);
        QCOMPARE(firstOutput.count(kModuleLoaded), 1);

        QProcess second;
        QElapsedTimer elapsed;
        // The clock starts before the launch, so the limit of one second covers process creation
        // as well.
        elapsed.start();
        installed.start(second);
        QVERIFY(second.waitForFinished(5000));
        QVERIFY2(elapsed.elapsed() < 1000, qPrintable(QString::number(elapsed.elapsed())));
        QCOMPARE(second.exitCode(), 0);
        // It takes the lock before anything else: the module, and the views in it, are never loaded.
        QVERIFY(!second.readAll().contains(kModuleLoaded));
        QTRY_COMPARE(firstOutput.count(kActivated), 1);
        stop(first);
    }

    void secondStartBeforeTheWindowExistsActivatesItOnceItAppears() {
        const tavirelo::test::IsolatedHome home;
        const InstalledHost installed(InstalledHost::Module::StandIn);
        QProcess first;
        // The delay of 2000 ms keeps the first without a window while the second starts; the
        // second must wait for it and still end with 0.
        installed.start(first, {}, kStay + QStringList{QStringLiteral("TAVIRELO_TEST_MODULE_DELAY_MS=2000")});
        // The lock exists before the window does.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(home.path() + QStringLiteral("/vn.tavirelo.app")), 10000);
        QProcess second;
        installed.start(second);
        Output firstOutput(first);
        QVERIFY(second.waitForFinished(15000));
        QCOMPARE(second.exitCode(), 0);
        QTRY_COMPARE(firstOutput.count(kActivated), 1);
        const QByteArray& text = firstOutput.text();
        // A missing line gives -1, which would pass the comparison alone, so the first frame is
        // required to be present.
        QVERIFY(text.indexOf(kFirstFrame) >= 0 && text.indexOf(kFirstFrame) < text.indexOf(kActivated));
        stop(first);
    }

    void secondStartGivesUpAfterAboutFiveSeconds() {
        const tavirelo::test::IsolatedHome home;
        const InstalledHost installed(InstalledHost::Module::StandIn);
        QProcess first;
        // The delay of 9000 ms is longer than the second start's patience, so the second is gone
        // before the window appears.
        installed.start(first, {}, kStay + QStringList{QStringLiteral("TAVIRELO_TEST_MODULE_DELAY_MS=9000")});
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(home.path() + QStringLiteral("/vn.tavirelo.app")), 10000);
        QProcess second;
        QElapsedTimer elapsed;
        elapsed.start();
        installed.start(second);
        QVERIFY(second.waitForFinished(15000));
        QCOMPARE(second.exitCode(), 0);
        // The lower bound shows that the second start really waited; the upper one shows that it
        // gave up by itself, before the 9000 ms delay could have run out.
        QVERIFY2(elapsed.elapsed() >= 4500 && elapsed.elapsed() < 8000, qPrintable(QString::number(elapsed.elapsed())));
        // The request went with the second start: the first does not come forward when its window appears.
        Output firstOutput(first);
        QTRY_VERIFY_WITH_TIMEOUT(firstOutput.text().contains(kFirstFrame), 20000);
        QTest::qWait(300);  // a dropped request would have been tried by now
        QCOMPARE(firstOutput.count(kActivated), 0);
        stop(first);
    }

    void staleLockOfAKilledFirstDoesNotBlockANewFirst() {
        const tavirelo::test::IsolatedHome home;
        const InstalledHost installed(InstalledHost::Module::StandIn);
        QProcess killed;
        installed.start(killed, {}, kStay);
        Output killedOutput(killed);
        QTRY_VERIFY_WITH_TIMEOUT(killedOutput.text().contains(kFirstFrame), 20000);
        // A killed process gets no chance to clean up. The lock file is checked afterwards, so the
        // next start is known to meet a leftover lock.
        killed.kill();
        QVERIFY(killed.waitForFinished(5000));
        QVERIFY(QFileInfo::exists(home.path() + QStringLiteral("/vn.tavirelo.app")));

        QProcess next;
        installed.start(next, {}, kStay);
        Output nextOutput(next);
        QTRY_VERIFY_WITH_TIMEOUT(nextOutput.text().contains(kFirstFrame), 20000);
        stop(next);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
