// The new avatar's pipeline: the file read with its 30 MiB bound, the content check, the shrinking to the
// first size whose PNG fits 2 MiB (never enlarging), pictures that cannot be read, and the work kept off
// the calling thread.

#include "avatar_pictures.h"
#include "features/account/profile/avatar_image.h"
#include "task_wait.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QImageReader>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::account::profile;
using namespace Qt::StringLiterals;

namespace {

QImage decoded(const QByteArray& png) { return QImage::fromData(png, "PNG"); }

// What prepareAvatar ends with: the prepared bytes or the message of its refusal.
struct Outcome {
    QByteArray bytes;
    QString refusal;
};

Outcome prepare(const QByteArray& bytes, AvatarResizer resize = resizeImageToPng) {
    try {
        return {test::waitForTask(prepareAvatar({bytes}, std::move(resize))).bytes, {}};
    } catch (const AvatarPickException& refused) {
        return {{}, refused.message()};
    }
}

QString readRefusal(const QString& path) {
    try {
        test::waitForTask(readPickedImage(path));
    } catch (const AvatarPickException& refused) {
        return refused.message();
    }
    return {};
}

}  // namespace

class TestAvatarImage : public QObject {
    Q_OBJECT

private slots:
    // A noisy 4000 × 3000 picture: its 1024-pixel PNG is over 2 MiB, its 768-pixel one fits.
    void noisyPictureIsSentAt768() {
        const QImage source = test::noisyImage(4000, 3000);
        QVERIFY(test::encoded(source.scaled(1024, 768), "PNG").size() > kLargestAvatarPng);
        const Outcome outcome = prepare(test::encoded(source, "PNG"));
        QCOMPARE(outcome.refusal, QString());
        QVERIFY(outcome.bytes.size() <= kLargestAvatarPng);
        QVERIFY(outcome.bytes.startsWith(QByteArray::fromHex("89504e470d0a1a0a")));
        QCOMPARE(decoded(outcome.bytes).size(), QSize(768, 576));
    }

