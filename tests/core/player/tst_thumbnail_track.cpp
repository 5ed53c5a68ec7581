// The seek thumbnail track: WebVTT times, the cues of a track (payload references, rectangles, skipped
// cues), the usability filter and the lookup of the cue for a time.

#include "core/player/thumbnail_track.h"

#include <QtTest/QtTest>

using namespace tavirelo::player;
using namespace Qt::StringLiterals;
using std::chrono::milliseconds;

namespace {

// Has the same file name as the cue payloads "sprite.jpg" below and carries a token. A result
// equal to this value therefore shows that the sprite's own address was returned, not one rebuilt
// from the track's directory.
const QString kSprite = u"https://cdn.example.vn/phim/12/thumbs/sprite.jpg?token=abc"_s;
// Base for relative references. Its token is not carried over to an address resolved against it,
// as the s2.jpg row shows.
const QString kVtt = u"https://cdn.example.vn/phim/12/thumbs/thumbs.vtt?token=abc"_s;

// Leaving out the rectangle means the 160x90 tile at the origin; a cue without a rectangle must
// pass std::nullopt explicitly.
ThumbnailCue cue(qint64 startMs, const QString& image, std::optional<QRect> rect = QRect(0, 0, 160, 90)) {
    return ThumbnailCue{milliseconds(startMs), image, rect};
}

}  // namespace

// QFETCH and addColumn need the type registered as a metatype, and the macro has to stand outside
// any namespace.
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(QList<ThumbnailCue>)

