// The seek preview: the time a pointer over the track means, where the preview sits, and the box that shows
// a cue's rectangle of its sprite (its size and where the sprite lies in it).

#include "features/player/windows/seek_preview.h"
#include "snippet_view.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::player;
using namespace Qt::StringLiterals;

class TestSeekPreview : public QObject {
    Q_OBJECT

private slots:
    void timeAtThePointer_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("duration");
        QTest::addColumn<double>("x");
        QTest::addColumn<qint64>("ms");
        QTest::newRow("middle") << 1000.0 << 1500.0 << 500.0 << qint64(750000);
        QTest::newRow("left of the track") << 1000.0 << 1500.0 << -20.0 << qint64(0);
        QTest::newRow("right of the track") << 1000.0 << 1500.0 << 1200.0 << qint64(1500000);
        QTest::newRow("no duration") << 1000.0 << 0.0 << 500.0 << qint64(0);
        QTest::newRow("no width") << 0.0 << 1500.0 << 500.0 << qint64(0);
        QTest::newRow("negative duration") << 1000.0 << -5.0 << 500.0 << qint64(0);
    }
    void timeAtThePointer() {
        QFETCH(double, width);
        QFETCH(double, duration);
        QFETCH(double, x);
        QFETCH(qint64, ms);
        QCOMPARE(seekPreviewTime(width, duration, x).count(), ms);
    }

    void previewPlace_data() {
        QTest::addColumn<double>("track");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("left");
        QTest::newRow("kept at the start") << 1000.0 << 50.0 << 0.0;
        QTest::newRow("centred") << 1000.0 << 500.0 << 404.0;
        QTest::newRow("kept at the end") << 1000.0 << 990.0 << 808.0;
        QTest::newRow("track narrower than the preview") << 150.0 << 100.0 << 0.0;
        QTest::newRow("track as wide as the preview") << 192.0 << 150.0 << 0.0;
    }
    void previewPlace() {
        QFETCH(double, track);
        QFETCH(double, x);
        QFETCH(double, left);
        QCOMPARE(seekPreviewLeft(track, x, 192), left);
    }

    // The box is the cue's rectangle at the preview's width; the sprite lies scaled and moved so that exactly
    // that rectangle fills it. (The sprite's own size is checked with a loaded sprite in the screen's gui test.)
    void boxShowsTheCuesRectangle_data() {
        QTest::addColumn<QByteArray>("cue");
        QTest::addColumn<double>("width");
        QTest::addColumn<QSizeF>("box");
        QTest::addColumn<QPointF>("sprite");
        QTest::newRow("320,90,160,90 at 192") << QByteArray("{image: 'https://cdn.example/s.jpg', x: 320, y: 90, w: 160, h: 90}")
                                             << 192.0 << QSizeF(192, 108) << QPointF(-384, -108);
        QTest::newRow("a tall cue at 144") << QByteArray("{image: 'https://cdn.example/s.jpg', x: 90, y: 160, w: 90, h: 160}")
                                          << 144.0 << QSizeF(144, 256) << QPointF(-144, -256);
        QTest::newRow("no rectangle: 160 × 90 from the corner") << QByteArray("{image: 'https://cdn.example/s.jpg'}")
                                                                << 192.0 << QSizeF(192, 108) << QPointF(0, 0);
    }
    void boxShowsTheCuesRectangle() {
        QFETCH(QByteArray, cue);
        QFETCH(double, width);
        QFETCH(QSizeF, box);
        QFETCH(QPointF, sprite);
        test::SnippetView view("import QtQuick\nimport Tavirelo\nSeekPreviewThumb { label: '0:05'; width: " +
                                   QByteArray::number(width) + "; cue: (" + cue + ") }",
                               {.size = {400, 400}});
        QQuickItem* picture = view.find(u"seek-preview"_s);
        QVERIFY(picture);
        QCOMPARE(picture->size(), box);
        QQuickItem* image = view.find(u"seek-preview-sprite"_s);
        QCOMPARE(image->mapToItem(picture, QPointF(0, 0)), sprite);
        QVERIFY(view.root()->height() > box.height() + 6);
    }
};

QTEST_MAIN(TestSeekPreview)
#include "tst_seek_preview.moc"
