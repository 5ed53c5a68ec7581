// The notifications list's rules on a long list: mergeIncoming of a batch of 20 into 5,000 items,
// sortNotifications of the 5,000, and the merge of a batch already listed (which must copy nothing),
// beside std::stable_sort of the same items by date alone in the same run. Times are microseconds a call.

#include "../support/median_time.h"
#include "features/notifications/notifications_logic.h"

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <cstdio>

using namespace tavirelo;
using namespace tavirelo::notifications;

namespace {

constexpr int kListed = 5000;
constexpr int kBatch = 20;
constexpr int kRuns = 51;
constexpr int kCallsARun = 20;

const QDateTime kNow(QDate(2026, 12, 15), QTime(9, 0), Qt::UTC);

// A mix of every type, one an hour back in time, one in fifty without a date.
AppNotification notification(int n, int minutesAgo) {
    AppNotification item;
    item.id = QStringLiteral("6651f0a0%1").arg(n, 16, 16, QLatin1Char('0'));
    item.type = NotificationType(n % (int(NotificationType::unknown) + 1));
    item.message = notificationTypeDefaultMessage(item.type);
    item.read = n % 3 != 0;
    if (n % 50 != 7) item.createdAt = kNow.addSecs(-60LL * minutesAgo);
    item.movie = MovieRef{QString::number(n), QStringLiteral("phim-%1").arg(n % 300), QStringLiteral("Phim %1").arg(n % 300), {}};
    return item;
}

bool laterFirst(const AppNotification& a, const AppNotification& b) { return a.createdAt > b.createdAt; }

double microsecondsACall(const std::function<void()>& call) {
    return bench::medianMs(kRuns, [&] {
               for (int i = 0; i < kCallsARun; ++i) call();
           })
           * 1000.0 / kCallsARun;
}

volatile qsizetype sink = 0;  // keeps the work from being optimised away

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QList<AppNotification> shuffled;
    for (int n = 0; n < kListed; ++n) shuffled.append(notification(n, (n * 7919) % (kListed * 60)));
    const QList<AppNotification> listed = sortNotifications(shuffled);
    QList<AppNotification> batch;
    for (int n = 0; n < kBatch; ++n) batch.append(notification(kListed + n, n));
    const QList<AppNotification> known = listed.mid(100, kBatch);

    const double reference = microsecondsACall([&] {
        QList<AppNotification> copy = shuffled;
        std::stable_sort(copy.begin(), copy.end(), laterFirst);
        sink = sink + copy.size();
    });
    const double sorting = microsecondsACall([&] { sink = sink + sortNotifications(shuffled).size(); });
    const double merging = microsecondsACall([&] { sink = sink + mergeIncoming(listed, batch).size(); });
    const double noOp = microsecondsACall([&] { sink = sink + mergeIncoming(listed, known).size(); });
    const bool shared = mergeIncoming(listed, known).isSharedWith(listed);

    std::printf("Notifications list of %d items, median of %d runs of %d calls\n", kListed, kRuns, kCallsARun);
    std::printf("  std::stable_sort by date (copy and sort)   %9.1f us\n", reference);
    std::printf("  sortNotifications of %d                  %9.1f us\n", kListed, sorting);
    std::printf("  mergeIncoming of %d new into %d         %9.1f us\n", kBatch, kListed, merging);
    std::printf("  mergeIncoming of %d listed (no-op)       %9.1f us  %s\n", kBatch, noOp,
                shared ? "gives the same list, nothing copied" : "COPIED THE LIST");
    return shared ? 0 : 1;
}
