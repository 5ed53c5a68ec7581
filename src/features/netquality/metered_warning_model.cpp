/*
 * Works out how much data an episode would use and words the warning around it.
 * MeteredWarningModel::build fills a model from the episode's figures, the network and the layout;
 * TvMeteredText::from then rewords that model for the TV, so it depends on which optional labels
 * build has set. An episode estimate of 0 bytes means unknown, and the texts then leave the amount
 * out.
 */
#include "features/netquality/metered_warning_model.h"

#include "core/netquality/byte_text.h"
#include "data/format/formatting.h"

#include <algorithm>
#include <cmath>

namespace tavirelo::netquality {
namespace {

constexpr qint64 kDailyPlanBytes = 5'000'000'000;
// Shared by build, which joins meta with it, and TvMeteredText::from, which cuts meta at it.
const QString kSeparator = QStringLiteral(" · ");

// A whole number as is, else one decimal after a comma.
QString halfText(double value) {
    if (value == std::floor(value)) return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString beforeFirstSeparator(const QString& text) { return text.section(kSeparator, 0, 0); }

}  // namespace

qint64 estimateEpisodeBytes(std::optional<double> bitrateAvgKbps, std::optional<qint64> durationSec,
                            std::optional<qint64> sizeBytes, std::optional<double> remainingSec) {
    const qint64 duration = durationSec.value_or(0);
    double bytes = 0;
    // A known file size beats the bitrate. Otherwise kilobits become bytes: 8000 kbps over 1500 s
    // is 8000 * 1000 / 8 * 1500 = 1.5 billion.
    if (sizeBytes && *sizeBytes >= 1) bytes = static_cast<double>(*sizeBytes);
    else if (bitrateAvgKbps && *bitrateAvgKbps > 0 && duration > 0) bytes = std::round(*bitrateAvgKbps * 1000 / 8 * duration);
    else return 0;
    // Scales by the share still to watch: 600 of 1500 s leaves 0.4, or 600 million of those bytes.
    // Without a duration the share is unknown and the whole size is returned.
    if (remainingSec && duration >= 1) return std::llround(bytes * std::clamp(*remainingSec / duration, 0.0, 1.0));
    return std::llround(bytes);
}

qint64 bytesPerMinute(qint64 durationSec, qint64 bytes) {
    // The cast comes first so that the product with 60 is taken in double and cannot overflow
    // qint64.
    return durationSec > 0 ? std::llround(static_cast<double>(bytes) * 60 / durationSec) : 0;
}

QString remainingLabel(bool resuming, std::optional<double> remainingSec) {
    if (!resuming) return QStringLiteral("Cả tập");
    // Never says 0 minutes: 20 s rounds to 0 and is raised to 1, while 90 s gives 2.
    const qint64 minutes = std::max<qint64>(1, std::llround(remainingSec.value_or(0) / 60));
    return QStringLiteral("Còn lại %1 phút").arg(minutes);
}

QString lighterVariantLine(qint64 bytes) {
    if (bytes > 0) return QStringLiteral("Xem bản nhẹ hơn (") + formatBytesVi(bytes) + QLatin1Char(')');
    return QStringLiteral("Chỉ có bản 4K gốc, không có bản nhẹ hơn.");
}

QString dailyQuotaHint(qint64 episodeBytes) {
    if (episodeBytes < 1) return {};
    // Counts in half episodes and rounds down: 2 GB each gives 5 halves, "2,5"; 1.5 GB gives 6.67,
    // cut to 6 halves, "3".
    const double halves = std::floor(static_cast<double>(kDailyPlanBytes) / static_cast<double>(episodeBytes) * 2);
    return QStringLiteral("Gói 4G ") + halfText(kDailyPlanBytes / 1e9) + QStringLiteral(" GB/ngày chỉ đủ khoảng ") +
           halfText(halves / 2) + QStringLiteral(" tập.");
}

QString MeteredWarningModel::sizeText(qint64 bytes) {
    return bytes < 1 ? QStringLiteral("Chưa rõ") : formatBytesVi(bytes);
}

MeteredWarningModel MeteredWarningModel::build(const MeteredWarningInput& input, const NetworkInfo& info,
                                               layout::AppLayout layout) {
    const bool wide = layout != layout::AppLayout::phone;
    const bool cellular = info.kind == NetKind::cellular;
    const qint64 duration = input.durationSec.value_or(0);
    MeteredWarningModel model;
    model.episodeBytes = estimateEpisodeBytes(input.bitrateAvgKbps, input.durationSec, input.sizeBytes);
    // A position within the first second, at or past the end, or without a known duration counts
    // as starting over. At 900 of 1500 s the remaining part is 600 s.
    const bool resuming = input.resumeSec && *input.resumeSec > 1 && duration > 0 && *input.resumeSec < duration;
    const std::optional<double> remainingSec =
        resuming ? std::optional<double>(static_cast<double>(duration) - *input.resumeSec) : std::nullopt;
    model.remainingBytes =
        resuming ? estimateEpisodeBytes(input.bitrateAvgKbps, input.durationSec, input.sizeBytes, remainingSec) : 0;
    model.perMinuteBytes = bytesPerMinute(duration, model.episodeBytes);

    if (cellular) model.headline = QStringLiteral("Bạn đang dùng mạng di động");
    else if (wide) model.headline = QStringLiteral("Máy đang dùng kết nối có đo lưu lượng");
    else model.headline = QStringLiteral("Mạng đang dùng tính phí dữ liệu");
    // The Windows wording is left for a wide layout on a network that is not cellular.
    if (cellular || !wide)
        model.subhead = QStringLiteral("Xem bản ") + input.heaviestLabel + QStringLiteral(" tốn nhiều dữ liệu") +
                        (cellular ? QStringLiteral(" di động") : QString());
    else
        model.subhead = QStringLiteral("Windows đặt mạng này là \"Kết nối có đo lưu lượng\"");

    // A size below 1 counts as no lighter variant: the note then says so and lighterLabel stays
    // unset.
    const bool hasLighter = input.lighterBytes && *input.lighterBytes >= 1;
    QStringList notes;
    if (!hasLighter) notes << QStringLiteral("Chỉ có bản ") + input.heaviestLabel + QStringLiteral(" gốc, không có bản nhẹ hơn.");
    if (wide) notes << QStringLiteral("Khi xem, góc trình phát hiện số dữ liệu đã dùng.");
    if (!wide && cellular && model.episodeBytes > 0) notes << dailyQuotaHint(model.episodeBytes);
    notes.removeAll(QString());
    model.note = notes.join(QLatin1Char(' '));

    QStringList meta;
    if (input.episodeLabel && !input.episodeLabel->isEmpty()) meta << *input.episodeLabel;
    // Divides by 60.0, not 60, to round rather than cut: 1490 s shows 25 minutes, not 24.
    if (duration >= 1) meta << QStringLiteral("%1 phút").arg(std::llround(duration / 60.0));
    model.meta = meta.join(kSeparator);

    model.watchLabel = !wide && cellular ? QStringLiteral("Vẫn xem bằng dữ liệu di động") : QStringLiteral("Vẫn xem");
    model.laterLabel = wide ? QStringLiteral("Tải về khi đổi mạng") : QStringLiteral("Tải về khi có Wi-Fi");
    if (hasLighter) model.lighterLabel = lighterVariantLine(*input.lighterBytes);
    // Set exactly when resuming, which TvMeteredText::from relies on to tell a resumed episode.
    if (resuming) model.resumeLabel = QStringLiteral("Xem tiếp từ ") + formatClock(*input.resumeSec);
    model.portionLabel = remainingLabel(resuming, remainingSec);
    return model;
}

TvMeteredText TvMeteredText::from(const MeteredWarningModel& model, const NetworkInfo& info, const QString& heaviestLabel) {
    const bool wifi = info.kind == NetKind::wifi;
    const bool phoneData = wifi || info.kind == NetKind::cellular;
    TvMeteredText text;
    if (wifi) text.title = QStringLiteral("TV đang dùng điểm phát từ điện thoại");  // a metered Wi-Fi: a hotspot
    else if (info.kind == NetKind::cellular) text.title = QStringLiteral("TV đang dùng dữ liệu di động");
    else text.title = QStringLiteral("TV đang dùng mạng tính phí");
    text.subtitle = wifi ? QStringLiteral("Wi-Fi đang dùng là mạng tính phí theo dung lượng")
                         : QStringLiteral("Mạng đang dùng tính phí theo dung lượng");
    // With no estimate for the rest, the text falls back to the whole episode.
    const bool partial = model.resumeLabel && model.remainingBytes > 0;
    if (partial) {
        QStringList parts;
        const QString episode = beforeFirstSeparator(model.meta);
        // When meta holds only the length, its first part is "25 phút"; it is dropped, as the full
        // length would sit beside the remaining minutes. "Tập 3 · 25 phút" with 10 minutes left
        // becomes "Tập 3 · còn lại 10 phút".
        if (!episode.isEmpty() && !episode.endsWith(QStringLiteral("phút"))) parts << episode;
        parts << model.portionLabel.toLower();
        text.scopeLabel = parts.join(kSeparator);
    } else {
        text.scopeLabel = model.meta.isEmpty() ? QStringLiteral("Cả tập") : model.meta;
    }
    text.bytes = partial ? model.remainingBytes : model.episodeBytes;
    const QString whose = phoneData ? QStringLiteral("dữ liệu di động của điện thoại") : QStringLiteral("dữ liệu của gói mạng");
    const QString prefix =
        model.lighterLabel ? QString() : QStringLiteral("Phim chỉ có bản ") + heaviestLabel + QStringLiteral(" gốc. ");
    // Without an estimate the sentence gives no amount and only says that this variant uses much
    // data.
    if (text.bytes > 0)
        text.body = prefix + (partial ? QStringLiteral("Xem tiếp phần còn lại sẽ trừ khoảng ") : QStringLiteral("Xem cả tập sẽ trừ khoảng ")) +
                    MeteredWarningModel::sizeText(text.bytes) + QLatin1Char(' ') + whose + QLatin1Char('.');
    else
        text.body = prefix + QStringLiteral("Xem phim bản ") + heaviestLabel + QStringLiteral(" tốn nhiều dữ liệu.");
    text.lighterLabel = model.lighterLabel;
    return text;
}

}  // namespace tavirelo::netquality
