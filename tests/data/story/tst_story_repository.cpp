// The story repository and its providers against the local stand-in over real sockets: what each call
// sends (never a token), how answers become records, narration addresses made absolute and served with
// byte ranges, and the failures each provider passes on or turns into an empty list.

#include "data/story/story_providers.h"
#include "memory_story_prefs.h"
#include "stand_in_api.h"

#include <QtCore/QFile>
#include <QtTest/QtTest>

using namespace tavirelo;
using network::ApiException;
using tavirelo::test::DevServer;
using tavirelo::test::HttpResult;
using tavirelo::test::MemoryStoryPrefs;
using tavirelo::test::sendAndWait;
using tavirelo::test::waitForTask;

namespace {

const QString kNarrated = QStringLiteral("tieng-sao-ben-song-huong");

// Keeps the order of the stories, so comparing against an expected list also checks how the server
// sorted them.
QStringList titles(const QList<Story>& stories) {
    QStringList list;
    for (const Story& story : stories) list << story.title;
    return list;
}

}  // namespace

class TestStoryRepository : public QObject {
    Q_OBJECT

    test::StandInApi stand;
    // Must stay below stand: members are initialised in declaration order and this one takes
    // stand.api. The base address is passed as a function, so it is read when the repository calls
    // it and not while this object is being built.
    ApiStoryRepository repository{stand.api, [this] { return stand.server.httpsBase().toString(); }};
    QNetworkAccessManager net;

    // The query of the last request to a path, decoded as a form (a "+" is a blank).
    QString lastQuery(const QString& path) {
        // A blank in a query may travel as "+", so "q=tiếng+sáo" reads here as "q=tiếng sáo",
        // which is how the expected queries are written. A literal plus would turn into a blank
        // too, so no expected query may rely on one.
        return stand.server.lastRequest(path)[QStringLiteral("query")].toString().replace(QLatin1Char('+'), QLatin1Char(' '));
    }

private slots:
    void initTestCase() {
        QVERIFY2(stand.server.isRunning(), qPrintable(stand.server.errorString()));
        stand.signIn(DevServer::vipUserId);  // a token is stored, and still none is sent
    }
    // Qt Test runs this before every test function and every data row, so a fault left by one test
    // cannot reach the next.
    void init() { stand.server.clearFaults(); }

    // An empty found list does not mean that nothing matches: it marks the row that expects the
    // unfiltered catalogue. The query column also fixes the order of the parameters: q, author,
    // page, limit.
    void listSendsOnlyWhatIsGiven_data() {
        QTest::addColumn<QString>("q");
        QTest::addColumn<QString>("author");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("found");
        // Three blanks count as no query at all, so the q parameter is left out and not sent
        // empty.
        QTest::newRow("blank query") << "   " << "" << "page=1&limit=20" << QStringList{};
        QTest::newRow("word with blanks around") << "  sáo " << "" << "q=sáo&page=1&limit=20"
                                                 << QStringList{"Tiếng Sáo Bên Sông Hương"};
        QTest::newRow("two words") << "tiếng sáo" << "" << "q=tiếng sáo&page=1&limit=20"
                                   << QStringList{"Tiếng Sáo Bên Sông Hương"};
        QTest::newRow("author") << "" << "ha-vy" << "author=ha-vy&page=1&limit=20"
                                << QStringList{"Thành Phố Không Ngủ", "Mùa Hoa Gạo Đỏ"};
        QTest::newRow("author and query") << "gió" << "lam-phong" << "q=gió&author=lam-phong&page=1&limit=20"
                                          << QStringList{"Gió Nam Trên Đỉnh Bàn Cờ"};
    }
    void listSendsOnlyWhatIsGiven() {
        QFETCH(QString, q);
        QFETCH(QString, author);
        QFETCH(QString, query);
        QFETCH(QStringList, found);
        const Paged<Story> page = waitForTask(repository.list(q, author, 1, StoryRepository::kListLimit));
        // The catalogue holds 22 stories and the limit is 20, so the first page is full while
        // total still counts all 22. In the other rows everything fits on one page, so total
        // equals the number of titles.
        if (found.isEmpty()) {  // the whole catalogue: its first page
            QCOMPARE(page.items.size(), 20);
            QCOMPARE(page.total, qint64(22));
        } else {
            QCOMPARE(titles(page.items), found);
            QCOMPARE(page.total, qint64(found.size()));
        }
        // Read only after the answer has arrived, so the last request to this path is the one made
        // by this row.
        QCOMPARE(lastQuery(QStringLiteral("/api/v1/stories")), query);
    }

