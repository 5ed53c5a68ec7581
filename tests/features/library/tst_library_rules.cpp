// The library's plain rules: the favourites' orders, badge and watch line, the episode label inside a
// sentence, the history's day labels and groups, the texts of one history entry, and the TV layout's lines
// and subtitle.

#include "features/library/library_page_state.h"
#include "features/library/library_rules.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::library;
using namespace Qt::StringLiterals;

// Lets a data table hold this optional as a column. The rows wrap each value as
// std::optional<qint64>(...) because Qt Test matches a streamed value's type with its column's
// type, and QFETCH must name that same type.
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// The title doubles as the id. The count and the known flag are set apart from each other, so a
// test can build an item that carries a count without watch information, or watch information
// without a count.
FavoriteItem favorite(const QString& title, std::optional<qint64> newEpisodes = std::nullopt, bool watchInfo = false) {
    FavoriteItem item;
    item.movie.id = title;
    item.movie.title = title;
    item.newEpisodes = newEpisodes;
    item.newEpisodesKnown = watchInfo;
    return item;
}

// Reduces a list to its order. The titles stand for the items, so a list under test needs distinct
// ones; "an" and "An" count as distinct here.
QStringList titlesOf(const QList<FavoriteItem>& items) {
    QStringList titles;
    for (const FavoriteItem& item : items) titles.append(item.movie.title);
    return titles;
}

// Local time of the device: the labels follow its calendar.
QDateTime local(int year, int month, int day, int hour, int minute) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::LocalTime);
}

