// The story rules: chapter labels and typed numbers, part headers over chapter runs, the voice in effect, the
// clock, speed and sleep texts, and where a place falls among a narration's parts.

#include "features/stories/story_logic.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace Qt::StringLiterals;

using OptionalNumber = std::optional<qint64>;
using OptionalText = std::optional<QString>;
// Checks the story rules as plain function calls, with no window, server or store. A slot ending
// in _data fills a table of named rows, and QtTest runs the slot of the same name once per row,
// handing over the columns through QFETCH. The columns travel as QVariant, so the two optional
// types are registered here before a table can use them. The small builders below make chapters,
// story parts and audio parts with just the fields a rule looks at, and shape() turns a grouped
// list into text that one comparison can check.
Q_DECLARE_METATYPE(OptionalNumber)
Q_DECLARE_METATYPE(OptionalText)

namespace {

// Sets the number and the part key and leaves the other fields at their defaults. groupChapters
// finds the part through that key.
StoryChapter chapter(qint64 n, const QString& part) {
    StoryChapter result;
    result.n = n;
    result.partKey = part;
    return result;
}

// Both ends of the range belong to the part, so from 3 to 3 is a part of one chapter.
StoryPart part(const QString& key, const QString& title, qint64 from, qint64 to) {
    return StoryPart{key, title, from, to};
}

// "H:label" for a header, "R:n" for a row.
QStringList shape(const QList<ChapterListEntry>& entries) {
    QStringList result;
    // One string per entry lets a single QCOMPARE check the kind, order and content of the whole
    // list. get_if gives null for a row, which then takes the else branch.
    for (const ChapterListEntry& entry : entries) {
        if (const auto* header = std::get_if<ChapterPartHeader>(&entry))
            result.append(u"H:"_s + header->label);
        else
            result.append(u"R:"_s + QString::number(std::get<ChapterRow>(entry).chapter.n));
    }
    return result;
}

// The parts share one url and differ in length alone, the value the place rules work with.
AudioPart audioPart(double duration) {
    AudioPart result;
    result.duration = duration;
    result.url = u"https://media.example/p.m4a"_s;
    return result;
}

}  // namespace

