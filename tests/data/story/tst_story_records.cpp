// Stories, chapter lists, chapters and their narrations read leniently from the service's JSON; the
// paragraphs of a chapter text; narration addresses made absolute and checked.

#include "data/story/story.h"
#include "data/story/story_chapter.h"
#include "data/story/story_url.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtTest/QtTest>

using namespace tavirelo;

namespace {

// Text that does not parse, or is not an object, gives an empty object. A typo in a test's JSON
// therefore shows up as default values, not as a parse error.
QJsonObject object(const char* text) {
    return QJsonDocument::fromJson(text).object();
}

// Marks every address it was given, so a test sees that the resolver was used.
QString resolved(const QString& url) {
    return QStringLiteral("https://api.test/") + url;
}

}  // namespace

// The tests share no state: each builds its JSON, reads it with fromJson and checks the record.
// Records with narrations also take a function that turns an address into its final form; most
// tests pass the simple marker above, the last one the real resolveStoryUrl.
class TestStoryRecords : public QObject {
    Q_OBJECT
private slots:
    // One story that mixes good and odd values. Counts accept text and cut fractions, so "12" and
    // 12.9 both give 12, and an empty default voice reads as none.
    void storyFields() {
        const Story story = Story::fromJson(object(R"({
            "slug": "tieng-sao-ben-song-huong", "title": "Tiếng Sáo Bên Sông Hương", "author": "Lam Phong",
            "authorSlug": "lam-phong", "series": "Hương Giang ký sự", "chapterCount": "12",
            "audioChapterCount": 12.9, "defaultVoice": "",
            "parts": [{"key": "q1", "title": "Quyển 1", "fromN": 1, "toN": "6"}, {"title": "Không khoá"}],
            "voices": [{"key": "", "name": "Vô danh"}, {"key": "bac-nu", "name": "", "gender": "female"}],
            "movie": {"alias": "tien-nghich", "title": "Tiên Nghịch", "poster": "x.webp"}})"));
        QCOMPARE(story.slug, QStringLiteral("tieng-sao-ben-song-huong"));
        QCOMPARE(story.authorSlug, QStringLiteral("lam-phong"));
        QCOMPARE(story.chapterCount, qint64(12));
        QCOMPARE(story.audioChapterCount, qint64(12));
        QCOMPARE(story.defaultVoice, std::nullopt);
        QCOMPARE(story.parts.size(), 2);  // parts are all kept
        QCOMPARE(story.parts[0].toN, qint64(6));
        // Unlike parts, voices without a key are dropped: two are given and one stays.
        QCOMPARE(story.voices.size(), 1);
        QCOMPARE(story.voices[0].key, QStringLiteral("bac-nu"));
        // With an empty name the label falls back to the key.
        QCOMPARE(story.voices[0].label(), QStringLiteral("bac-nu"));
        // The record read equals one built from the alias alone, although the JSON also has a
        // title and a poster.
        QCOMPARE(story.movie, std::optional<StoryMovieRef>(StoryMovieRef{QStringLiteral("tien-nghich")}));
    }

    void movieLinkNeedsAnObjectWithAnAlias_data() {
        QTest::addColumn<QJsonValue>("movie");
        QTest::newRow("empty alias") << QJsonValue(QJsonObject{{"alias", ""}, {"title", "Tiên Nghịch"}});
        QTest::newRow("no alias") << QJsonValue(QJsonObject{{"title", "Tiên Nghịch"}});
        // A bare text is not taken for the alias, even if it looks like one.
        QTest::newRow("text") << QJsonValue("tien-nghich");
        QTest::newRow("null") << QJsonValue(QJsonValue::Null);
    }
    void movieLinkNeedsAnObjectWithAnAlias() {
        QFETCH(QJsonValue, movie);
        QCOMPARE(Story::fromJson(QJsonObject{{"slug", "a"}, {"movie", movie}}).movie, std::nullopt);
    }