    // Page 2 with a limit of 4 is the fifth to eighth story. The total stays 22, as it counts the
    // catalogue and not the page.
    void listPages() {
        const Paged<Story> second = waitForTask(repository.list({}, {}, 2, 4));
        QCOMPARE(titles(second.items), QStringList({"Người Giữ Đèn Biển Bắc", "Mùa Hoa Gạo Đỏ", "Kiếm Lai Giang Hồ",
                                                     "Trăm Năm Hồ Gươm"}));
        QCOMPARE(second.page, qint64(2));
        QCOMPARE(second.limit, qint64(4));
        QCOMPARE(second.total, qint64(22));
        QCOMPARE(second.items[0].authorSlug, QStringLiteral("tran-khai"));
    }

    // The two stories complement each other: the first has voices and a default voice but no
    // movie, the second has a movie but neither voices nor a default. Each optional field is thus
    // seen both filled and empty.
    void detailOfAStory() {
        const Story narrated = waitForTask(repository.detail(kNarrated));
        QCOMPARE(narrated.parts.size(), 2);
        QCOMPARE(narrated.parts[1].fromN, qint64(13));
        QCOMPARE(narrated.voices.size(), 2);
        QCOMPARE(narrated.voices[1].label(), QStringLiteral("Thu Hà"));
        QCOMPARE(narrated.defaultVoice, std::optional<QString>("bac-nam"));
        QCOMPARE(narrated.audioChapterCount, qint64(3));
        QCOMPARE(narrated.movie, std::nullopt);
        // The missing header means something only because initTestCase() has signed in, so a token
        // was there to send. The log is searched for the header name in lower case.
        const QJsonObject sent = stand.server.lastRequest(QStringLiteral("/api/v1/stories/") + kNarrated);
        QVERIFY(!sent[QStringLiteral("headers")].toObject().contains(QStringLiteral("authorization")));

        const Story linked = waitForTask(repository.detail(QStringLiteral("tien-nghich")));
        QCOMPARE(linked.movie, std::optional<StoryMovieRef>(StoryMovieRef{QStringLiteral("tien-nghich")}));
        QCOMPARE(linked.defaultVoice, std::nullopt);
        QVERIFY(linked.voices.isEmpty());
    }

    // A slash inside a slug must travel as %2F, or the server would see two path segments. The log
    // is looked up by the decoded path, which would read the same either way, so only rawPath
    // shows the encoding.
    void slugTravelsAsOneSegment() {
        const ApiException missing = test::failureOf<ApiException>(repository.detail(QStringLiteral("a/b c")));
        QCOMPARE(missing.code(), QStringLiteral("NOT_FOUND"));
        QCOMPARE(missing.statusCode(), std::optional<int>(404));
        QCOMPARE(stand.server.lastRequest(QStringLiteral("/api/v1/stories/a/b c"))[QStringLiteral("rawPath")].toString(),
                 QStringLiteral("/api/v1/stories/a%2Fb%20c"));
    }

    // An empty slug would leave the segment blank, and "." and ".." are dot segments that URL
    // resolution removes, so each could address another resource. The repository refuses them
    // itself, with the same NOT_FOUND code a missing story gives.
    void slugsThatAreNoSegmentSendNothing() {
        stand.server.resetRequests();
        for (const QString& slug : {QString(), QStringLiteral("."), QStringLiteral("..")}) {
            QCOMPARE(test::failureOf<ApiException>(repository.chapters(slug, 1, 50)).code(), QStringLiteral("NOT_FOUND"));
        }
        // The log was emptied before the loop, so zero entries prove that none of the three calls
        // reached the server. The admin request that reads the log is not counted in it.
        QCOMPARE(stand.server.admin("GET", QStringLiteral("/__admin/requests")).json()["requests"].toArray().size(), 0);
    }