// The movie id doubles as the title. An invalid QDateTime makes an entry without a watch time.
HistoryItem entry(const QString& movieId, const QDateTime& watchedAt) {
    HistoryItem item;
    item.movie.id = movieId;
    item.movie.title = movieId;
    item.watchedAt = watchedAt;
    return item;
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot with the _data suffix first fills the rows
// for the slot of the same name. Several slots are named like the function they call, so those
// calls need the library:: qualifier: inside the class the bare name would find the slot.
class TestLibraryRules : public QObject {
    Q_OBJECT

private slots:
    void sortFavorites_data() {
        // The order travels as an int and is cast back to FavoriteSort in the test, which spares
        // declaring the enum to the meta-type system.
        QTest::addColumn<int>("sort");
        QTest::addColumn<QStringList>("expected");
        // Given order: "bạch" (no count), "Ánh" (3 new), "an" (0 new), "Zed" (1 new), "An" (absent).
        QTest::newRow("recent keeps the service's order") << int(FavoriteSort::recent)
                                                         << QStringList{"bạch", "Ánh", "an", "Zed", "An"};
        // Only a count above zero puts a title in the first group: "Ánh" (3) and "Zed" (1). An
        // absent count and a count of 0 rank alike, so "bạch", "an" and "An" follow in their given
        // order.
        QTest::newRow("new episodes first, both groups in order") << int(FavoriteSort::newEpisodes)
                                                                  << QStringList{"Ánh", "Zed", "bạch", "an", "An"};
        // Case is ignored: by raw code units "Zed" (Z is 90) would come before "an" (a is 97).
        // "an" and "An" thus tie and keep their given order. "Á" lies beyond the ASCII letters, so
        // "Ánh" comes after "Zed".
        QTest::newRow("titles by code unit, equal ones in order, diacritics last") << int(FavoriteSort::titleAz)
                                                                                 << QStringList{"an", "An", "bạch", "Zed", "Ánh"};
    }
    void sortFavorites() {
        QFETCH(int, sort);
        QFETCH(QStringList, expected);
        const QList<FavoriteItem> items{favorite(u"bạch"_s), favorite(u"Ánh"_s, 3), favorite(u"an"_s, 0),
                                        favorite(u"Zed"_s, 1), favorite(u"An"_s)};
        QCOMPARE(titlesOf(library::sortFavorites(items, FavoriteSort(sort))), expected);
        // Sorting works on a copy: the list passed in still has the service's order, which
        // "recent" relies on.
        QCOMPARE(titlesOf(items), QStringList({"bạch", "Ánh", "an", "Zed", "An"}));
    }

    // Without watch information the new-episode order is not offered, and a stored choice of it falls back.
    void sortOptionsFollowTheWatchInformation() {
        // "a" has a count of 2, yet neither item is marked as known. The flag decides whether
        // there is watch information, not the presence of a count.
        const QList<FavoriteItem> plain{favorite(u"a"_s, 2), favorite(u"b"_s)};
        QCOMPARE(favoriteSortOptions(plain), QList<FavoriteSort>({FavoriteSort::recent, FavoriteSort::titleAz}));
        QCOMPARE(effectiveFavoriteSort(FavoriteSort::newEpisodes, plain), FavoriteSort::recent);
        QCOMPARE(effectiveFavoriteSort(FavoriteSort::newEpisodes, {}), FavoriteSort::recent);
        QCOMPARE(effectiveFavoriteSort(std::nullopt, {}), FavoriteSort::recent);

        // One item with the flag is enough for the whole list, even though its own count is
        // absent.
        const QList<FavoriteItem> watched{favorite(u"a"_s), favorite(u"b"_s, std::nullopt, true)};
        QCOMPARE(favoriteSortOptions(watched),
                 QList<FavoriteSort>({FavoriteSort::newEpisodes, FavoriteSort::recent, FavoriteSort::titleAz}));
        // With no stored choice the default depends on the list: new episodes first here, recent
        // for a list without watch information. A stored choice that is on offer is kept.
        QCOMPARE(effectiveFavoriteSort(std::nullopt, watched), FavoriteSort::newEpisodes);
        QCOMPARE(effectiveFavoriteSort(FavoriteSort::titleAz, watched), FavoriteSort::titleAz);
    }

    void favoriteTexts_data() {
        QTest::addColumn<bool>("watchInfo");
        QTest::addColumn<std::optional<qint64>>("newEpisodes");
        QTest::addColumn<QVariant>("watching");  // null: none; else the episode title, "|done" for completed
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("meta");
        // Badge and watch line are independent: the count alone yields the badge, while the line
        // stays empty without watch information.
        QTest::newRow("no watch information") << false << std::optional<qint64>(4) << QVariant() << "4 tập mới" << "";
        QTest::newRow("not watched") << true << std::optional<qint64>() << QVariant() << "" << "Chưa xem";
        QTest::newRow("watching an episode") << true << std::optional<qint64>(0) << QVariant(u"Tập 5"_s) << "" << "Đang xem tập 5";
        // A title of blanks counts as no title, so the line falls back to the general wording.
        QTest::newRow("watching, no title") << true << std::optional<qint64>(0) << QVariant(u"  "_s) << "" << "Đang xem dở";
        QTest::newRow("finished, new episodes") << true << std::optional<qint64>(2) << QVariant(u"12|done"_s) << "2 tập mới"
                                                << "Đã xem tập 12";
        QTest::newRow("finished, new episodes, empty title") << true << std::optional<qint64>(2) << QVariant(u"|done"_s)
                                                             << "2 tập mới" << "Đã xem hết";
        // Finished with no new episodes known, so the line says everything was watched and does
        // not name the episode, although it has a title.
        QTest::newRow("finished, count absent") << true << std::optional<qint64>() << QVariant(u"OVA|done"_s) << ""
                                                << "Đã xem hết";
    }
    void favoriteTexts() {
        QFETCH(bool, watchInfo);
        QFETCH(std::optional<qint64>, newEpisodes);
        QFETCH(QVariant, watching);
        QFETCH(QString, badge);
        QFETCH(QString, meta);
        FavoriteItem item = favorite(u"Phim"_s, newEpisodes, watchInfo);
        // An invalid variant leaves the episode unset. One holding an empty string is still valid,
        // which keeps "not watched" apart from "watched, title missing".
        if (watching.isValid()) {
            const QString text = watching.toString();
            // "12|done" gives the title "12" and completed true, "|done" an empty title and true,
            // "Tập 5" the whole text and false.
            item.watchingEpisode = FavoriteWatching{text.section(u'|', 0, 0), text.endsWith(u"|done"_s)};
        }
        // An absent text compares as an empty string, so "" in a row means that nothing is shown.
        QCOMPARE(favoriteNewLabel(item).value_or(QString()), badge);
        QCOMPARE(favoriteMeta(item).value_or(QString()), meta);
    }

    void episodeLabel_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("label");
        QTest::newRow("word and number") << "Tập 12" << "tập 12";
        // Outer blanks are dropped, the word is recognised in either case, and the missing space
        // before the number is put in.
        QTest::newRow("upper case, no space") << " TẬP12 " << "tập 12";
        QTest::newRow("bare number") << "12" << "tập 12";
        QTest::newRow("word alone") << "Tập" << "tập";
        // A title that is neither the word nor a number passes through with its case unchanged.
        QTest::newRow("other") << "OVA" << "OVA";
        QTest::newRow("empty") << "" << "";
    }
    void episodeLabel() {
        QFETCH(QString, title);
        QFETCH(QString, label);
        QCOMPARE(library::episodeLabel(title), label);
    }

    void dayLabels_data() {
        QTest::addColumn<QDateTime>("watchedAt");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("label");
        const QDateTime justAfterMidnight = local(2026, 3, 7, 0, 1);
        // Two minutes apart, yet already yesterday: calendar days count, not spans of 24 hours.
        QTest::newRow("23:59 yesterday at 00:01") << local(2026, 3, 6, 23, 59) << justAfterMidnight << "HÔM QUA";
        QTest::newRow("00:00 today") << local(2026, 3, 7, 0, 0) << justAfterMidnight << "HÔM NAY";
        QTest::newRow("two days back") << local(2026, 3, 5, 12, 0) << justAfterMidnight << "05/03/2026";
        QTest::newRow("later today") << local(2026, 3, 7, 22, 0) << justAfterMidnight << "HÔM NAY";
        // Only the current day and the one before it have words; a day ahead of the clock is shown
        // as its date.
        QTest::newRow("a later day") << local(2026, 3, 8, 9, 0) << justAfterMidnight << "08/03/2026";
        QTest::newRow("no time") << QDateTime() << justAfterMidnight << "TRƯỚC ĐÂY";
    }
    void dayLabels() {
        QFETCH(QDateTime, watchedAt);
        QFETCH(QDateTime, now);
        QFETCH(QString, label);
        // Both times go in as UTC, so the function has to turn them back to local time before it
        // takes the day. East of Greenwich, 00:00 local still belongs to the previous UTC day, and
        // a label taken from UTC would be wrong.
        QCOMPARE(historyDayLabel(watchedAt.toUTC(), now.toUTC()), label);
    }

    // A group a run of equal labels: out of order, a label heads two groups; no time goes last as its own.
    void groupsFollowTheListOrder() {
        const QDateTime now = local(2026, 3, 7, 10, 0);
        // "d" is of 7 March but comes after "c" of 6 March, which splits today into two groups.
        const QList<HistoryItem> items{entry(u"a"_s, local(2026, 3, 7, 9, 0)), entry(u"b"_s, local(2026, 3, 7, 8, 0)),
                                       entry(u"c"_s, local(2026, 3, 6, 8, 0)), entry(u"d"_s, local(2026, 3, 7, 1, 0)),
                                       entry(u"e"_s, QDateTime())};
        const QList<HistoryGroup> groups = groupHistoryByDay(items, now);
        QStringList shape;
        for (const HistoryGroup& group : groups) shape.append(group.label + u':' + QString::number(group.items.size()));
        QCOMPARE(shape, QStringList({"HÔM NAY:2", "HÔM QUA:1", "HÔM NAY:1", "TRƯỚC ĐÂY:1"}));
        QVERIFY(groupHistoryByDay({}, now).isEmpty());
    }

    void historyMeta_data() {
        QTest::addColumn<qint64>("position");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<QString>("meta");
        QTest::addColumn<double>("progress");
        // The completed flag outranks the position: 10 of 1400 seconds still shows a full bar.
        QTest::newRow("completed") << qint64(10) << qint64(1400) << true << "Đã xem hết" << 1.0;
        // A duration of 0 means it is unknown: progress is 0 rather than a division by zero, and
        // no remaining time is claimed.
        QTest::newRow("no duration") << qint64(10) << qint64(0) << false << "Đang xem dở" << 0.0;
        QTest::newRow("59 s left") << qint64(1341) << qint64(1400) << false << "Còn dưới 1 phút" << 1341.0 / 1400;
        QTest::newRow("60 s left") << qint64(1340) << qint64(1400) << false << "Còn 1 phút" << 1340.0 / 1400;
        // 1400 - 1250 = 150 seconds, or 2.5 minutes, shown as 3. Under 60 seconds the "less than a
        // minute" text takes over.
        QTest::newRow("150 s left rounds up") << qint64(1250) << qint64(1400) << false << "Còn 3 phút" << 1250.0 / 1400;
        // The position exceeds the duration by 100 seconds. Progress is capped at 1, and the
        // negative remainder reads as less than a minute.
        QTest::newRow("past the end") << qint64(1500) << qint64(1400) << false << "Còn dưới 1 phút" << 1.0;
    }
    void historyMeta() {
        QFETCH(qint64, position);
        QFETCH(qint64, duration);
        QFETCH(bool, completed);
        QFETCH(QString, meta);
        QFETCH(double, progress);
        HistoryItem item;
        item.positionSec = position;
        item.durationSec = duration;
        item.completed = completed;
        QCOMPARE(library::historyMeta(item), meta);
        QCOMPARE(historyProgress(item), progress);
    }

    void historyDevice_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("thisDevice");
        QTest::addColumn<QString>("device");
        QTest::newRow("this desktop, whatever its name") << "desktop" << "PC phòng khách" << true << "Máy này";
        QTest::newRow("this phone") << "phone" << "" << true << "Điện thoại này";
        QTest::newRow("this TV") << "tv" << "" << true << "TV này";
        // A kind without a phrase of its own gets the general "this device" text.
        QTest::newRow("this device of another kind") << "watch" << "" << true << "Máy này";
        // The name already contains the label "TV", compared without case, so the label is not put
        // in front a second time.
        QTest::newRow("a name holding the kind") << "tv" << "Sony ANDROID TV phòng khách" << false << "Sony ANDROID TV phòng khách";
        QTest::newRow("kind and name") << "phone" << "Galaxy S23" << false << "Điện thoại · Galaxy S23";
        QTest::newRow("kind alone") << "desktop" << "  " << false << "Máy tính";
        // An unknown kind adds nothing; its raw value is not shown to the viewer.
        QTest::newRow("name alone") << "console" << "Máy chơi game" << false << "Máy chơi game";
        QTest::newRow("nothing known") << "" << "" << false << "";
    }
    void historyDevice() {
        QFETCH(QString, type);
        QFETCH(QString, name);
        QFETCH(bool, thisDevice);
        QFETCH(QString, device);
        HistoryItem item;
        // An empty type in a row leaves the field unset, while the name is always assigned, even
        // when empty.
        if (!type.isEmpty()) item.deviceType = type;
        item.deviceName = name;
        item.isThisDevice = thisDevice;
        QCOMPARE(library::historyDevice(item).value_or(QString()), device);
    }

    void historyTitle_data() {
        QTest::addColumn<QString>("episode");
        QTest::addColumn<QString>("title");
        // The number is trimmed and gets the word with a capital, as it starts its own part of the
        // title; episodeLabel() gives the lower-case form.
        QTest::newRow("bare number") << " 88 " << "Tiên Nghịch · Tập 88";
        QTest::newRow("named episode") << "Tập 88: Trở về" << "Tiên Nghịch · Tập 88: Trở về";
        QTest::newRow("none") << "" << "Tiên Nghịch";
    }
    void historyTitle() {
        QFETCH(QString, episode);
        QFETCH(QString, title);
        HistoryItem item;
        item.movie.title = u"Tiên Nghịch"_s;
        item.episode.title = episode;
        QCOMPARE(library::historyTitle(item), title);
    }

    // The TV lines: each day's label, then its entries two by two; a day's odd last entry stands alone.
    void tvHistoryLinesPairEachDay() {
        const auto label = [](const QString& text) { return QVariant(QVariantMap{{u"kind"_s, u"label"_s}, {u"label"_s, text}}); };
        // Returns the bare map, not a QVariant, so that pair() can take it as its first half; the
        // lists below convert it on their own.
        const auto entry = [](const QString& id) { return QVariantMap{{u"kind"_s, u"entry"_s}, {u"episodeId"_s, id}}; };
        const auto pair = [](const QVariantMap& first, const QVariant& second) {
            return QVariant(QVariantMap{{u"kind"_s, u"pair"_s}, {u"first"_s, first}, {u"second"_s, second}});
        };
        // A variant holding nullptr, which QML reads as null. The "second" key is thus present in
        // each pair, even when the line has one entry.
        const QVariant none = QVariant::fromValue(nullptr);
        const QVariantList lines = library::tvHistoryLines(
            {label(u"HÔM NAY"_s), entry(u"1"_s), entry(u"2"_s), entry(u"3"_s), label(u"HÔM QUA"_s), entry(u"4"_s)});
        // Entry 3 stays alone although entry 4 follows: a label ends the line, so a pair never
        // spans two days.
        QCOMPARE(lines, QVariantList({label(u"HÔM NAY"_s), pair(entry(u"1"_s), entry(u"2"_s)), pair(entry(u"3"_s), none),
                                      label(u"HÔM QUA"_s), pair(entry(u"4"_s), none)}));
    }

    void tvFavoritesSubtitleNamesTheOrder() {
        // The flag tells whether titles with new episodes come first; the count is passed in and
        // does not affect the wording of the order.
        QCOMPARE(library::tvFavoritesSubtitle(3, true), u"3 phim · phim có tập mới xếp trước"_s);
        QCOMPARE(library::tvFavoritesSubtitle(12, false), u"12 phim · mới thêm trước"_s);
    }
};

// The rules need no window, so a core application is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestLibraryRules)
#include "tst_library_rules.moc"