    // A number, an array or a text in place of an object gives the same record as the default
    // constructor, so callers need not check the type first.
    void anyValueGivesRecordsOfDefaults() {
        for (const QJsonValue& value : {QJsonValue(5), QJsonValue(QJsonArray{1}), QJsonValue("truyện")}) {
            QCOMPARE(Story::fromJson(value), Story());
            QCOMPARE(StoryChaptersPage::fromJson(value), StoryChaptersPage());
            QCOMPARE(ChapterContent::fromJson(value, resolved), ChapterContent());
        }
        // The extra parentheses keep the macro from splitting at the comma inside the braces.
        QCOMPARE((StoryVoice{"vi", "Giọng Bắc"}.label()), QStringLiteral("Giọng Bắc"));
    }

    // Of four entries only "n": "3" survives: 0 and -1 are not above zero, and the text is no
    // object.
    void chapterPageKeepsChaptersAboveZero() {
        const StoryChaptersPage page = StoryChaptersPage::fromJson(object(R"({
            "items": [{"n": 0, "title": "Lời tựa"}, {"n": -1}, "chương", {"n": "3", "title": "Chương 3",
                      "partKey": "q1", "volume": 1, "voices": ["bac-nam", "", 7]}],
            "hasNext": "true", "from": 1, "next": 51})"));
        QCOMPARE(page.items.size(), 1);
        QCOMPARE(page.items[0].n, qint64(3));
        QCOMPARE(page.items[0].partKey, QStringLiteral("q1"));
        // Empty and non-text voices are left out one by one, without losing the chapter.
        QCOMPARE(page.items[0].voices, QStringList{QStringLiteral("bac-nam")});
        QVERIFY(page.items[0].hasAudio());
        // The text "true" counts as true here, whereas a StoryMark does not accept it for
        // hasAudio.
        QVERIFY(page.hasNext);
        // Whether a chapter has audio follows from its voices, and this one has none.
        QVERIFY(!StoryChapter::fromJson(QJsonObject{{"n", 4}}).hasAudio());
    }

    void textAvailability_data() {
        QTest::addColumn<QJsonValue>("available");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        // Only a real boolean decides by itself. For a text, a number or a missing key the answer
        // is whether the chapter text has anything but white space, so "true" with blanks gives
        // false.
        QTest::newRow("text \"true\", blank text") << QJsonValue("true") << "   " << false;
        QTest::newRow("false with text") << QJsonValue(false) << "Đoạn văn." << false;
        QTest::newRow("true without text") << QJsonValue(true) << "" << true;
        QTest::newRow("missing, with text") << QJsonValue(QJsonValue::Undefined) << " Đoạn văn. " << true;
        QTest::newRow("number, blank text") << QJsonValue(1) << "\n\t" << false;
    }
    void textAvailability() {
        QFETCH(QJsonValue, available);
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QJsonObject json{{"n", 1}, {"text", text}};
        // Undefined in the column stands for a missing key, so the key is left out of the object.
        if (!available.isUndefined()) json.insert("textAvailable", available);
        QCOMPARE(ChapterContent::fromJson(json, resolved).textAvailable, expected);
    }

