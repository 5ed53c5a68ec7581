// The genre browser's plain rules: reading the page address, the options offered, the count line, the
// country of a card, and the page's filters as addresses and controls change them.

#include "features/genres/genre_page_state.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::genres;
using namespace Qt::StringLiterals;

namespace {

// An option whose value is null comes out as an empty string here, so an "all" entry would still
// take its place in the list; order is kept, and the comparisons below depend on it.
QStringList values(const QList<GenreOption>& options) {
    QStringList list;
    for (const GenreOption& option : options) list.append(option.value.toString());
    return list;
}

}  // namespace

class TestGenreRules : public QObject {
    Q_OBJECT

private slots:
    // One row per address pair. An empty expected text means the filter must come back unset, not
    // set to an empty string.
    void addressValues_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");  // "" for none
        QTest::newRow("status 2 with blanks") << u"trang-thai"_s << u" 2 "_s << u"2"_s;
        QTest::newRow("status 0") << u"trang-thai"_s << u"0"_s << u"0"_s;
        // A number that parses is not enough: 1 is refused because it is not among the offered
        // statuses, while 0 in the row above is a real choice and must not be taken for "none".
        QTest::newRow("status 1 is not offered") << u"trang-thai"_s << u"1"_s << u""_s;
        QTest::newRow("status not a number") << u"trang-thai"_s << u"hai"_s << u""_s;
        QTest::newRow("sort") << u"sap-xep"_s << u" views"_s << u"views"_s;
        // Blanks are trimmed but case is not folded, so " views" is read and "VIEWS" is dropped.
        QTest::newRow("sort in capitals") << u"sap-xep"_s << u"VIEWS"_s << u""_s;
        QTest::newRow("country jp") << u"nguon"_s << u"jp"_s << u"jp"_s;
        QTest::newRow("country kr") << u"nguon"_s << u"kr"_s << u""_s;
        QTest::newRow("genre trimmed") << u"the-loai"_s << u"  tien-hiep "_s << u"tien-hiep"_s;
        QTest::newRow("genre of blanks") << u"the-loai"_s << u"   "_s << u""_s;
    }
    void addressValues() {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        // The second pair uses a key the page does not know; it travels with every row, so reading
        // has to pass over it without disturbing the filter under test.
        const GenreFilters filters = parseGenreFilters({{key, value}, {u"khac"_s, u"x"_s}});
        std::optional<QString> read;
        // The status is a number, so it is turned into text to share the expected column. The test
        // is for presence, not for a non-zero value, otherwise status 0 would be lost.
        if (key == u"trang-thai" && filters.status) read = QString::number(*filters.status);
        if (key == u"sap-xep") read = filters.sort;
        if (key == u"nguon") read = filters.country;
        if (key == u"the-loai") read = filters.category;
        QCOMPARE(read.value_or(QString()), expected);
        // The line above cannot tell an unset filter from an empty one, as both give "". This one
        // can: a genre of three blanks must be unset.
        QCOMPARE(read.has_value(), !expected.isEmpty());
        QCOMPARE(parseGenreFilters({}), GenreFilters());
    }

    void optionsAndPath() {
        QCOMPARE(genresAiringPath(), u"/the-loai?trang-thai=0&sap-xep=latest"_s);
        QCOMPARE(values(genreSortOptionsFor(false)), QStringList({"latest", "views", "score"}));
        // Support still unknown offers the full list, as support confirmed does; only a definite
        // false removes "likes" and "year".
        QCOMPARE(values(genreSortOptionsFor(std::nullopt)), QStringList({"latest", "views", "likes", "year", "score"}));
        QCOMPARE(genreSortOptionsFor(true), genreSortOptions());
        QCOMPARE(genreCountryOptions().first().label, u"Tất cả"_s);
        // "Tất cả" carries a null value, meaning no filter. The status options need that
        // distinction too, since their second entry has the genuine value 0.
        QVERIFY(genreCountryOptions().first().value.isNull());
        QCOMPARE(genreStatusOptions().at(1).value, QVariant(0));
    }

    void countText_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<QString>("expected");
        // The expected texts group thousands with dots, so a count formatted by an English locale,
        // as 1,234, would fail. A null label leaves the genre out.
        QTest::newRow("no genre") << QString() << qint64(1234) << false << u"1.234 phim"_s;
        QTest::newRow("compact") << u"Tiên Hiệp"_s << qint64(52) << true << u"52 phim · Tiên Hiệp"_s;
        QTest::newRow("full") << u"Tiên Hiệp"_s << qint64(1234567) << false << u"1.234.567 phim thuộc thể loại Tiên Hiệp"_s;
    }
    void countText() {
        QFETCH(QString, label);
        QFETCH(qint64, count);
        QFETCH(bool, compact);
        QFETCH(QString, expected);
        QCOMPARE(genreCountText(label, count, compact), expected);
    }

    void countryOfACard_data() {
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("expected");
        QTest::newRow("China") << u"Trung Quốc"_s << u"cn"_s;
        QTest::newRow("Japan") << u"Nhật Bản"_s << u"jp"_s;
        QTest::newRow("Japan in capitals") << u"NHẬT BẢN"_s << u"jp"_s;
        // Form D splits letters such as "ậ" into a base letter and separate marks, so the text
        // differs unit by unit from the row for Japan. Both spellings must still give "jp".
        QTest::newRow("Japan with combining marks") << u"Nhật Bản"_s.normalized(QString::NormalizationForm_D) << u"jp"_s;
        QTest::newRow("Korea") << u"Hàn Quốc"_s << u""_s;
        QTest::newRow("none") << QString() << u""_s;
    }
    void countryOfACard() {
        QFETCH(QString, country);
        QFETCH(QString, expected);
        MovieCard card;
        card.country = country;
        QCOMPARE(genreCountryOf(card).value_or(QString()), expected);
    }

    // The address sets the filters; the same address again leaves the user's choices; an address without a
    // genre keeps the chosen one and takes everything else from the address.
    void pageFiltersFollowTheAddress() {
        GenrePageState page;
        // The spy counts over the whole test, so a new step that changes the page also changes the
        // total checked at the end.
        QSignalSpy changes(&page, &GenrePageState::changed);
        page.applyAddress({{u"trang-thai"_s, u"0"_s}, {u"sap-xep"_s, u"latest"_s}});
        QCOMPARE(page.status(), QVariant(0));
        QCOMPARE(page.sort(), u"latest"_s);
        QVERIFY(page.genre().isNull());

        page.setGenre(u"tien-hiep"_s);
        page.setSort(u"views"_s);
        // The same two pairs in another order count as the address already applied, so nothing is
        // reset and no change is signalled.
        page.applyAddress({{u"sap-xep"_s, u"latest"_s}, {u"trang-thai"_s, u"0"_s}});
        QCOMPARE(page.sort(), u"views"_s);  // the same address: the user's sort stays

        // A different address replaces the user's choices: the status it omits becomes null and
        // the sort returns from "views" to "latest". Only the genre outlives it.
        page.applyAddress({{u"nguon"_s, u"cn"_s}});
        QCOMPARE(page.genre(), QVariant(u"tien-hiep"_s));
        QCOMPARE(page.country(), QVariant(u"cn"_s));
        QVERIFY(page.status().isNull());
        QCOMPARE(page.sort(), u"latest"_s);

        page.applyAddress({{u"the-loai"_s, u"vo-hiep"_s}, {u"sap-xep"_s, u"nope"_s}});
        QCOMPARE(page.genre(), QVariant(u"vo-hiep"_s));
        QVERIFY(page.country().isNull());
        // Three addresses that differ from the one before, plus setGenre and setSort, make five.
        // The repeated address adds none, and an address that alters several filters at once
        // signals once.
        QCOMPARE(changes.count(), 5);
    }

    void listQueryWithoutTheServicesFilters() {
        GenrePageState page;
        page.applyAddress({{u"the-loai"_s, u"x"_s}, {u"nguon"_s, u"jp"_s}, {u"trang-thai"_s, u"2"_s}, {u"sap-xep"_s, u"likes"_s}});
        const GenreQuery asked{.category = u"x"_s, .country = u"jp"_s, .sort = u"likes"_s, .status = 2};
        // Before support is known the query carries every filter as chosen, the same as when
        // support is confirmed below.
        QCOMPARE(page.listQuery(), asked);
        page.setFiltersSupported(QVariant(true));
        QCOMPARE(page.listQuery(), asked);
        page.setFiltersSupported(QVariant(false));
        // Without support the country is left out and "likes" becomes "latest", while genre and
        // status are still asked for. The extra parentheses keep the macro from splitting its
        // arguments at the commas inside the braces.
        QCOMPARE(page.listQuery(), (GenreQuery{.category = u"x"_s, .sort = u"latest"_s, .status = 2}));
        page.setSort(u"score"_s);
        // "score" is among the sorts offered without support, so it passes through unchanged.
        QCOMPARE(page.listQuery().sort, u"score"_s);
        QCOMPARE(page.country(), QVariant(u"jp"_s));  // kept for when the service filters again
    }
};

// The guiless main creates a QCoreApplication, so these rules run without a display; a test that
// needs a window cannot be added under it.
QTEST_GUILESS_MAIN(TestGenreRules)
#include "tst_genre_rules.moc"
