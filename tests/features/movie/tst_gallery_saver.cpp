// Saving a gallery image against the local stand-in over https: a picture of exactly 20 MiB is written where
// the user chose; one a byte longer sent without a length, a GIF, plain http, a redirect to plain http and a
// closed save question are not, and the file already there stays as it was.

#include "devserver.h"
#include "features/movie/gallery_saver.h"
#include "core/network/network_transport.h"
#include "task_wait.h"

#include <QtCore/QJsonArray>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::movie;
using namespace Qt::StringLiterals;
using test::DevServer;
using test::waitForTask;

// Each row runs one address through DefaultGalleryImageSaver and checks the status, the path, the
// questions asked and the files in the folder. The same address then goes straight to
// downloadGalleryImage, because the saver's status alone does not tell why a download was refused.
// One DevServer serves all rows, so its request log is cleared at the start of each, before
// anything is counted. The declaration below lets the status be a column of the test table.
Q_DECLARE_METATYPE(tavirelo::movie::GallerySaveStatus)

namespace {

// 20 × 1024 × 1024 bytes; the saved file must have exactly this size.
constexpr qint64 kLimit = 20'971'520;
const QByteArray kOld = "old";

// Every call builds a fresh client on a transport that uses the server's own TLS configuration.
// The caller owns it: the saver takes one, the refusal check another.
std::unique_ptr<network::HttpClient> clientOf(const DevServer& server) {
    return std::make_unique<network::HttpClient>(
        network::HttpClientSettings(), std::make_shared<network::NetworkTransport>(server.sslConfiguration()));
}

// The code of the download's refusal; "" when it gave bytes, "failure" for any other failure.
QString refusalOf(network::HttpClient& client, const QString& url) {
    try {
        waitForTask(downloadGalleryImage(client, url));
        return {};
    } catch (const GalleryDownloadException& refused) {
        return refused.code();
    } catch (...) {
        return u"failure"_s;
    }
}

}  // namespace

class TestGallerySaver : public QObject {
    Q_OBJECT

    DevServer server;

    QString address(const QString& path) const { return server.httpsBase().toString() + path; }
    // Adds up each entry's own count instead of counting entries: one plain http entry with a
    // count of 2 adds 2.
    int plainImageRequests() {
        int count = 0;
        const QJsonArray requests = server.admin("GET", u"/__admin/requests"_s).json().value(u"requests"_s).toArray();
        for (const QJsonValue& entry : requests) {
            if (entry[u"scheme"_s].toString() == u"http"_s && entry[u"path"_s].toString().startsWith(u"/images/"_s))
                count += entry[u"count"_s].toInt();
        }
        return count;
    }

private slots:
    void initTestCase() { QVERIFY2(server.isRunning(), qPrintable(server.errorString())); }

    void save_data() {
        QTest::addColumn<QString>("url");  // a path is on the stand-in's https base
        QTest::addColumn<bool>("choosePlace");
        QTest::addColumn<GallerySaveStatus>("status");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("exactly 20 MiB") << u"/images/gallery/limit.jpg"_s << true << GallerySaveStatus::saved << true
                                        << QString();
        QTest::newRow("a byte more, without a length") << u"/images/gallery/over-limit.jpg"_s << true
                                                       << GallerySaveStatus::failed << true << u"too-large"_s;
        QTest::newRow("a GIF") << u"/images/gallery/animated.gif"_s << true << GallerySaveStatus::failed << true
                               << u"not-image"_s;
        QTest::newRow("a redirect to plain http") << u"/images/gallery/cleartext.jpg"_s << true
                                                  << GallerySaveStatus::failed << true << u"failure"_s;
        QTest::newRow("an error status") << u"/images/poster/khong-co-phim-nay.jpg"_s << true
                                         << GallerySaveStatus::failed << true << u"failure"_s;
        // "http" is a marker, not an address: save() replaces it with the server's http base,
        // which is known only at run time.
        QTest::newRow("plain http") << u"http"_s << true << GallerySaveStatus::failed << false << u"not-https"_s;
        // The same picture as in the first row and no refusal, so only the closed question can be
        // what stops this save.
        QTest::newRow("the question closed") << u"/images/gallery/limit.jpg"_s << false << GallerySaveStatus::cancelled
                                             << true << QString();
    }
    void save() {
        QFETCH(QString, url);
        QFETCH(bool, choosePlace);
        QFETCH(GallerySaveStatus, status);
        QFETCH(bool, asked);
        QFETCH(QString, refusal);
        if (url == u"http"_s) url = server.httpBase().toString() + u"/images/gallery/limit.jpg"_s;
        else url = address(url);
        // Without this, the downloads of earlier rows would count in requestsWhenAsked.
        server.resetRequests();

        QTemporaryDir folder;
        const QString chosen = folder.filePath(u"anh-da-chon.jpg"_s);
        QFile old(chosen);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write(kOld) == kOld.size());
        // Closing writes out the buffered bytes, so the old content is on disk before the saver
        // starts.
        old.close();
        QList<ui::SaveFileRequest> questions;
        // Stays -1 when the question is never asked, which differs from a question asked after 0
        // requests.
        int requestsWhenAsked = -1;
        // The coroutine uses this function's locals by reference; that holds because waitForTask()
        // ends the save before they go. The request is taken by value, so it lives in the
        // coroutine itself.
        const ui::SaveLocationPicker pick = [&](ui::SaveFileRequest request) -> QCoro::Task<std::optional<QString>> {
            questions.append(request);
            requestsWhenAsked = server.requestCount(u"/images/*"_s);
            if (!choosePlace) co_return std::nullopt;
            co_return chosen;
        };
        DefaultGalleryImageSaver saver(clientOf(server), pick);
        const GallerySaveResult result = waitForTask(saver.save(url, u"mot-phim-1.jpg"_s));
        QCOMPARE(result.status, status);
        QCOMPARE(result.path, status == GallerySaveStatus::saved ? chosen : QString());

        QCOMPARE(questions.size(), asked ? 1 : 0);
        if (asked) {
            // The place is chosen before anything is downloaded.
            QCOMPARE(requestsWhenAsked, 0);
            QCOMPARE(questions.first().suggestedName, u"mot-phim-1.jpg"_s);
            QCOMPARE(questions.first().filterLabel, u"Ảnh"_s);
            QCOMPARE(questions.first().extensions, (QStringList{u"jpg"_s, u"jpeg"_s, u"png"_s, u"webp"_s}));
        }
        QFile written(chosen);
        QVERIFY(written.open(QIODevice::ReadOnly));
        if (status == GallerySaveStatus::saved) {
            QCOMPARE(written.size(), kLimit);
            // The size alone would also pass for a file of the right length with other content.
            QVERIFY(written.read(3) == QByteArray::fromHex("ffd8ff"));
        } else {
            QCOMPARE(written.readAll(), kOld);
        }
        // A partial or temporary file left beside the chosen one would show up here.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{u"anh-da-chon.jpg"_s});

        const std::unique_ptr<network::HttpClient> client = clientOf(server);
        QCOMPARE(refusalOf(*client, url), refusal);
        // Nothing ever reaches plain http: neither the address given nor the redirect's target.
        QCOMPARE(plainImageRequests(), 0);
    }
};

QTEST_GUILESS_MAIN(TestGallerySaver)
#include "tst_gallery_saver.moc"
