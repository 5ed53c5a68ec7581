// The gallery's plain rules: the index kept in range, turns and flips, the zoom steps and their label, which
// addresses may be downloaded, and the name a saved image is offered under.

#include "features/movie/gallery_rules.h"

#include <QtTest/QtTest>

using namespace tavirelo::movie;
using namespace Qt::StringLiterals;

class TestGalleryRules : public QObject {
    Q_OBJECT

private slots:
    void indexClamped_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("clamped");
        QTest::newRow("past the end") << 7 << 3 << 2;
        QTest::newRow("before the start") << -1 << 3 << 0;
        QTest::newRow("nothing to show") << 4 << 0 << 0;
        QTest::newRow("a negative count") << 2 << -5 << 0;
        QTest::newRow("inside") << 1 << 3 << 1;
    }
    void indexClamped() {
        QFETCH(int, index);
        QFETCH(int, count);
        QFETCH(int, clamped);
        QCOMPARE(clampGalleryIndex(index, count), clamped);
    }

    void turnsAndFlips() {
        const GalleryTransform neutral;
        GalleryTransform turned = neutral;
        for (int i = 0; i < 4; ++i) turned = turned.rotateRight();
        QCOMPARE(turned, neutral);
        QCOMPARE(neutral.rotateLeft().quarterTurns, 3);
        QCOMPARE(neutral.rotateRight().rotateLeft(), neutral);

        // Flips keep the turn, and the receiver never changes.
        const GalleryTransform flipped = neutral.rotateRight().toggleFlipH();
        QCOMPARE(flipped, (GalleryTransform{1, true, false}));
        QCOMPARE(flipped.toggleFlipV().toggleFlipH(), (GalleryTransform{1, false, true}));
        QCOMPARE(neutral, GalleryTransform{});
        QVERIFY(qHash(flipped) != qHash(flipped.toggleFlipV()));
    }

    void zoomSteps_data() {
        QTest::addColumn<bool>("in");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<QString>("label");
        QTest::newRow("in from 1") << true << 1.0 << 1.25 << u"1.3x"_s;
        QTest::newRow("in up to the top") << true << 4.5 << 5.0 << u"5.0x"_s;
        QTest::newRow("out down to 1") << false << 1.1 << 1.0 << u"1.0x"_s;
        QTest::newRow("out from 2.5") << false << 2.5 << 2.0 << u"2.0x"_s;
    }
    void zoomSteps() {
        QFETCH(bool, in);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(QString, label);
        const double stepped = stepGalleryScale(in ? GalleryZoom::in : GalleryZoom::out, from);
        QCOMPARE(stepped, to);
        QCOMPARE(formatGalleryScale(stepped), label);
    }

    void safeAddresses_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("safe");
        QTest::newRow("https") << u"https://img.example.vn/a.jpg"_s << true;
        QTest::newRow("scheme in capitals, spaces around") << u"  HTTPS://img.example.vn/a.jpg "_s << true;
        QTest::newRow("plain http") << u"http://img.example.vn/a.jpg"_s << false;
        QTest::newRow("no host") << u"https:///a.jpg"_s << false;
        QTest::newRow("user information") << u"https://khach:matkhau@img.example.vn/a.jpg"_s << false;
        QTest::newRow("a file") << u"file:///etc/passwd"_s << false;
        QTest::newRow("relative") << u"/images/a.jpg"_s << false;
        QTest::newRow("not an address") << u"https://img example.vn/a b"_s << false;
        QTest::newRow("empty") << QString() << false;
    }
    void safeAddresses() {
        QFETCH(QString, url);
        QFETCH(bool, safe);
        QCOMPARE(isSafeGalleryImageUrl(url), safe);
    }

    void fileNames_data() {
        QTest::addColumn<QString>("stem");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("name");
        QTest::newRow("png") << u"mot-phim"_s << 2 << u"https://img.example.vn/c.png"_s << u"mot-phim-3.png"_s;
        QTest::newRow("capital JPEG") << u"mot-phim"_s << 0 << u"https://img.example.vn/a.JPEG"_s << u"mot-phim-1.jpeg"_s;
        QTest::newRow("webp with a query") << u"mot-phim"_s << 1 << u"https://img.example.vn/b.webp?w=800.png"_s
                                           << u"mot-phim-2.webp"_s;
        QTest::newRow("gif") << u"mot-phim"_s << 0 << u"https://img.example.vn/a.gif"_s << u"mot-phim-1.jpg"_s;
        QTest::newRow("no dot") << u"mot-phim"_s << 0 << u"https://img.example.vn/anh"_s << u"mot-phim-1.jpg"_s;
        QTest::newRow("dot in a folder") << u"mot-phim"_s << 0 << u"https://img.example.vn/v1.png/anh"_s
                                         << u"mot-phim-1.jpg"_s;
        QTest::newRow("no stem") << QString() << 4 << u"https://img.example.vn/e.png"_s << u"tavirelo-5.png"_s;
    }
    void fileNames() {
        QFETCH(QString, stem);
        QFETCH(int, index);
        QFETCH(QString, url);
        QFETCH(QString, name);
        QCOMPARE(galleryFileName(stem, index, url), name);
    }
};

QTEST_APPLESS_MAIN(TestGalleryRules)
#include "tst_gallery_rules.moc"