    // The second argument is the chapter number to start from, not a page number: starting at 1,
    // the item at index 40 is chapter 41.
    void chapterLists() {
        const StoryChaptersPage first = waitForTask(repository.chapters(QStringLiteral("tien-nghich"), 1, 50));
        QCOMPARE(first.items.size(), 50);
        QVERIFY(first.hasNext);
        QCOMPARE(first.items[40].n, qint64(41));
        QCOMPARE(first.items[40].partKey, QStringLiteral("p2"));
        QCOMPARE(lastQuery(QStringLiteral("/api/v1/stories/tien-nghich/chapters")), QStringLiteral("from=1&limit=50"));
        // The story has 120 chapters, so starting at 101 with a limit of 100 leaves 101 to 120: 20
        // items and nothing after them.
        const StoryChaptersPage last = waitForTask(repository.chapters(QStringLiteral("tien-nghich"), 101, 100));
        QCOMPARE(last.items.size(), 20);
        QVERIFY(!last.hasNext);

        const StoryChaptersPage narrated = waitForTask(repository.chapters(kNarrated, 1, 4));
        // Voices are listed per chapter and may differ within one story: chapter 2 has only one of
        // the two, and chapter 4 has none and so reports no audio.
        QCOMPARE(narrated.items[0].voices, QStringList({"bac-nam", "bac-nu"}));
        QCOMPARE(narrated.items[1].voices, QStringList({"bac-nam"}));
        QCOMPARE(narrated.items[2].voices, QStringList({"bac-nam", "bac-nu"}));
        QVERIFY(!narrated.items[3].hasAudio());
    }

    // The text keeps its line endings as they came, and paragraphs() does the cleaning: chapter 5
    // still holds "\r\n" in text, yet no paragraph holds a carriage return or outer blanks.
    void chapterTextsSplitIntoParagraphs() {
        const ChapterContent crlf = waitForTask(repository.chapter(QStringLiteral("tien-nghich"), 5));
        QCOMPARE(crlf.title, QStringLiteral("Chương 5: Đêm tuyết trên núi"));
        QVERIFY(crlf.text.contains(QStringLiteral("\r\n")));
        QCOMPARE(crlf.paragraphs().size(), 5);
        const ChapterContent spaced = waitForTask(repository.chapter(QStringLiteral("tien-nghich"), 4));
        QCOMPARE(spaced.paragraphs().size(), 4);
        for (const QString& paragraph : crlf.paragraphs() + spaced.paragraphs()) {
            QVERIFY(!paragraph.contains(QLatin1Char('\r')));
            QCOMPARE(paragraph, paragraph.trimmed());
        }
        // Chapter 5 points back to 4, while chapter 120 is the last one and has no next at all,
        // not a number past the end.
        QCOMPARE(crlf.prev, std::optional<qint64>(4));
        QCOMPARE(waitForTask(repository.chapter(QStringLiteral("tien-nghich"), 120)).next, std::nullopt);
        // A chapter can exist without its text. It must give an empty list of paragraphs, not one
        // blank paragraph.
        const ChapterContent textless = waitForTask(repository.chapter(QStringLiteral("thanh-pho-khong-ngu"), 7));
        QVERIFY(!textless.textAvailable);
        QVERIFY(textless.paragraphs().isEmpty());
        QVERIFY(!textless.hasAudio());
    }

