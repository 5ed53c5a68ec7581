// A new avatar from the picked file to the service over real sockets: a noisy 4000 × 3000 photo arrives at
// the stand-in as the one multipart part "file", a PNG of 768 × 576 that the stand-in serves back.

#include "avatar_pictures.h"
#include "data/account/me_repository.h"
#include "features/account/profile/avatar_image.h"
#include "stand_in_api.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::account::profile;
using namespace Qt::StringLiterals;
using test::DevServer;
using test::waitForTask;

class TestAvatarUpload : public QObject {
    Q_OBJECT

private slots:
    void noisyPhotoArrivesAsPng() {
        test::StandInApi stand;
        QVERIFY2(stand.server.isRunning(), qPrintable(stand.server.errorString()));
        stand.signIn(DevServer::freeUserId);
        QTemporaryDir dir;
        QFile file(dir.filePath(u"anh-chup.png"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(test::encoded(test::noisyImage(4000, 3000), "PNG"));
        // Closing flushes the buffered bytes, so the whole picture is on disk before it is read
        // back by name.
        file.close();

        const PickedImage picked = waitForTask(readPickedImage(file.fileName()));
        const PreparedAvatar prepared = waitForTask(prepareAvatar(picked, resizeImageToPng));
        MeRepository me(stand.api);
        const QString address = waitForTask(me.uploadAvatar(prepared.bytes));

        const QJsonObject sent = stand.server.lastRequest(u"/api/v1/me/avatar"_s, "POST");
        QVERIFY(sent.value("body").toString().contains(u"Content-Disposition: form-data; name=\"file\"\r\n"_s));
        QNetworkAccessManager network;
        const test::HttpResult stored = test::sendAndWait(network, stand.server.request(QUrl(address).path()));
        QCOMPARE(stored.status, 200);
        QCOMPARE(stored.header("content-type"), QByteArray("image/png"));
        QCOMPARE(stored.body, prepared.bytes);
        // The 4:3 shape is kept: 4000 × 3000 scaled by 0.192 gives 768 × 576.
        QCOMPARE(QImage::fromData(stored.body, "PNG").size(), QSize(768, 576));
    }
};

// Sockets and tasks need the event loop of a core application.
QTEST_GUILESS_MAIN(TestAvatarUpload)
#include "tst_avatar_upload.moc"
