// Episode numbers and captions of title cards, and the session rows of title pages.

#include "data/catalog/episode_display.h"
#include "data/catalog/episode_sessions.h"

#include <QtTest/QtTest>

using namespace tavirelo;

namespace {

// Sets just the three fields that episode texts are worked out from and leaves the rest of the
// card at its defaults. A missing count is not the same as a count of 0: with the total "24", no
// count reads as episode 24, while 0 reads as no current episode.
MovieCard cardWith(const QString& totalEpisodes, std::optional<qint64> episodeCount = std::nullopt,
                   const QString& episodeText = {}) {
    MovieCard card;
    card.totalEpisodes = totalEpisodes;
    card.episodeCount = episodeCount;
    card.episodeText = episodeText;
    return card;
}

using Numbered = std::pair<int, QString>;  // position and session, as title pages pass episodes
using Entries = QList<SessionListEntry<Numbered>>;

// Positions start at 1, so the rows name an episode by its place in the input even after grouping
// has moved it.
Entries entriesOf(const QStringList& sessions) {
    QList<Numbered> items;
    for (int i = 0; i < sessions.size(); ++i) items.append({i + 1, sessions.at(i)});
    return sessionListEntries<Numbered>(items, [](const Numbered& item) { return item.second; });
}

// Rows written as "#Header" or the episode's position.
QStringList rowsOf(const Entries& entries) {
    QStringList rows;
    for (const auto& entry : entries) {
        // The item is dereferenced only when there is no header, so this relies on every entry
        // without a header carrying an item.
        rows.append(entry.header ? QLatin1Char('#') + *entry.header : QString::number(entry.item->first));
    }
    return rows;
}

}  // namespace

// addColumn and QFETCH pass values through Qt's meta-type system, which has to know this type. The
// macro belongs at global scope, outside the unnamed namespace and ahead of the first use.
Q_DECLARE_METATYPE(std::optional<qint64>)