    // The addresses arrive in several forms, and each must come out absolute so that a player can
    // use it without knowing the base.
    void narrationsArePlayableAddresses() {
        const QString base = stand.server.httpsBase().toString();
        const QString audio = base + QStringLiteral("/api/v1/stories/audio/") + kNarrated;
        const ChapterContent first = waitForTask(repository.chapter(kNarrated, 1));
        QVERIFY(first.hasAudio());
        QCOMPARE(first.audio.size(), 2);
        const ChapterAudio& male = first.audio[0];
        QCOMPARE(male.name, QStringLiteral("Minh Quân"));
        QCOMPARE(male.parts.size(), 2);
        QCOMPARE(male.parts[0].url, audio + QStringLiteral("/1-bac-nam-1.mp3"));  // "/api/..." follows the base
        QCOMPARE(male.parts[1].index, qint64(2));
        QCOMPARE(male.totalSeconds(), 14.0);
        QCOMPARE(first.audio[1].parts[0].url, audio + QStringLiteral("/1-bac-nu-1.mp3"));  // relative
        QCOMPARE(first.audio[1].parts[1].url, audio + QStringLiteral("/1-bac-nu-2.mp3"));  // rooted
        const ChapterContent second = waitForTask(repository.chapter(kNarrated, 2));
        QCOMPARE(second.audio[0].parts[0].url,  // absolute on the mirror: as it came
                 stand.server.httpsBase(DevServer::mirrorHost).toString() + QStringLiteral("/media/story/") + kNarrated +
                     QStringLiteral("/2-bac-nam-1.mp3"));

        // The reference copy lies in the source tree, found through an environment variable, and
        // must have been fetched by the setup script.
        QFile local(qEnvironmentVariable("TAVIRELO_SOURCE_DIR") + QStringLiteral("/.deps/media/story/") + kNarrated +
                    QStringLiteral("/1-bac-nam-1.mp3"));
        QVERIFY2(local.open(QIODevice::ReadOnly), "no story audio: run scripts/setup");
        const QByteArray bytes = local.readAll();
        for (const ChapterAudio& narration : first.audio + second.audio) {
            for (const AudioPart& part : narration.parts) {
                const QUrl url(part.url);
                // The request is built from the path and the host of each address, so the part on
                // the mirror is asked for under the mirror's host name. The path stays
                // percent-encoded so that it is sent as given.
                QNetworkRequest request = stand.server.request(url.path(QUrl::FullyEncoded), url.host().toLatin1().constData());
                // Both ends of a byte range are inclusive, so 100-199 is 100 bytes and matches
                // bytes.mid(100, 100) below.
                request.setRawHeader("Range", "bytes=100-199");
                const HttpResult answer = sendAndWait(net, request);
                QCOMPARE(answer.status, 206);
                QCOMPARE(answer.header("Content-Type"), QByteArray("audio/mpeg"));
                QCOMPARE(answer.body.size(), 100);
                // Only this part has a local copy loaded, so its bytes are compared. The others
                // are checked by status, type and length.
                if (part.url.endsWith(QLatin1String("/1-bac-nam-1.mp3"))) QCOMPARE(answer.body, bytes.mid(100, 100));
            }
        }
    }

    void voicesAndAuthors() {
        const QList<StoryVoice> voices = waitForTask(repository.voices());
        QCOMPARE(voices.size(), 3);
        QCOMPARE(voices[2].key, QStringLiteral("nam-nam"));
        const QList<StoryAuthor> authors = waitForTask(repository.authors());
        QCOMPARE(authors.size(), 6);
        // The extra parentheses are needed: the preprocessor would otherwise split the braced
        // value at its commas into several macro arguments.
        QCOMPARE(authors[0], (StoryAuthor{"lam-phong", "Lam Phong", 2}));

        stand.server.addFault({{"path", "/api/v1/stories/voices"}, {"kind", "status"}, {"status", 200},
                               {"body", QJsonObject{{"voices", QJsonArray{QJsonObject{{"key", ""}, {"name", "Không khoá"}}, 7}}}}});
        const QList<StoryVoice> odd = waitForTask(repository.voices());
        QCOMPARE(odd.size(), 1);  // a voice without a key is kept here; the number is skipped
        // Here "authors" is a string where a list is expected. That gives an empty list, not an
        // exception.
        stand.server.addFault({{"path", "/api/v1/stories/authors"}, {"kind", "status"}, {"status", 200},
                               {"body", QJsonObject{{"authors", "Lam Phong"}}}});
        QVERIFY(waitForTask(repository.authors()).isEmpty());
    }