class TestThumbnailTrack : public QObject {
    Q_OBJECT

private slots:
    // An empty optional in the second column means the text is refused, which keeps it distinct
    // from a valid time of 0 ms.
    void vttTimes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<qint64>>("ms");
        QTest::newRow("minutes") << u"00:01.000"_s << std::optional<qint64>(1000);
        // Fraction digits count by place: ".5" is 500 ms, so 1 h gives 3600000 + 500 = 3600500.
        QTest::newRow("hours, one fraction digit") << u"1:00:00.5"_s << std::optional<qint64>(3600500);
        // 2 * 60000 + 3 * 1000 + 250 = 123250; the comma works as a decimal point and ",25" is 250
        // ms, not 25.
        QTest::newRow("comma, blanks around") << u" 00:02:03,25 "_s << std::optional<qint64>(123250);
        QTest::newRow("no fraction") << u"10:59"_s << std::optional<qint64>(659000);
        // Seconds and minutes stop at 59; 60 is refused rather than carried into the next unit.
        QTest::newRow("sixty seconds") << u"00:60.000"_s << std::optional<qint64>();
        QTest::newRow("sixty minutes") << u"1:60:00.000"_s << std::optional<qint64>();
        QTest::newRow("four fraction digits") << u"00:01.0000"_s << std::optional<qint64>();
        QTest::newRow("dot without digits") << u"00:01."_s << std::optional<qint64>();
        QTest::newRow("two dots") << u"00:01.0.5"_s << std::optional<qint64>();
        QTest::newRow("seconds only") << u"5.000"_s << std::optional<qint64>();
        QTest::newRow("four parts") << u"0:0:00:01.000"_s << std::optional<qint64>();
        QTest::newRow("negative hours") << u"-1:00:00.000"_s << std::optional<qint64>();
        QTest::newRow("letters") << u"00:0a.000"_s << std::optional<qint64>();
    }
    void vttTimes() {
        QFETCH(QString, text);
        QFETCH(std::optional<qint64>, ms);
        const std::optional<milliseconds> parsed = parseVttTime(text);
        // Unwraps to a plain count so both sides have the column's type, while a refused text
        // stays an empty optional instead of turning into 0.
        QCOMPARE(parsed ? std::optional<qint64>(parsed->count()) : std::nullopt, ms);
    }

    void cuesOfATrack_data() {
        QTest::addColumn<QString>("vtt");
        QTest::addColumn<QList<ThumbnailCue>>("cues");
        QTest::newRow("the sprite's own file: its address as given")
            << u"WEBVTT\n\n00:01.000 --> 00:05.000\nsprite.jpg#xywh=0,0,160,90\n"_s
            << QList<ThumbnailCue>{cue(1000, kSprite)};
        // Covers CRLF line ends, a cue identifier line and settings after the end time. The
        // reference is relative to the track's directory, which already ends in thumbs/, hence the
        // doubled thumbs/thumbs/ in the result.
        QTest::newRow("another file resolves against the track")
            << u"WEBVTT\r\n\r\n1\r\n00:05.000 --> 00:10.000 align:start\r\nthumbs/s2.jpg#xywh=160,0,160,90\r\n"_s
            << QList<ThumbnailCue>{cue(5000, u"https://cdn.example.vn/phim/12/thumbs/thumbs/s2.jpg"_s,
                                       QRect(160, 0, 160, 90))};
        // The file name equals the sprite's, yet the address is not swapped for kSprite, because
        // the reference names its own host. The blank line before the payload, the blanks around
        // it and the absent WEBVTT header are accepted.
        QTest::newRow("an absolute address stays")
            << u"00:00.000 --> 00:02.000\n\n  https://img.example.vn/a/sprite.jpg#xywh=1,2,3,4  \n"_s
            << QList<ThumbnailCue>{cue(0, u"https://img.example.vn/a/sprite.jpg"_s, QRect(1, 2, 3, 4))};
        // The parser keeps such a cue with an empty rectangle; dropping it is left to
        // usableThumbnailCues.
        QTest::newRow("no fragment: no rectangle")
            << u"00:00.000 --> 00:02.000\nsprite.jpg\n"_s << QList<ThumbnailCue>{cue(0, kSprite, std::nullopt)};
        QTest::newRow("another fragment: no rectangle")
            << u"00:00.000 --> 00:02.000\nsprite.jpg#t=1\n"_s << QList<ThumbnailCue>{cue(0, kSprite, std::nullopt)};
        QTest::newRow("zero width or height drops the cue")
            << u"00:00.000 --> 00:02.000\nsprite.jpg#xywh=0,0,0,90\n\n00:02.000 --> 00:04.000\nsprite.jpg#xywh=0,0,160,0\n"_s
            << QList<ThumbnailCue>{};
        // The first cue has zero length; the second fails because its start, 00:60.000, is no
        // valid time.
        QTest::newRow("end not after start, bad times")
            << u"00:05.000 --> 00:05.000\nsprite.jpg#xywh=0,0,160,90\n\n00:60.000 --> 01:05.000\nsprite.jpg#xywh=0,0,160,90\n"_s
            << QList<ThumbnailCue>{};
        // The first cue has no payload of its own, so the image must go to the cue starting at
        // 2000 and nothing may appear for 0.
        QTest::newRow("a timing line right after a timing line starts the next cue")
            << u"00:00.000 --> 00:02.000\n00:02.000 --> 00:04.000\nsprite.jpg#xywh=160,0,160,90\n"_s
            << QList<ThumbnailCue>{cue(2000, kSprite, QRect(160, 0, 160, 90))};
        QTest::newRow("no payload at the end") << u"WEBVTT\n\n00:00.000 --> 00:02.000\n\n\n"_s << QList<ThumbnailCue>{};
        // Nothing is left once the fragment is cut off, and an empty reference must not resolve to
        // the track itself.
        QTest::newRow("empty reference") << u"00:00.000 --> 00:02.000\n#xywh=0,0,160,90\n"_s << QList<ThumbnailCue>{};
        QTest::newRow("invalid reference") << u"00:00.000 --> 00:02.000\nhttp://[bad#xywh=0,0,160,90\n"_s
                                           << QList<ThumbnailCue>{};
        // The later cue stands first in the text, so the expected order comes from sorting. Lines
        // end in a lone carriage return.
        QTest::newRow("sorted by start, old Mac line ends")
            << u"00:04.000 --> 00:06.000\rsprite.jpg#xywh=320,0,160,90\r\r00:00.000 --> 00:02.000\rsprite.jpg#xywh=0,0,160,90\r"_s
            << QList<ThumbnailCue>{cue(0, kSprite), cue(4000, kSprite, QRect(320, 0, 160, 90))};
    }
    void cuesOfATrack() {
        QFETCH(QString, vtt);
        QFETCH(QList<ThumbnailCue>, cues);
        QCOMPARE(parseThumbnailVtt(vtt, kSprite, kVtt), cues);
    }

    // The sprite address ends in a slash and has no file name to compare, so the payload resolves
    // against the track's directory /t/.
    void aSpriteWithoutFileNameNeverMatches() {
        const QList<ThumbnailCue> cues =
            parseThumbnailVtt(u"00:00.000 --> 00:02.000\nsprite.jpg#xywh=0,0,160,90\n"_s,
                              u"https://cdn.example.vn/sprites/"_s, u"https://cdn.example.vn/t/thumbs.vtt"_s);
        QCOMPARE(cues, QList<ThumbnailCue>{cue(0, u"https://cdn.example.vn/t/sprite.jpg"_s)});
    }

    void usableCuesHaveARectangleAndAnAllowedAddress() {
        const QList<ThumbnailCue> cues{cue(0, kSprite), cue(1000, kSprite, std::nullopt),
                                       cue(2000, u"http://cdn.example.vn/s.jpg"_s), cue(3000, u"file:///tmp/s.jpg"_s),
                                       cue(4000, u"http://127.0.0.1:47080/media/s.jpg"_s)};
        QCOMPARE(usableThumbnailCues(cues),
                 (QList<ThumbnailCue>{cues[0], cues[4]}));
    }

    void cueForATime_data() {
        QTest::addColumn<qint64>("position");
        QTest::addColumn<qint64>("start");
        QTest::newRow("between") << qint64(15000) << qint64(10000);
        QTest::newRow("on a start") << qint64(10000) << qint64(10000);
        QTest::newRow("after the last") << qint64(25000) << qint64(20000);
        // A time ahead of the first cue yields that first cue rather than no cue.
        QTest::newRow("before the first") << qint64(-500) << qint64(0);
    }
    void cueForATime() {
        QFETCH(qint64, position);
        QFETCH(qint64, start);
        const QList<ThumbnailCue> cues{cue(0, kSprite), cue(10000, kSprite), cue(20000, kSprite)};
        QCOMPARE(thumbnailCueAt(cues, milliseconds(position))->start, milliseconds(start));
        // Here the first cue starts well after zero, so 1000 lies before it and the answer is
        // still the cue at 5000.
        const QList<ThumbnailCue> late{cue(5000, kSprite), cue(9000, kSprite)};
        QCOMPARE(thumbnailCueAt(late, milliseconds(1000))->start, milliseconds(5000));
    }

    void noCueWithoutCues() { QCOMPARE(thumbnailCueAt({}, milliseconds(0)), std::nullopt); }
};

QTEST_GUILESS_MAIN(TestThumbnailTrack)
#include "tst_thumbnail_track.moc"