    void shrinking_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("size");
        QTest::newRow("300 × 200 is not enlarged") << test::encoded(test::plainImage(300, 200), "PNG") << QSize(300, 200);
        QTest::newRow("a JPEG of 6000 × 4000") << test::encoded(test::plainImage(6000, 4000), "JPEG") << QSize(1024, 683);
        QTest::newRow("a tall WebP") << test::encoded(test::plainImage(500, 1500), "WEBP") << QSize(341, 1024);
    }
    void shrinking() {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        QVERIFY(!bytes.isEmpty());
        const Outcome outcome = prepare(bytes);
        QCOMPARE(outcome.refusal, QString());
        QCOMPARE(decoded(outcome.bytes).size(), size);
    }

    void refusals_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("refusal");
        const QString unreadable = u"Không đọc được ảnh này. Chọn ảnh khác."_s;
        QTest::newRow("nothing") << QByteArray() << u"Chưa chọn ảnh."_s;
        QTest::newRow("a GIF") << test::gifBytes() << u"Chỉ nhận ảnh JPEG, PNG hoặc WebP."_s;
        QTest::newRow("text") << QByteArray("RIFF1234WEBX and more") << u"Chỉ nhận ảnh JPEG, PNG hoặc WebP."_s;
        QTest::newRow("a PNG signature alone") << QByteArray::fromHex("89504e470d0a1a0a") << unreadable;
        QTest::newRow("a PNG claiming 60000 × 60000") << test::pngClaiming(60000, 60000) << unreadable;
        QTest::newRow("a PNG claiming 0 × 10") << test::pngClaiming(0, 10) << unreadable;
    }
    void refusals() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, refusal);
        QCOMPARE(prepare(bytes).refusal, refusal);
    }

    // Headers of 60000 × 60000 over a few bytes of data. Qt's PNG reader decodes row by row at the target
    // size and runs out of data; the JPEG reader's smallest decode (7500 × 7500) exceeds the allocation limit.
    void hugeHeadersEndCleanly() {
        QBuffer png;
        png.setData(test::pngClaiming(60000, 60000));
        QCOMPARE(QImageReader(&png).size(), QSize(60000, 60000));
        QCOMPARE(resizeImageToPng(png.data(), 1024), std::nullopt);
        QBuffer jpeg;
        jpeg.setData(test::jpegClaiming(60000, 60000));
        QCOMPARE(QImageReader(&jpeg).size(), QSize(60000, 60000));
        QCOMPARE(resizeImageToPng(jpeg.data(), 1024), std::nullopt);
        QCOMPARE(prepare(jpeg.data()).refusal, u"Không đọc được ảnh này. Chọn ảnh khác."_s);
    }

    // The sizes tried and how the shrinking function's answers end the preparation.
    void sizes_data() {
        QTest::addColumn<QList<int>>("noneAt");   // sides that give no result
        QTest::addColumn<QList<int>>("throwAt");  // sides whose call fails
        QTest::addColumn<int>("bytes");           // the size of every other result
        QTest::addColumn<QList<int>>("tried");
        QTest::addColumn<QString>("refusal");
        const int tooLarge = kLargestAvatarPng + 1;
        QTest::newRow("fits at once") << QList<int>{} << QList<int>{} << 1000 << QList<int>{1024} << QString();
        QTest::newRow("exactly 2 MiB") << QList<int>{} << QList<int>{} << int(kLargestAvatarPng) << QList<int>{1024} << QString();
        QTest::newRow("never fits") << QList<int>{} << QList<int>{} << tooLarge << QList<int>{1024, 768, 512, 384}
                                    << u"Ảnh quá lớn, tối đa 2 MB."_s;
        QTest::newRow("unreadable at 1024") << QList<int>{1024} << QList<int>{} << 1000 << QList<int>{1024}
                                            << u"Không đọc được ảnh này. Chọn ảnh khác."_s;
        QTest::newRow("failing at 1024") << QList<int>{} << QList<int>{1024} << 1000 << QList<int>{1024}
                                         << u"Không đọc được ảnh này. Chọn ảnh khác."_s;
        QTest::newRow("none later moves on") << QList<int>{768} << QList<int>{} << tooLarge
                                             << QList<int>{1024, 768, 512, 384} << u"Ảnh quá lớn, tối đa 2 MB."_s;
    }
    void sizes() {
        QFETCH(QList<int>, noneAt);
        QFETCH(QList<int>, throwAt);
        QFETCH(int, bytes);
        QFETCH(QList<int>, tried);
        QFETCH(QString, refusal);
        auto sides = std::make_shared<QList<int>>();
        auto threads = std::make_shared<QList<QThread*>>();
        const AvatarResizer resize = [=](const QByteArray&, int side) -> std::optional<QByteArray> {
            sides->append(side);
            threads->append(QThread::currentThread());
            if (throwAt.contains(side)) throw std::runtime_error("decoder failed");
            if (noneAt.contains(side)) return std::nullopt;
            return QByteArray::fromHex("89504e470d0a1a0a").leftJustified(bytes, 'x');
        };
        const Outcome outcome = prepare(test::encoded(test::plainImage(8, 8), "PNG"), resize);
        QCOMPARE(*sides, tried);
        QCOMPARE(outcome.refusal, refusal);
        QCOMPARE(outcome.bytes.size(), refusal.isEmpty() ? bytes : 0);
        for (QThread* thread : *threads) QVERIFY(thread != QThread::currentThread());
    }

    // A result without an image signature does not count as a picture.
    void resultMustBePicture() {
        const AvatarResizer resize = [](const QByteArray&, int) { return std::optional(QByteArray("not a picture")); };
        QCOMPARE(prepare(test::encoded(test::plainImage(8, 8), "PNG"), resize).refusal, u"Ảnh quá lớn, tối đa 2 MB."_s);
    }

    // Over 30 MiB the file is refused before it is read; exactly 30 MiB is read whole. A GIF named .png is
    // read and then refused by its content.
    void readingTheFile() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const auto sized = [&](const QString& name, qint64 size, const QByteArray& start) {
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::WriteOnly) || file.write(start) != start.size() || !file.resize(size)) return QString();
            return file.fileName();
        };
        const QByteArray start = test::encoded(test::plainImage(8, 8), "PNG");
        const QString over = sized(u"lon.png"_s, kLargestPickedFile + 1, start);
        const QString exact = sized(u"vua.png"_s, kLargestPickedFile, start);
        QCOMPARE(kLargestPickedFile, 31457280);
        QCOMPARE(readRefusal(over), u"Ảnh quá lớn. Chọn ảnh nhỏ hơn 30 MB."_s);
        const PickedImage picked = test::waitForTask(readPickedImage(exact));
        QCOMPARE(picked.bytes.size(), kLargestPickedFile);
        QVERIFY(picked.bytes.startsWith(start));

        const QString gif = sized(u"anh.png"_s, test::gifBytes().size(), test::gifBytes());
        const PickedImage gifPicked = test::waitForTask(readPickedImage(gif));
        QCOMPARE(prepare(gifPicked.bytes).refusal, u"Chỉ nhận ảnh JPEG, PNG hoặc WebP."_s);
    }
};

QTEST_GUILESS_MAIN(TestAvatarImage)
#include "tst_avatar_image.moc"