    void chapterNarrations() {
        const ChapterContent chapter = ChapterContent::fromJson(object(R"({
            "n": 2, "title": "Chương 2", "text": "Một.\n\nHai.", "prev": 1, "next": null, "partKey": "q1",
            "audio": [
                {"name": "Không giọng", "parts": [{"index": 1, "url": "a.mp3", "duration": 5}]},
                {"voice": "bac-nam", "name": "Minh Quân", "duration": 0, "parts": [
                    {"index": 3, "url": "c.mp3", "duration": 10}, {"index": 1, "url": "a.mp3", "duration": 60.5},
                    {"index": 9, "url": "", "duration": 99}, {"url": "/api/b.mp3", "duration": 30},
                    {"index": 2, "url": "b.mp3", "duration": 0}]},
                {"voice": "bac-nu", "duration": 42.5, "parts": []}]})"),
                                                                 resolved);
        QCOMPARE(chapter.prev, std::optional<qint64>(1));
        // An explicit null means there is no next chapter, not chapter 0.
        QCOMPARE(chapter.next, std::nullopt);
        QCOMPARE(chapter.paragraphs(), QStringList({"Một.", "Hai."}));
        // The narration without a voice is dropped, although it has a playable part.
        QCOMPARE(chapter.audio.size(), 2);
        const ChapterAudio& male = chapter.audio[0];
        QStringList order;
        for (const AudioPart& part : male.parts) order << QStringLiteral("%1:%2").arg(part.index).arg(part.url);
        // Parts are sorted by index, and one without an index counts as 1. It stays behind the
        // part that really has index 1, because equal indexes keep their given order. The part
        // with the empty address is gone.
        QCOMPARE(order, QStringList({"1:https://api.test/a.mp3", "1:https://api.test//api/b.mp3",
                                     "2:https://api.test/b.mp3", "3:https://api.test/c.mp3"}));
        // The stated duration of 0 means unknown, so the parts are added: 60.5 + 30 + 0 + 10. The
        // 99 seconds of the dropped part do not count.
        QCOMPARE(male.totalSeconds(), 100.5);
        // A stated duration is used as it is, even with no parts to add up.
        QCOMPARE(chapter.audio[1].totalSeconds(), 42.5);
        QVERIFY(chapter.hasAudio());
        // Naming a voice is not enough: without any part the chapter has no audio.
        QVERIFY(!ChapterContent::fromJson(object(R"({"audio": [{"voice": "bac-nu", "parts": []}]})"), resolved)
                     .hasAudio());
    }

    void totalSecondsAddsThePartsWhenTheDurationIsUnknown() {
        const ChapterAudio audio = ChapterAudio::fromJson(
            object(R"({"voice": "v", "duration": 0, "parts": [{"url": "a", "duration": 60.5},
                                                                {"index": 2, "url": "b", "duration": "30"}]})"),
            resolved);
        // 60.5 plus the text "30", which is read as a number.
        QCOMPARE(audio.totalSeconds(), 90.5);
        QCOMPARE(ChapterAudio::fromJson(object(R"({"voice": "v"})"), resolved).totalSeconds(), 0.0);
    }

    void paragraphs_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // Line ends are treated alike, so a CRLF pair does not count as two breaks, and the final
        // one adds no empty paragraph.
        QTest::newRow("CRLF and an empty line") << "Dòng một.\r\n\r\nDòng hai.\r\n"
                                                << QStringList{"Dòng một.", "Dòng hai."};
        // A line holding only white space separates paragraphs just like an empty one, and several
        // in a row make a single gap.
        QTest::newRow("blank line of a space and a tab, then an empty line")
            << "Dòng một.\n \t\n\nDòng hai." << QStringList{"Dòng một.", "Dòng hai."};
        QTest::newRow("consecutive lines stay together") << "Dòng một.\nDòng hai."
                                                         << QStringList{"Dòng một.\nDòng hai."};
        // The ends of a paragraph are trimmed, while the break inside stays and becomes a plain
        // "\n".
        QTest::newRow("CRLF inside a paragraph") << "  Dòng một.\r\nDòng hai.  " << QStringList{"Dòng một.\nDòng hai."};
        QTest::newRow("blank lines around") << "\n\n  \n\tMở đầu.\n\n\n\nKết.\n\n \n" << QStringList{"Mở đầu.", "Kết."};
        QTest::newRow("only spaces") << "     " << QStringList{};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void paragraphs() {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(splitParagraphs(text), expected);
    }

    void resolveStoryUrl_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("expected");
        // Addresses under /api/ are joined to the base directly; the other relative ones in these
        // rows go below /api/v1/. A slash at the end of the base is not doubled.
        QTest::newRow("base with a slash, /api/ address")
            << "https://api.tavirelo.vn/" << "/api/stream/a.mp3" << "https://api.tavirelo.vn/api/stream/a.mp3";
        QTest::newRow("leading slash") << "https://api.tavirelo.vn" << "/stories/audio/a.mp3"
                                       << "https://api.tavirelo.vn/api/v1/stories/audio/a.mp3";
        QTest::newRow("no leading slash") << "https://api.tavirelo.vn/" << "stories/audio/a.mp3"
                                          << "https://api.tavirelo.vn/api/v1/stories/audio/a.mp3";
        QTest::newRow("trimmed") << "https://api.tavirelo.vn" << "  a.mp3 \n" << "https://api.tavirelo.vn/api/v1/a.mp3";
        // The scheme is recognised in any case, but the address is returned exactly as given.
        QTest::newRow("absolute in capitals, unchanged")
            << "https://api.tavirelo.vn" << "HTTPS://CDN.TAVIRELO.VN/A.MP3" << "HTTPS://CDN.TAVIRELO.VN/A.MP3";
        // Letters and blanks are not percent-encoded; whoever opens the address has to deal with
        // them.
        QTest::newRow("Vietnamese letters and a blank") << "https://api.tavirelo.vn" << "/truyện/chương 1.mp3"
                                                        << "https://api.tavirelo.vn/api/v1/truyện/chương 1.mp3";
        QTest::newRow("blanks") << "https://api.tavirelo.vn" << "   " << "";
        // Refusal is an empty result, not an error. Plain http is accepted only for loopback
        // hosts.
        QTest::newRow("http elsewhere is refused") << "https://api.tavirelo.vn" << "http://cdn.tavirelo.vn/a.mp3"
                                                   << "";
        QTest::newRow("http to loopback") << "https://api.tavirelo.vn" << "http://127.0.0.1:47080/media/a.mp3"
                                          << "http://127.0.0.1:47080/media/a.mp3";
        // The rule applies to the finished address, so a relative one is refused too when its base
        // is http on another host.
        QTest::newRow("relative on an http base elsewhere") << "http://api.tavirelo.vn" << "a.mp3" << "";
        QTest::newRow("relative on an http loopback base")
            << "http://127.0.0.2:47080" << "/api/v1/a.mp3" << "http://127.0.0.2:47080/api/v1/a.mp3";
        QTest::newRow("other scheme in the base") << "file:///etc" << "a.mp3" << "";
        // Without a base a relative address cannot be completed, which also gives an empty result.
        QTest::newRow("no base") << "" << "a.mp3" << "";
    }
    void resolveStoryUrl() {
        QFETCH(QString, base);
        QFETCH(QString, url);
        QFETCH(QString, expected);
        // The namespace is needed because this test function hides the free function of the same
        // name.
        QCOMPARE(tavirelo::resolveStoryUrl(base, url), expected);
    }

    // Joins the two rules: the resolver turns the http address into an empty text, and a part with
    // an empty address is dropped. The part beside it stays and becomes absolute, so one refused
    // address does not cost the whole narration.
    void refusedAddressesDropTheirParts() {
        const ChapterAudio audio = ChapterAudio::fromJson(
            QJsonObject{{"voice", "v"},
                        {"parts", QJsonArray{QJsonObject{{"index", 1}, {"url", "http://cdn.example/a.mp3"}},
                                             QJsonObject{{"index", 2}, {"url", "b.mp3"}}}}},
            [](const QString& url) { return tavirelo::resolveStoryUrl(QStringLiteral("https://api.test"), url); });
        QCOMPARE(audio.parts.size(), 1);
        QCOMPARE(audio.parts[0].url, QStringLiteral("https://api.test/api/v1/b.mp3"));
    }
};

// No GUI and no event-driven work is needed here: the tests only read values in memory.
QTEST_GUILESS_MAIN(TestStoryRecords)
#include "tst_story_records.moc"
