#pragma once

// What a metered warning shows: the texts by network and layout, and the estimated data of the episode, of
// the rest of it when resuming, and of one minute. Built once per warning. TvMeteredText rewrites it for a TV
// that shares a phone's connection.

#include "core/layout/app_layout.h"
#include "core/netquality/network_info.h"

#include <QtCore/QString>

#include <optional>

namespace tavirelo::netquality {

// Bytes of the episode from its known size (when ≥ 1) or bit rate × duration; of the part still to watch
// when remainingSec is given; 0 when unknown.
qint64 estimateEpisodeBytes(std::optional<double> bitrateAvgKbps, std::optional<qint64> durationSec,
                            std::optional<qint64> sizeBytes, std::optional<double> remainingSec = std::nullopt);
qint64 bytesPerMinute(qint64 durationSec, qint64 bytes);
// "Cả tập", or "Còn lại 14 phút" (at least 1) when resuming.
QString remainingLabel(bool resuming, std::optional<double> remainingSec);
// "Xem bản nhẹ hơn (600 MB)"; the only-the-original note without a size.
QString lighterVariantLine(qint64 bytes);
// How many such episodes a 5 GB daily plan holds, to the half: "Gói 4G 5 GB/ngày chỉ đủ khoảng 3 tập.".
QString dailyQuotaHint(qint64 episodeBytes);

struct MeteredWarningInput {
    std::optional<double> bitrateAvgKbps;
    std::optional<qint64> durationSec;
    std::optional<QString> episodeLabel;
    QString heaviestLabel = QStringLiteral("4K");
    std::optional<qint64> lighterBytes;
    std::optional<double> resumeSec;
    std::optional<qint64> sizeBytes;
};

struct MeteredWarningModel {
    QString headline;
    QString subhead;
    QString meta;  // "Tập 5 · 24 phút", may be empty
    qint64 episodeBytes = 0;
    qint64 remainingBytes = 0;  // 0 when not resuming
    qint64 perMinuteBytes = 0;
    QString note;
    QString watchLabel;
    QString laterLabel;
    std::optional<QString> lighterLabel;
    std::optional<QString> resumeLabel;
    QString portionLabel;

    static MeteredWarningModel build(const MeteredWarningInput& input, const NetworkInfo& info, layout::AppLayout layout);
    // "Chưa rõ" below 1 byte.
    static QString sizeText(qint64 bytes);
};

struct TvMeteredText {
    QString title;
    QString subtitle;
    QString scopeLabel;  // what `bytes` covers
    qint64 bytes = 0;    // what watching will use
    QString body;
    std::optional<QString> lighterLabel;

    static TvMeteredText from(const MeteredWarningModel& model, const NetworkInfo& info, const QString& heaviestLabel);
};

}  // namespace tavirelo::netquality
