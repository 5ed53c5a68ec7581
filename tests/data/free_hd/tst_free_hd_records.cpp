// The free catalogue's readers: https-only pictures and sources, sources of an exact kind, episodes keyed by
// any text, the main-catalogue link only with an alias, countries by their exact value, and the list query.

#include "data/free_hd/free_hd_repository.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace Qt::StringLiterals;

namespace {

// JSON written with single quotes, so that it reads well in a test.
QJsonObject object(const char* text) { return QJsonDocument::fromJson(QByteArray(text).replace('\'', '"')).object(); }
// The list readers take a value and not an object, while a JSON text is parsed here as a whole
// document. So the tests put the array under "v" and take it out again. Text that does not parse
// yields an undefined value without any error, so a slip in a literal shows up as an empty list.
QJsonValue json(const char* text) { return object(text).value("v"); }

}  // namespace

class TestFreeHdRecords : public QObject {
    Q_OBJECT

private slots:
    void cardPicturesAreHttpsOnly_data() {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("kept");  // empty: none
        QTest::newRow("spaced https") << u"  https://a.vn/t.jpg \n"_s << u"https://a.vn/t.jpg"_s;
        QTest::newRow("http") << u"http://a.vn/t.jpg"_s << QString();
        QTest::newRow("upper-case scheme") << u"HTTPS://a.vn/t.jpg"_s << QString();
        QTest::newRow("relative") << u"/t.jpg"_s << QString();
    }
    void cardPicturesAreHttpsOnly() {
        QFETCH(QString, raw);
        QFETCH(QString, kept);
        // The same text goes into both picture fields, so one row holds thumb and poster to the
        // same rule. A dropped picture is an empty optional, which value_or turns into the empty
        // text of the row.
        const FreeHdCard card = FreeHdCard::fromJson(QJsonObject{{"thumb", raw}, {"poster", raw}});
        QCOMPARE(card.thumb.value_or(QString()), kept);
        QCOMPARE(card.poster.value_or(QString()), kept);
    }

    void cardReadsOddValuesLeniently() {
        // One record mixes several wrong types. The year "2023 " loses its blank and reads 2023,
        // 12.9 is cut to 12 rather than rounded to 13, the text "1" counts as true and 0 as false,
        // and a list where a text belongs reads as empty.
        const FreeHdCard card = FreeHdCard::fromJson(object("{"
            "'slug': ' a b ', 'name': 7, 'year': '2023 ', 'totalEpisodes': 12.9, 'done': '1', 'hasApp4k': 0,"
            "'country': 'Trung-quoc', 'episodeCurrent': ['x']}"));
        QCOMPARE(card.slug, u" a b "_s);  // texts stay as sent
        QCOMPARE(card.name, u"7"_s);
        QCOMPARE(card.year, std::optional<qint64>(2023));
        QCOMPARE(card.totalEpisodes, std::optional<qint64>(12));
        QVERIFY(card.done);
        QVERIFY(!card.hasApp4k);
        QVERIFY(!card.country);  // another letter case is no country
        QCOMPARE(card.episodeCurrent, QString());
        QCOMPARE(FreeHdCard::fromJson(QJsonObject{{"country", "nhat-ban"}}).country, std::optional(FreeHdCountry::japan));
        // A value that is no object still gives a card, with its fields at their defaults. Callers
        // that need a usable card must check the slug themselves.
        QCOMPARE(FreeHdCard::fromJson(u"not an object"_s).slug, QString());
    }

    void sourcesOfAnExactKindAndHttps() {
        // Six entries go in and two come out, in their order. Dropped are the upper-case kind, the
        // plain-http address, the bare text and the kind given as a list. A missing server does
        // not drop an entry: the embed source stays with an empty server name.
        const QList<FreeHdSource> sources = FreeHdSource::listFrom(json("{'v': ["
            "{'server': 'S1', 'kind': 'm3u8', 'url': ' https://a.vn/1.m3u8 '},"
            "{'server': 'S1', 'kind': 'M3U8', 'url': 'https://a.vn/2.m3u8'},"
            "{'server': 'S1', 'kind': 'm3u8', 'url': 'http://a.vn/3.m3u8'},"
            "{'kind': 'embed', 'url': 'https://b.vn/e/1'},"
            "'not an object',"
            "{'server': 'S2', 'kind': ['m3u8'], 'url': 'https://a.vn/4.m3u8'}]}"));
        QCOMPARE(sources, QList<FreeHdSource>({{u"S1"_s, FreeHdSourceKind::m3u8, u"https://a.vn/1.m3u8"_s},
                                               {QString(), FreeHdSourceKind::embed, u"https://b.vn/e/1"_s}}));
    }

