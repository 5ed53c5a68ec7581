// The roots file libmpv checks media servers against: one name for one set of roots whatever their order,
// and the files of other sets gone, so the cache holds one file however often the program starts.

#include "core/network/certificate_pinning.h"
#include "core/player/media_tls_roots.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace tavirelo;

namespace {

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TestMediaTlsRoots : public QObject {
    Q_OBJECT

private slots:
    void oneFileForOneSetOfRoots() {
        QList<QSslCertificate> roots = network::builtInPinnedRoots() + QSslConfiguration::systemCaCertificates().mid(0, 3);
        QVERIFY(roots.size() >= 3);
        QVERIFY(roots.first() != roots.last());
        QTemporaryDir folder;
        QFile stale(folder.filePath("media-roots-0123456789abcdef.pem"));  // an earlier run's, other roots
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        QFile unrelated(folder.filePath("other.pem"));
        QVERIFY(unrelated.open(QIODevice::WriteOnly));
        unrelated.close();

        const QString first = player::writeMediaTlsRoots(folder.path(), roots);
        QVERIFY(!first.isEmpty());
        std::reverse(roots.begin(), roots.end());
        roots.append(roots.first());
        const QString again = player::writeMediaTlsRoots(folder.path(), roots);
        QCOMPARE(again, first);
        QCOMPARE(QDir(folder.path()).entryList({"media-roots-*"}, QDir::Files), QStringList{QFileInfo(first).fileName()});
        QVERIFY(QFile::exists(unrelated.fileName()));
        QSet<QByteArray> distinct;
        for (const QSslCertificate& root : roots)
            distinct.insert(root.toPem());
        QCOMPARE(QSslCertificate::fromData(contentsOf(first)).size(), distinct.size());

        const QString fewer = player::writeMediaTlsRoots(folder.path(), {roots.first()});
        QVERIFY(fewer != first);
        QCOMPARE(QDir(folder.path()).entryList({"media-roots-*"}, QDir::Files), QStringList{QFileInfo(fewer).fileName()});
    }
};

QTEST_GUILESS_MAIN(TestMediaTlsRoots)
#include "tst_media_tls_roots.moc"