class TestEpisodeDisplay : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this slot before progress() and runs that test once per row. Expected values
    // are written as current|total, with "-" for no current episode and "?" for an unknown total.
    void progress_data() {
        QTest::addColumn<QString>("totalEpisodes");
        QTest::addColumn<std::optional<qint64>>("episodeCount");
        QTest::addColumn<QString>("expected");
        const std::optional<qint64> none;
        QTest::newRow("12/24") << QStringLiteral("12/24") << none << QStringLiteral("12|24");
        QTest::newRow("Tập 12 / 24 tập") << QStringLiteral("Tập 12 / 24 tập") << none << QStringLiteral("12|24");
        QTest::newRow("12/") << QStringLiteral("12/") << none << QStringLiteral("12|?");
        QTest::newRow("/24") << QStringLiteral("/24") << none << QStringLiteral("-|24");
        // A zero before the slash counts as no current episode, the same result as leaving it out.
        QTest::newRow("0/24") << QStringLiteral("0/24") << none << QStringLiteral("-|24");
        // The total stays text, so "024" is not turned into 24.
        QTest::newRow("leading zeros kept") << QStringLiteral("3/024") << none << QStringLiteral("3|024");
        // Once the text has a slash, the number before it decides: 5 wins over the count of 9.
        QTest::newRow("slash ignores the count") << QStringLiteral("5/12") << std::optional<qint64>(9)
                                                 << QStringLiteral("5|12");
        // Without a slash the text gives the total and the count gives the current episode.
        QTest::newRow("24 with count 10") << QStringLiteral("24") << std::optional<qint64>(10) << QStringLiteral("10|24");
        // With no count either, the one number serves as both current and total, and the blanks
        // around it are dropped.
        QTest::newRow("24 alone") << QStringLiteral(" 24 ") << none << QStringLiteral("24|24");
        // A count of 0 is known, so there is no falling back to 24 as the current episode.
        QTest::newRow("24 with count 0") << QStringLiteral("24") << std::optional<qint64>(0) << QStringLiteral("-|24");
        QTest::newRow("??") << QStringLiteral("??") << none << QStringLiteral("-|?");
        QTest::newRow("empty") << QString() << none << QStringLiteral("-|?");
        // A number inside other text is taken as the current episode only; the total stays
        // unknown.
        QTest::newRow("Tập 7 is not a total") << QStringLiteral("Tập 7") << none << QStringLiteral("7|?");
        // Twenty digits do not fit in 64 bits. The result is the one for an unknown text, not a
        // wrapped number.
        QTest::newRow("too many digits") << QStringLiteral("99999999999999999999") << none << QStringLiteral("-|?");
    }
    void progress() {
        QFETCH(QString, totalEpisodes);
        QFETCH(std::optional<qint64>, episodeCount);
        QFETCH(QString, expected);
        const EpisodeProgress progress = episodeProgress(cardWith(totalEpisodes, episodeCount));
        const QString current = progress.current ? QString::number(*progress.current) : QStringLiteral("-");
        QCOMPARE(current + QLatin1Char('|') + progress.total, expected);
    }

    void progressText() {
        QCOMPARE(episodeProgress(cardWith(QStringLiteral("12/24"))).toString(),
                 QStringLiteral("EpisodeProgress(current: 12, total: 24)"));
        // A missing current episode is written as null, while an unknown total still shows its
        // "?".
        QCOMPARE(episodeProgress(cardWith(QString())).toString(), QStringLiteral("EpisodeProgress(current: null, total: ?)"));
        QCOMPARE(episodeProgress(cardWith(QStringLiteral("5/9"))), (EpisodeProgress{5, QStringLiteral("9")}));
    }

    void singleFilmAndBadge() {
        const MovieCard film = cardWith(QStringLiteral("1"));
        QVERIFY(isSingleFilm(film));
        QVERIFY(!episodeBadgeText(film));
        // A total of 1 alone is not enough for a single film: with two episodes out the card gets
        // a badge, even though 2 is above the total.
        const MovieCard twoOut = cardWith(QStringLiteral("1"), 2);
        QVERIFY(!isSingleFilm(twoOut));
        QCOMPARE(episodeBadgeText(twoOut), std::optional<QString>(QStringLiteral("Tập 2 / 1")));
        QCOMPARE(episodeBadgeText(cardWith(QStringLiteral("12/24"))), std::optional<QString>(QStringLiteral("Tập 12 / 24")));
        // The badge needs a current episode; a known total of 24 does not produce one.
        QVERIFY(!episodeBadgeText(cardWith(QStringLiteral("/24"))));
    }

    void displayText_data() {
        QTest::addColumn<QString>("totalEpisodes");
        QTest::addColumn<std::optional<qint64>>("episodeCount");
        QTest::addColumn<QString>("episodeText");
        QTest::addColumn<QString>("expected");  // "-": none
        const std::optional<qint64> none;
        // A caption from the server wins over the numbers and is trimmed.
        QTest::newRow("server caption") << QStringLiteral("12/24") << none << QStringLiteral(" Full HD ") << QStringLiteral("Full HD");
        // Text with a slash is shown as written apart from the outer blanks, so it keeps "12/24",
        // while texts put together from the count and total read "10 / 24".
        QTest::newRow("12/24 as written") << QStringLiteral(" 12/24 ") << none << QString() << QStringLiteral("12/24");
        QTest::newRow("count of total") << QStringLiteral("24") << std::optional<qint64>(10) << QString() << QStringLiteral("10 / 24");
        // A count of 0 shows the full total here, although episodeProgress() reports no current
        // episode for the same values. The two functions must not be swapped for each other.
        QTest::newRow("24 finished") << QStringLiteral("24") << std::optional<qint64>(0) << QString() << QStringLiteral("24 / 24");
        QTest::newRow("24 alone") << QStringLiteral("24") << none << QString() << QStringLiteral("24 / 24");
        // A caption made of blanks counts as missing, so no text is left to show.
        QTest::newRow("nothing known") << QString() << none << QStringLiteral("  ") << QStringLiteral("-");
        QTest::newRow("count, total unknown") << QStringLiteral("?") << std::optional<qint64>(3) << QString() << QStringLiteral("3 / ?");
    }
    void displayText() {
        QFETCH(QString, totalEpisodes);
        QFETCH(std::optional<qint64>, episodeCount);
        QFETCH(QString, episodeText);
        QFETCH(QString, expected);
        const std::optional<QString> text = episodeDisplayText(cardWith(totalEpisodes, episodeCount, episodeText));
        QCOMPARE(text.value_or(QStringLiteral("-")), expected);
    }

    void sessionRows_data() {
        QTest::addColumn<QStringList>("sessions");
        QTest::addColumn<QStringList>("rows");
        // Episode 3 has a blank session after a named group, so it needs the header "Tập khác";
        // without one it would seem to belong to "Phần 1".
        QTest::newRow("other episodes header")
            << QStringList{"Phần 1", "Phần 1", "  ", "Phần 2"}
            << QStringList{"#Phần 1", "1", "2", "#Tập khác", "3", "#Phần 2", "4"};
        // Unnamed episodes that come first need no header, as no earlier group could claim them.
        QTest::newRow("unnamed first has no header")
            << QStringList{"", "Phần 2", "Phần 2"} << QStringList{"1", "#Phần 2", "2", "3"};
        QTest::newRow("none named") << QStringList{"", " ", ""} << QStringList{"1", "2", "3"};
        // Names are trimmed before they are compared, so episodes 1 and 3 share a group. The group
        // stands where its first episode stood, which gives the row order 1, 3, 2.
        QTest::newRow("groups keep first appearance")
            << QStringList{"Phần 2", " Phần 1", "Phần 2 "} << QStringList{"#Phần 2", "1", "3", "#Phần 1", "2"};
        QTest::newRow("empty") << QStringList{} << QStringList{};
    }
    void sessionRows() {
        QFETCH(QStringList, sessions);
        QFETCH(QStringList, rows);
        QCOMPARE(rowsOf(entriesOf(sessions)), rows);
    }

    void groups() {
        const QStringList sessions{"Phần 1", "", "Phần 1"};
        // The item type is spelled out because it cannot be deduced from a braced list like the
        // one in the last check of this test.
        const auto groups = groupBySession<QString>(sessions, [](const QString& s) { return s; });
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups.at(0).label, QStringLiteral("Phần 1"));
        QCOMPARE(groups.at(0).items.size(), 2);
        QVERIFY(hasSessionLabels(groups));
        // Blank sessions still form a group, but one without a label, so a title page has no
        // session names to show.
        QVERIFY(!hasSessionLabels(groupBySession<QString>({"", " "}, [](const QString& s) { return s; })));
    }
};

// Runs the tests on a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestEpisodeDisplay)
#include "tst_episode_display.moc"
