/*
 * Turns a measured speed into a green, orange or red verdict with advice in Vietnamese, and keeps
 * a short history as one JSON array in the app database. The verdict compares the average and the
 * slowest second, both converted to kbps, with the first rate in the list; other rates serve only
 * to suggest a variant that would play smoothly. The history store rewrites the whole array on
 * each add, and writing and reading share the same short names for network kinds.
 */
#include "features/netquality/speed_verdict.h"

#include "core/db/app_database.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

namespace tavirelo::netquality {

namespace {

constexpr double kHeadroom = 1.5;  // a variant plays smoothly at 1.5 × its bitrate

QString kindAdvice(NetKind kind) {
    switch (kind) {
        case NetKind::ethernet: return QStringLiteral("Kiểm tra dây mạng và bộ chia mạng.");
        case NetKind::cellular: return QStringLiteral("Chuyển sang Wi-Fi khi có thể để xem mượt hơn.");
        // Wi-Fi, other and no network share the general Wi-Fi advice below the switch.
        case NetKind::wifi:
        case NetKind::other:
        case NetKind::none: break;
    }
    return QStringLiteral("Chuyển sang Wi-Fi 5 GHz hoặc đến gần bộ phát để xem mượt hơn.");
}

QString redDetail(double avgKbps, double referenceKbps, const QStringList& smooth) {
    const double need = kHeadroom * referenceKbps;
    // With a reference of 26,000 kbps the need is 39,000. An average of 20,000 gives 0.51 and the
    // "half" wording; 25,000 gives 0.64 and the milder one.
    const double ratio = need > 0 ? avgKbps / need : 0;
    QString text = ratio <= 0.6 ? QStringLiteral("Mạng chỉ bằng nửa mức phim cần,") : QStringLiteral("Mạng thấp hơn mức phim cần,");
    text += QStringLiteral(" phim sẽ dừng để tải liên tục. ");
    // Both branches end in the first letter of the word that the return line completes, "T"
    // opening a sentence or "t" continuing one, so the three strings must be changed together.
    text += smooth.isEmpty() ? QStringLiteral("T") : QStringLiteral("Có thể xem bản ") + smooth.first() + QStringLiteral(" cho mượt, hoặc t");
    return text + QStringLiteral("ải tập về khi có Wi-Fi, hoặc tạm dừng vài phút cho phim đệm trước.");
}

// Reverses the prefix removal in add(): a stored "wifi" is matched against "NetKind.wifi". An
// unknown or absent name becomes other, so the entry itself is kept.
NetKind kindNamed(const QString& name) {
    for (NetKind kind : {NetKind::wifi, NetKind::ethernet, NetKind::cellular, NetKind::other, NetKind::none}) {
        if (toString(kind) == QStringLiteral("NetKind.") + name) return kind;
    }
    return NetKind::other;
}

}  // namespace

QList<VariantRate> speedTestRates() { return {{QStringLiteral("4K"), 26000}}; }

std::optional<SpeedVerdict> speedVerdict(const SpeedTestResult& result, const QList<VariantRate>& rates, NetKind kind) {
    if (rates.isEmpty()) return std::nullopt;
    const VariantRate& reference = rates.first();
    const double avg = result.avgMbps * 1000;
    const double low = result.minSecondMbps() * 1000;
    QStringList smooth;
    // Keeps the order of the rates, and redDetail() suggests the first match.
    for (const VariantRate& rate : rates) {
        if (rate.kbps * kHeadroom <= avg) smooth.append(rate.variant);
    }
    // For 26,000 kbps, green needs an average of 39,000 and no second below 26,000. An average of
    // 45,000 with one second at 20,000 is orange for the dip, 30,000 is orange for the thin
    // margin, and 25,000 is red.
    if (avg >= kHeadroom * reference.kbps && low >= reference.kbps) {
        return SpeedVerdict{NetLevel::green, QStringLiteral("Xem ") + reference.variant + QStringLiteral(" mượt"),
                            QStringLiteral("Mạng đủ cho mọi tập ") + reference.variant +
                                QStringLiteral(". Biểu tượng trong trình phát sẽ xanh.")};
    }
    if (avg >= reference.kbps) {
        const QString lead = avg < kHeadroom * reference.kbps
                                 ? QStringLiteral("Vừa đủ, nhưng chưa chừa chỗ cho cảnh động. ")
                                 : QStringLiteral("Tốc độ có lúc tụt thấp hơn mức phim cần. ");
        return SpeedVerdict{NetLevel::orange, QStringLiteral("Có thể giật ở cảnh động"), lead + kindAdvice(kind)};
    }
    return SpeedVerdict{NetLevel::red, QStringLiteral("Không đủ, nên tải về rồi xem"),
                        redDetail(avg, reference.kbps, smooth)};
}

QCoro::Task<QList<SpeedHistoryEntry>> SpeedHistoryStore::read() {
    QList<SpeedHistoryEntry> entries;
    std::optional<QString> stored;
    try {
        stored = co_await database_->getValue(kKey);
    } catch (const std::exception&) {
        co_return entries;
    }
    if (!stored) co_return entries;
    // Text that does not parse gives a null document whose array is empty, so the loop adds
    // nothing.
    const QJsonDocument document = QJsonDocument::fromJson(stored->toUtf8());
    for (const QJsonValue& value : document.array()) {
        const QJsonObject object = value.toObject();
        const QDateTime at = QDateTime::fromString(object.value(QStringLiteral("at")).toVariant().toString(), Qt::ISODateWithMs);
        const QJsonValue mbps = object.value(QStringLiteral("mbps"));
        // The time and the speed are both required; an element lacking either is skipped while the
        // rest are still read.
        if (!value.isObject() || !at.isValid() || !mbps.isDouble()) continue;
        entries.append({at.toLocalTime(), mbps.toDouble(), kindNamed(object.value(QStringLiteral("net")).toString())});
    }
    co_return entries;
}

QCoro::Task<QList<SpeedHistoryEntry>> SpeedHistoryStore::add(SpeedHistoryEntry entry) {
    QList<SpeedHistoryEntry> entries = co_await read();
    entries.prepend(entry);
    // The new entry is in front, so cutting the tail drops the oldest: five kept plus one new is
    // trimmed back to five.
    if (entries.size() > kCapacity) entries.resize(kCapacity);
    QJsonArray array;
    for (const SpeedHistoryEntry& kept : entries) {
        // Times are stored in UTC and turned back to local time by read(), so a change of time
        // zone does not shift the moment recorded.
        array.append(QJsonObject{{QStringLiteral("at"), kept.at.toUTC().toString(Qt::ISODateWithMs)},
                                 {QStringLiteral("mbps"), kept.mbps},
                                 {QStringLiteral("net"), toString(kept.net).mid(QStringLiteral("NetKind.").size())}});
    }
    co_await database_->setValue(kKey, QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)));
    co_return entries;
}

}  // namespace tavirelo::netquality
