// Starting a program that outlives this one on Linux: it runs in the given folder with its standard streams
// on /dev/null and holds none of this program's descriptors.

#include "platform/detached_process.h"

#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

using namespace tavirelo::platform;

class TestDetachedProcessLinux : public QObject {
    Q_OBJECT
private slots:
    void theChildHoldsOnlyItsStandardStreams() {
        QTemporaryDir folder;
        // Opened without close-on-exec, as a library may open one.
        const int marker = ::open(folder.filePath(QStringLiteral("marker-of-the-parent")).toUtf8().constData(),
                                  O_CREAT | O_WRONLY, 0600);
        QVERIFY(marker >= 0);
        const auto closeMarker = qScopeGuard([marker] { ::close(marker); });

        // The listing is written under another name and renamed, so it is read only once complete.
        const DetachedStart start = startDetachedProcess(
            "/bin/sh", {"-c", "ls -l /proc/self/fd > fds.part; mv fds.part fds.txt"}, folder.path().toStdString());
        QVERIFY(start.started);
        const QString listed = folder.filePath(QStringLiteral("fds.txt"));
        QTRY_VERIFY(QFileInfo::exists(listed));
        QFile file(listed);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray listing = file.readAll();
        QVERIFY2(!listing.contains("marker-of-the-parent"), listing.constData());
        // 0 and 2 on /dev/null, 1 on the listing, and the folder ls reads.
        QCOMPARE(listing.count(" -> "), 4);
        QCOMPARE(listing.count("/dev/null"), 2);
    }

    void aMissingProgramIsRefusedWithItsErrorCode() {
        const DetachedStart start = startDetachedProcess("/nonexistent/tavirelo-setup", {}, "");
        QVERIFY(!start.started);
        QCOMPARE(start.errorCode, static_cast<unsigned long>(ENOENT));
    }
};

QTEST_GUILESS_MAIN(TestDetachedProcessLinux)
#include "tst_detached_process_linux.moc"
