// The search page's plain rules: which texts are worth a search, the recent-search list's reading and
// changes, the filters on this side, the count, meta and badge texts, and the pager's numbers.

#include "features/search/recent_searches.h"
#include "features/search/search_logic.h"
#include "features/search/search_page_state.h"
#include "features/search/search_stories.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::search;
using namespace Qt::StringLiterals;

namespace {

// The country doubles as the alias, so a filtered list can be compared by alias and a failure
// names the country that got through.
MovieCard card(const QString& country, std::optional<qint64> status = std::nullopt) {
    MovieCard result;
    result.alias = country;
    result.country = country;
    result.statusCode = status;
    return result;
}

// Entries run from "tìm 1" to "tìm <count>". In a recent-search list the front is the newest, so
// "tìm 1" is the newest and the highest number is the first to drop out.
QStringList numbered(int count) {
    QStringList list;
    for (int i = 1; i <= count; ++i) list.append(u"tìm %1"_s.arg(i));
    return list;
}

}  // namespace

// Qt Test calls each slot ending in _data first, then runs the slot of the same name once per row;
// QFETCH finds a column by its name and exact type, so both must match the addColumn line.
class TestSearchRules : public QObject {
    Q_OBJECT

private slots:
    void searchable_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("searchable");
        QTest::newRow("one letter") << u"a"_s << false;
        QTest::newRow("one letter in blanks") << u" a "_s << false;
        QTest::newRow("empty") << u""_s << false;
        QTest::newRow("two letters") << u"ab"_s << true;
        QTest::newRow("two letters in blanks") << u"  ab "_s << true;
        // Length is counted in code points, not QString units: "😀a" has three UTF-16 units but two
        // characters. The next row is the counterpart, two units for one character, which size()
        // alone would let through.
        QTest::newRow("an emoji and a letter") << u"😀a"_s << true;
        QTest::newRow("one emoji") << u"😀"_s << false;
    }
    void searchable() {
        QFETCH(QString, text);
        QFETCH(bool, searchable);
        QCOMPARE(isSearchable(text), searchable);
    }

    void decodeRecent_data() {
        QTest::addColumn<QVariant>("stored");  // invalid for none
        QTest::addColumn<QStringList>("list");
        QTest::newRow("none") << QVariant() << QStringList();
        QTest::newRow("empty text") << QVariant(u""_s) << QStringList();
        // Reading skips what is not a text (3), blank texts and repeats, and keeps the order of
        // the rest.
        QTest::newRow("odd elements") << QVariant(u"[\"a\", 3, \"  \", \"a\", \"b\"]"_s) << QStringList({"a", "b"});
        // Reading neither trims nor folds case, so these two stay separate entries; adding is
        // where texts are normalised.
        QTest::newRow("kept as stored, case apart") << QVariant(u"[\" Na \", \"na\"]"_s) << QStringList({" Na ", "na"});
        QTest::newRow("an object") << QVariant(u"{\"a\": \"b\"}"_s) << QStringList();
        QTest::newRow("not JSON") << QVariant(u"naruto"_s) << QStringList();
        const QString twelve = QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(numbered(12))).toJson());
        // The first ten are kept, so "tìm 11" and "tìm 12" fall away.
        QTest::newRow("twelve") << QVariant(twelve) << numbered(10);
    }
    void decodeRecent() {
        QFETCH(QVariant, stored);
        QFETCH(QStringList, list);
        // An invalid QVariant becomes nullopt, while the "empty text" row arrives as a present but
        // empty string. The search:: prefix is needed because this slot's own name hides the free
        // function.
        QCOMPARE(search::decodeRecent(stored.isValid() ? std::optional(stored.toString()) : std::nullopt), list);
    }

    void addingAndRemoving() {
        // The new text is trimmed, then replaces an entry that differs only in case, so the latest
        // spelling wins and moves to the front.
        QCOMPARE(addRecentSearch({"naruto", "bleach"}, u" Naruto "_s), QStringList({"Naruto", "bleach"}));
        QCOMPARE(addRecentSearch({"Ma"}, u"Má"_s), QStringList({"Má", "Ma"}));  // marks are not folded
        // A text too short to search leaves the list as it was.
        QCOMPARE(addRecentSearch({"ab"}, u"x"_s), QStringList({"ab"}));
        const QStringList eleventh = addRecentSearch(numbered(10), u"mới"_s);
        QCOMPARE(eleventh.size(), 10);
        QCOMPARE(eleventh.first(), u"mới"_s);
        QVERIFY(!eleventh.contains(u"tìm 10"_s));
        // Removing compares exactly, unlike adding: "Bleach" does not take out "bleach".
        QCOMPARE(removeRecentSearch({"bleach"}, u"Bleach"_s), QStringList({"bleach"}));
        QCOMPARE(removeRecentSearch({"bleach", "na"}, u"bleach"_s), QStringList({"na"}));
    }

    void filtersOnThisSide() {
        const QList<MovieCard> cards{card(u"Trung Quốc"_s, 0), card(u"Nhật Bản"_s, 2), card(u"Hàn Quốc"_s, 0),
                                     card(u"trung quốc (đại lục)"_s, 1)};
        const auto aliases = [](const QList<MovieCard>& kept) {
            QStringList list;
            for (const MovieCard& c : kept) list.append(c.alias);
            return list;
        };
        QCOMPARE(applySearchFilter(cards, SearchFilter::all).size(), 4);
        // The country is matched without regard to case and may carry more text, as in "trung quốc
        // (đại lục)".
        QCOMPARE(aliases(applySearchFilter(cards, SearchFilter::chinese)),
                 QStringList({"Trung Quốc", "trung quốc (đại lục)"}));
        QCOMPARE(aliases(applySearchFilter(cards, SearchFilter::japanese)), QStringList({"Nhật Bản"}));
        // Only status 0 counts as airing; 1 and 2 are left out.
        QCOMPARE(aliases(applySearchFilter(cards, SearchFilter::airing)), QStringList({"Trung Quốc", "Hàn Quốc"}));

        const PagedState<MovieCard> state{cards.mid(0, 2), 1, 20, 45, false, false, nullptr};
        // The state holds two cards beside a total of 45. With a filter and the flag false, the
        // held cards are counted as they are: 2, although only one of them is Chinese. With the
        // flag true, or with no filter, the total is used.
        QCOMPARE(searchResultCount(state, SearchFilter::chinese, false), qint64(2));
        QCOMPARE(searchResultCount(state, SearchFilter::chinese, true), qint64(45));
        QCOMPARE(searchResultCount(state, SearchFilter::all, false), qint64(45));
        QCOMPARE(searchCountText(45, u"  an "_s), u"45 kết quả cho \"an\""_s);
    }

    void cardTexts() {
        QCOMPARE(searchLangBadge(card(u"Trung Quốc"_s)), std::optional(u"Trung"_s));
        QCOMPARE(searchLangBadge(card(u"Nhật Bản"_s)), std::optional(u"Nhật"_s));
        // A country without a short form is shown whole but trimmed; a blank one gives no badge.
        QCOMPARE(searchLangBadge(card(u" Hàn Quốc "_s)), std::optional(u"Hàn Quốc"_s));
        QCOMPARE(searchLangBadge(card(u"  "_s)), std::nullopt);

        MovieCard airing = card(u"Trung Quốc"_s, 0);
        // A bare number gets the "Tập" prefix, whereas the caption below already has it and must
        // not get it twice.
        airing.episodeText = u"12"_s;
        QCOMPARE(searchMeta(airing), u"Tập 12 · Đang ra"_s);
        airing.episodeText = u"Tập 140"_s;  // the service's own caption
        QCOMPARE(searchMeta(airing), u"Tập 140 · Đang ra"_s);
        MovieCard film = card(u"Nhật Bản"_s, 2);
        film.totalEpisodes = u"1"_s;
        QCOMPARE(searchMeta(film), u"Phim lẻ · Hoàn thành"_s);
        // An unknown status and a total that is no number each add nothing, and no separator is
        // left behind.
        MovieCard unknown = card(u""_s, 9);
        unknown.totalEpisodes = u"?"_s;
        QCOMPARE(searchMeta(unknown), QString());

        Story story;
        QCOMPARE(searchStoryMeta(story), QString());
        story.author = u" Tác giả A "_s;
        story.chapterCount = 120;
        // The audio count matters only as being above zero; its number is not shown.
        story.audioChapterCount = 3;
        QCOMPARE(searchStoryMeta(story), u"Tác giả A · 120 chương · có audio"_s);
        SearchRules rules;
        QCOMPARE(rules.storyHeading(3), u"Truyện (3)"_s);
        // From 6 on, the plus marks the number as a lower bound.
        QCOMPARE(rules.storyHeading(6), u"Truyện (6+)"_s);
    }

    void pageItems_data() {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("total");
        QTest::addColumn<QList<int>>("items");
        // A 0 stands for a gap between page numbers; the first and last pages and the current
        // page's neighbours are listed.
        QTest::newRow("1, 20") << 1 << 20 << QList<int>{1, 2, 0, 20};
        // The neighbours are 3 and 5, and page 2 is listed too, since a gap there would hide just
        // one page.
        QTest::newRow("4, 20") << 4 << 20 << QList<int>{1, 2, 3, 4, 5, 0, 20};
        QTest::newRow("10, 20") << 10 << 20 << QList<int>{1, 0, 9, 10, 11, 0, 20};
        QTest::newRow("20, 20") << 20 << 20 << QList<int>{1, 0, 19, 20};
        QTest::newRow("3, 8") << 3 << 8 << QList<int>{1, 2, 3, 4, 0, 8};
        // Seven pages are listed in full, even though 2 and 3 lie outside the neighbours 4 to 6.
        QTest::newRow("5, 7") << 5 << 7 << QList<int>{1, 2, 3, 4, 5, 6, 7};
        // No pages give an empty list, even with the current page at 1.
        QTest::newRow("1, 0") << 1 << 0 << QList<int>{};
    }
    void pageItems() {
        QFETCH(int, current);
        QFETCH(int, total);
        QFETCH(QList<int>, items);
        QCOMPARE(search::pageItems(current, total), items);
    }
};

// These rules need no window, so the test runs on a QCoreApplication without a display.
QTEST_GUILESS_MAIN(TestSearchRules)
#include "tst_search_rules.moc"