class TestStoryLogic : public QObject {
    Q_OBJECT

private slots:
    void chapterLabels_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("label");
        // A title that is just the chapter's number once trimmed adds nothing, so the label is "7"
        // and not "7/ 7".
        QTest::newRow("the number in blanks") << u" 7 "_s << u"7"_s;
        QTest::newRow("empty") << QString() << u"7"_s;
        QTest::newRow("a title, trimmed") << u"  Mở đầu "_s << u"7/ Mở đầu"_s;
    }
    void chapterLabels() {
        QFETCH(QString, title);
        QFETCH(QString, label);
        QCOMPARE(chapterLabel(7, title), label);
    }

    void typedChapterNumbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<OptionalNumber>("number");
        // Chapters count from 1, so 0 is refused although it is below the count of 50.
        QTest::newRow("zero") << u"0"_s << qint64(50) << OptionalNumber();
        QTest::newRow("past the last") << u"51"_s << qint64(50) << OptionalNumber();
        QTest::newRow("the last, in blanks") << u" 50 "_s << qint64(50) << OptionalNumber(50);
        // A count of 0 means the total is not known. The upper bound is then dropped and 51
        // passes, while with a count of 50 it is refused.
        QTest::newRow("count unknown") << u"51"_s << qint64(0) << OptionalNumber(51);
        // 12 alone would be within the 50, so it is the trailing letter that refuses the whole
        // text.
        QTest::newRow("letters after digits") << u"12a"_s << qint64(50) << OptionalNumber();
        // A qint64 holds at most 19 digits. The count is 0 here so that the overflow itself, and
        // not the upper bound, must refuse the number.
        QTest::newRow("25 digits") << u"1234567890123456789012345"_s << qint64(0) << OptionalNumber();
        QTest::newRow("negative") << u"-3"_s << qint64(0) << OptionalNumber();
    }
    void typedChapterNumbers() {
        QFETCH(QString, text);
        QFETCH(qint64, count);
        QFETCH(OptionalNumber, number);
        QCOMPARE(parseChapterNumber(text, count), number);
    }

    void partHeadersStandOverEveryRunOfAPart() {
        // The second part has no title, so its header falls back to the key "b".
        const QList<StoryPart> parts{part(u"a"_s, u"Quyển 1"_s, 1, 2), part(u"b"_s, QString(), 3, 3)};
        // Chapter 4 carries key "a" although that part's range ends at 2. Its header must follow
        // the chapter's own key, and "Quyển 1" appears a second time because chapter 3 broke the
        // run.
        const QList<StoryChapter> chapters{chapter(1, u"a"_s), chapter(2, u"a"_s), chapter(3, u"b"_s),
                                           chapter(4, u"a"_s)};
        QCOMPARE(shape(groupChapters(chapters, parts)),
                 QStringList({u"H:Quyển 1"_s, u"R:1"_s, u"R:2"_s, u"H:b"_s, u"R:3"_s, u"H:Quyển 1"_s, u"R:4"_s}));
        // One part: rows only; a chapter of an unknown part gets no header.
        QCOMPARE(shape(groupChapters(chapters, parts.mid(0, 1))), QStringList({u"R:1"_s, u"R:2"_s, u"R:3"_s, u"R:4"_s}));
        // Key "x" matches no part, so chapter 1 stands without a header. The run of "b" after it
        // still gets one.
        QCOMPARE(shape(groupChapters({chapter(1, u"x"_s), chapter(2, u"b"_s)}, parts)),
                 QStringList({u"R:1"_s, u"H:b"_s, u"R:2"_s}));
        // This lookup goes by number and range, not by key: 3 lies in 3 to 3, and 9 lies in
        // neither part.
        QCOMPARE(partOfChapter(parts, 3)->key, u"b"_s);
        QVERIFY(!partOfChapter(parts, 9));
    }

    void voiceInEffect_data() {
        QTest::addColumn<OptionalText>("chosen");
        QTest::addColumn<OptionalText>("preferred");
        QTest::addColumn<OptionalText>("defaultVoice");
        QTest::addColumn<QString>("voice");
        // The story offers "nu" and "nam", in that order, and "cu" is not offered. The rows drop
        // one candidate after another: chosen, preferred, default, first voice.
        QTest::newRow("chosen") << OptionalText(u"nam"_s) << OptionalText(u"nu"_s) << OptionalText(u"nu"_s) << u"nam"_s;
        QTest::newRow("chosen gone: preferred") << OptionalText(u"cu"_s) << OptionalText(u"nu"_s) << OptionalText(u"nam"_s) << u"nu"_s;
        QTest::newRow("then the default") << OptionalText(u"cu"_s) << OptionalText(u"cu"_s) << OptionalText(u"nam"_s) << u"nam"_s;
        QTest::newRow("then the first") << OptionalText(u"cu"_s) << OptionalText() << OptionalText(u"cu"_s) << u"nu"_s;
    }
    void voiceInEffect() {
        QFETCH(OptionalText, chosen);
        QFETCH(OptionalText, preferred);
        QFETCH(OptionalText, defaultVoice);
        QFETCH(QString, voice);
        Story story;
        story.voices = {StoryVoice{u"nu"_s, u"Nữ"_s}, StoryVoice{u"nam"_s, u"Nam"_s}};
        story.defaultVoice = defaultVoice;
        QCOMPARE(resolveStoryVoice(story, chosen, preferred), OptionalText(voice));
        // Without voices no candidate can match, so the result is empty even for a chosen voice.
        story.voices.clear();
        QCOMPARE(resolveStoryVoice(story, chosen, preferred), OptionalText());
    }

    void texts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The texts are computed while the table is built, so the test slot just compares two
        // strings.
        QTest::newRow("59 s") << storyClock(59) << u"0:59"_s;
        QTest::newRow("4:05") << storyClock(245) << u"4:05"_s;
        QTest::newRow("an hour") << storyClock(3600) << u"1:00:00"_s;
        // 43389 is 12 × 3600 + 3 × 60 + 9. Minutes get two digits once there are hours, while 245
        // seconds stay "4:05".
        QTest::newRow("12:03:09") << storyClock(43389) << u"12:03:09"_s;
        QTest::newRow("negative") << storyClock(-5) << u"0:00"_s;
        // The decimal sign is a comma and trailing zeros are dropped: 1.5 gives "1,5×" and 2.0
        // gives "2×".
        QTest::newRow("0,75×") << rateLabel(0.75) << u"0,75×"_s;
        QTest::newRow("1×") << rateLabel(1.0) << u"1×"_s;
        QTest::newRow("1,25×") << rateLabel(1.25) << u"1,25×"_s;
        QTest::newRow("1,5×") << rateLabel(1.5) << u"1,5×"_s;
        QTest::newRow("2×") << rateLabel(2.0) << u"2×"_s;
        const QList<StoryVoice> voices{StoryVoice{u"nu"_s, u"Nữ miền Bắc"_s}, StoryVoice{u"nam"_s, QString()}};
        QTest::newRow("no preferred voice") << storyVoicePrefLabel(std::nullopt, voices) << u"Mặc định"_s;
        QTest::newRow("a named voice") << storyVoicePrefLabel(u"nu"_s, voices) << u"Nữ miền Bắc"_s;
        // A listed voice without a name shows its key, while one missing from the list reads as
        // the default.
        QTest::newRow("an unnamed voice") << storyVoicePrefLabel(u"nam"_s, voices) << u"nam"_s;
        QTest::newRow("a voice not listed") << storyVoicePrefLabel(u"cu"_s, {}) << u"Mặc định"_s;
    }
    void texts() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    void sleepMinutes_data() {
        QTest::addColumn<int>("leftMs");
        QTest::addColumn<int>("minutes");
        // Started minutes count as whole ones: 30 s is half a minute and gives 1, 890 s is 14.83
        // minutes and gives 15. The result does not fall below 1, even past the end.
        QTest::newRow("30 s left") << 30'000 << 1;
        QTest::newRow("14:50 left") << 890'000 << 15;
        QTest::newRow("past the end") << -5'000 << 1;
    }
    void sleepMinutes() {
        QFETCH(int, leftMs);
        QFETCH(int, minutes);
        QCOMPARE(sleepMinutesLeft(std::chrono::milliseconds(leftMs)), minutes);
    }

    void placesAmongParts_data() {
        QTest::addColumn<QList<double>>("lengths");
        QTest::addColumn<double>("target");
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("offset");
        const QList<double> three{600, 600, 600};
        // 1300 less two parts of 600 leaves 100 in the part at index 2.
        QTest::newRow("third part") << three << 1300.0 << 2 << 100.0;
        // A border belongs to the part that starts there, at offset 0.
        QTest::newRow("a border") << three << 600.0 << 1 << 0.0;
        // 2000 − 1200 = 800. The offset is not cut to the last part's 600, so a caller must expect
        // one longer than the part.
        QTest::newRow("past the end stays in the last") << three << 2000.0 << 2 << 800.0;
        QTest::newRow("negative") << three << -4.0 << 0 << 0.0;
        // A length of 0 means unknown, so the search cannot step over that part: 1500 − 600 = 900
        // stays in it.
        QTest::newRow("unknown length keeps the overflow") << QList<double>{600, 0, 600} << 1500.0 << 1 << 900.0;
        QTest::newRow("no parts") << QList<double>{} << 42.0 << 0 << 42.0;
    }
    void placesAmongParts() {
        QFETCH(QList<double>, lengths);
        QFETCH(double, target);
        QFETCH(int, index);
        QFETCH(double, offset);
        QList<AudioPart> parts;
        for (double length : lengths)
            parts.append(audioPart(length));
        QCOMPARE(locateInParts(parts, target), (PartPlace{index, offset}));
    }

    void picksTheRecordingToPlay() {
        // A recording with a voice but no parts. It stands first in the list, so a pick by
        // position alone would show up as a wrong voice.
        ChapterAudio silent;
        silent.voice = u"nam"_s;
        ChapterAudio woman;
        woman.voice = u"nu"_s;
        woman.parts = {audioPart(10)};
        ChapterAudio man = woman;
        man.voice = u"nam-2"_s;
        const QList<ChapterAudio> audios{silent, woman, man};
        QCOMPARE(pickAudio(audios, u"nam-2"_s, u"nu"_s)->voice, u"nam-2"_s);
        // The wanted "nam" has nothing to play, so the second wish wins over "nu", which stands
        // earlier in the list.
        QCOMPARE(pickAudio(audios, u"nam"_s, u"nam-2"_s)->voice, u"nam-2"_s);  // no parts: not offered
        // With no wish to follow, the first recording that has parts is taken.
        QCOMPARE(pickAudio(audios, QString(), std::nullopt)->voice, u"nu"_s);
        QVERIFY(!pickAudio({silent}, u"nam"_s, std::nullopt));
    }
};

// The rules need no window system, so a core application is enough.
QTEST_GUILESS_MAIN(TestStoryLogic)
#include "tst_story_logic.moc"