    // An error status and a dropped connection both arrive as ApiException. The first carries its
    // status code, the second is told apart by isNetwork().
    void failuresReachTheCallerUnchanged() {
        stand.server.addFault({{"path", "/api/v1/stories/voices"}, {"kind", "status"}, {"status", 503}});
        const ApiException error = test::failureOf<ApiException>(repository.voices());
        QCOMPARE(error.statusCode(), std::optional<int>(503));
        stand.server.addFault({{"path", "/api/v1/stories/tien-nghich/chapters/3"}, {"kind", "drop"}});
        QVERIFY(test::failureOf<ApiException>(repository.chapter(QStringLiteral("tien-nghich"), 3)).isNetwork());
    }

    // The repository passes such failures on, as the test above shows; these two providers turn
    // them into empty lists.
    void listsOfVoicesAndAuthorsFailToEmpty() {
        ProviderScope scope({storyRepositoryProvider.overrideWithValue(&repository)});
        stand.server.addFault({{"path", "/api/v1/stories/voices"}, {"kind", "status"}, {"status", 500}});
        stand.server.addFault({{"path", "/api/v1/stories/authors"}, {"kind", "drop"}});
        QCOMPARE(waitForTask(scope.future(storyVoicesProvider)), QList<StoryVoice>());
        QCOMPARE(waitForTask(scope.future(storyAuthorsProvider)), QList<StoryAuthor>());
        stand.server.clearFaults();
        // With the fault gone and the provider invalidated, the same scope loads the three voices,
        // so the empty list of a failure does not stick.
        scope.invalidate(storyVoicesProvider);
        QCOMPARE(waitForTask(scope.future(storyVoicesProvider)).size(), 3);
    }

    void providersLoadAndPassFailuresOn() {
        // Declared before the scope, which is given its address, so it is destroyed after the
        // scope.
        MemoryStoryPrefs prefs;
        prefs.values.insert(StoryPrefsX::lastKey(kNarrated), QStringLiteral("0"));
        ProviderScope scope({storyRepositoryProvider.overrideWithValue(&repository),
                             storyPrefsProvider.overrideWithValue(&prefs)});
        QCOMPARE(waitForTask(scope.future(storyDetailProvider(kNarrated))).title, QStringLiteral("Tiếng Sáo Bên Sông Hương"));
        // The key starts with the first chapter, not a page: chapters 51 to 100 of 120 fill the 50
        // items. Keys have their own field order, and the list page key below puts the author
        // before the page and the query last.
        QCOMPARE(waitForTask(scope.future(storyChapterPageProvider({51, QStringLiteral("tien-nghich")}))).items.size(), 50);
        QCOMPARE(waitForTask(scope.future(storyChapterProvider({2, kNarrated}))).n, qint64(2));
        QCOMPARE(waitForTask(scope.future(storyListPageProvider({QStringLiteral("ha-vy"), 1, {}}))).total, qint64(2));
        QCOMPARE(waitForTask(scope.future(storyLastChapterProvider(kNarrated))), std::nullopt);  // "0" is none
        QCOMPARE(waitForTask(scope.future(storyFavoritesProvider)), QList<StoryMark>());
        // Unlike the lists of voices and authors, a story that cannot be loaded must reach the
        // caller as an exception with its message.
        const ApiException missing =
            test::failureOf<ApiException>(scope.future(storyDetailProvider(QStringLiteral("khong-co"))));
        QCOMPARE(missing.message(), QStringLiteral("Không tìm thấy truyện."));

        auto list = scope.listen(storyListProvider({{}, QStringLiteral("sáo")}), [](const PagedState<Story>&) {});
        // This provider hands out a state, not a future, so the test polls until loading ends.
        // qWaitFor keeps the event loop running meanwhile, without which the answer could never
        // arrive.
        QVERIFY(QTest::qWaitFor([&] { return !scope.read(storyListProvider({{}, QStringLiteral("sáo")})).loading; }));
        const PagedState<Story> state = scope.read(storyListProvider({{}, QStringLiteral("sáo")}));
        QCOMPARE(titles(state.items), QStringList{"Tiếng Sáo Bên Sông Hương"});
        QCOMPARE(state.limit, StoryRepository::kListLimit);
    }
};

// Runs under a QCoreApplication, which gives the network code its event loop without needing a
// display.
QTEST_GUILESS_MAIN(TestStoryRepository)
#include "tst_story_repository.moc"
