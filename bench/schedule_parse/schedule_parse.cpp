// Reading a week of the schedule into its records (ScheduleWeek::fromJson), beside decoding the same bytes
// with QJsonDocument alone: a calendar of 7 days of 70 shows each, and the grouped schedule of the same
// titles.

#include "../support/median_time.h"
#include "../support/title_card.h"
#include "features/schedule/schedule_week.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <cstdio>

using namespace tavirelo;

namespace {

// The input is built once in memory, so neither building nor serialising it falls inside a timed
// lambda. Both lambdas start from the same bytes and decode them afresh, the second then passing
// the object on to the record reader. Both add a size to the shared sink, and the cost of the
// records is found by subtracting one median from the other.
constexpr int kRuns = 25;
constexpr int kShowsADay = 70;

// An airing title of the given weekday text.
QJsonObject card(int n) {
    QJsonObject title = bench::titleCard(n);
    title.insert("status", 0);
    // The remainder keeps the number within 2 to 7: n = 5 gives 7, n = 6 wraps to 2.
    title.insert("schedule", QStringLiteral("Thứ %1 hằng tuần").arg(n % 6 + 2));
    return title;
}

QByteArray week() {
    QJsonArray calendar;
    QJsonArray grouped;
    int n = 0;
    for (int day = 0; day < 7; ++day) {
        QJsonArray items;
        QJsonArray cards;
        for (int i = 0; i < kShowsADay; ++i) {
            // n runs on across the days, so the cards are numbered 1 to 490.
            QJsonObject show = card(++n);
            // Appended before the inserts below, so the grouped copy stays without the calendar's
            // own fields.
            cards.append(show);
            // Hours run from 08 to 22 and odd shows start at half past: i = 16 gives 09:00, i = 17
            // gives 10:30.
            show.insert("airTime", QStringLiteral("%1:%2").arg(8 + i % 15, 2, 10, QLatin1Char('0')).arg(i % 2 ? 30 : 0, 2, 10, QLatin1Char('0')));
            show.insert("aired", i % 3 == 0);
            show.insert("has4k", i % 5 == 0);
            show.insert("episode", QJsonObject{{"title", QStringLiteral("Tập %1").arg(n % 52 + 1)}});
            show.insert("following", i % 4 == 0);
            items.append(show);
        }
        calendar.append(QJsonObject{{"date", QStringLiteral("2026-03-%1").arg(9 + day, 2, 10, QLatin1Char('0'))},
                                    {"isToday", day == 2},
                                    {"items", items}});
        grouped.append(QJsonObject{{"schedule", QStringLiteral("Thứ %1 hằng tuần").arg(day + 2)}, {"items", cards}});
    }
    return QJsonDocument(QJsonObject{{"calendar", calendar}, {"week", QJsonObject{{"offset", 0}}}, {"days", grouped}})
        .toJson(QJsonDocument::Compact);
}

volatile qsizetype sink = 0;  // keeps the work from being optimised away

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QByteArray bytes = week();
    // A fixed time keeps runs independent of the clock; its date is that of day 2, the one marked
    // isToday.
    const QDateTime now(QDate(2026, 3, 11), QTime(5, 0), Qt::UTC);
    const double mb = bytes.size() / 1e6;
    const double decodeMs =
        bench::medianMs(kRuns, [&] { sink = sink + QJsonDocument::fromJson(bytes).object().size(); });
    const double recordsMs = bench::medianMs(kRuns, [&] {
        sink = sink + schedule::ScheduleWeek::fromJson(QJsonDocument::fromJson(bytes).object(), 0, now).days.size();
    });
    std::printf("Schedule week: 7 days x %d shows and the grouped schedule, %.2f MB, median of %d runs\n", kShowsADay,
                mb, kRuns);
    std::printf("  QJsonDocument::fromJson alone   %8.2f ms  %8.1f MB/s\n", decodeMs, mb / (decodeMs / 1e3));
    std::printf("  decode and read the week        %8.2f ms  %8.1f MB/s\n", recordsMs, mb / (recordsMs / 1e3));
    // A difference of two separately measured medians, so noise in either one shifts it.
    std::printf("  records alone (difference)      %8.2f ms\n", recordsMs - decodeMs);
    return 0;
}