    void episodesTakeAnyTextAsKey() {
        // Keys are turned into text, so 12 becomes "12" and true becomes "true". An empty or
        // missing name falls back to that key. Without a key an entry is dropped, even when it has
        // a name.
        const QList<FreeHdEpisode> episodes = FreeHdEpisode::listFrom(json("{'v': ["
            "{'key': 12, 'name': ''}, {'name': 'no key'}, {'key': '', 'name': 'empty key'},"
            "{'key': 'tap-2', 'name': 'Tập 2'}, {'key': true}]}"));
        QCOMPARE(episodes, QList<FreeHdEpisode>({{u"12"_s, u"12"_s}, {u"tap-2"_s, u"Tập 2"_s}, {u"true"_s, u"true"_s}}));
    }

    void playAndDetailLinks() {
        // Empty link texts mean there is no neighbour, so prev is unset, while the number 3
        // becomes the key "3". An alias of blanks counts as no alias and removes the whole
        // main-catalogue link.
        const FreeHdPlay play = FreeHdPlay::fromJson(object("{"
            "'tap': {'key': '', 'name': ''}, 'prev': '', 'next': 3, 'app4k': {'alias': '   '}}"));
        QCOMPARE(play.episode, (FreeHdEpisode{QString(), QString()}));  // kept even without a key
        QVERIFY(!play.prev);
        QCOMPARE(play.next, std::optional<QString>(u"3"_s));
        QVERIFY(!play.app4k);
        QVERIFY(!FreeHdApp4k::fromJson(u"alias"_s));
        QCOMPARE(FreeHdApp4k::fromJson(QJsonObject{{"alias", " phim-a "}}), std::optional(FreeHdApp4k{u"phim-a"_s}));

        // The card is read from the same object as the detail, so the slug sits beside the genres
        // and not in a nested record. Genres must be real, non-empty texts: the 3 is dropped here,
        // although a server name of 1 is turned into "1".
        const FreeHdDetail detail = FreeHdDetail::fromJson(object("{"
            "'slug': 's', 'genres': ['A', '', 3], 'servers': [{'name': 1, 'episodes': [{'key': '1'}]}, 'x'],"
            "'episodesError': true}"));
        QCOMPARE(detail.card.slug, u"s"_s);
        QCOMPARE(detail.genres, QStringList({u"A"_s}));
        QCOMPARE(detail.servers.size(), 1);
        QCOMPARE(detail.servers.first().name, u"1"_s);
        QCOMPARE(detail.servers.first().episodes, QList<FreeHdEpisode>({{u"1"_s, u"1"_s}}));
        QVERIFY(detail.episodes.isEmpty());
        QVERIFY(detail.episodesError);
    }

    void queryTrimsAndLeavesOutABlankText_data() {
        QTest::addColumn<QString>("q");
        QTest::addColumn<QStringList>("sent");
        // A blank search must not send "q=" at all, so the first row expects two items and the
        // second three, with q in front.
        QTest::newRow("blanks") << u"   "_s << QStringList({"page=2", "limit=24"});
        QTest::newRow("spaced word") << u"  rồng "_s << QStringList({"q=rồng", "page=2", "limit=24"});
    }
    void queryTrimsAndLeavesOutABlankText() {
        QFETCH(QString, q);
        QFETCH(QStringList, sent);
        QStringList items;
        // The page size comes first in this call and the page second: toQuery(24, 2) yields page=2
        // and limit=24. Swapping the two numbers would still compile.
        for (const auto& [name, value] : FreeHdQuery{q, false}.toQuery(24, 2)) items.append(name + u"="_s + value);
        QCOMPARE(items, sent);
    }
};

// The readers work on values in memory alone, so no application object or event loop is set up.
QTEST_APPLESS_MAIN(TestFreeHdRecords)
#include "tst_free_hd_records.moc"
