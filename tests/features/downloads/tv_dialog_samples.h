// The TV download dialogs' models as a title page and a paused download give them: three locations planned
// for a 3 GiB episode (room on the TV, too little on a USB stick, a card whose free space cannot be read),
// and the no-space dialog with every kind of choice.
#pragma once

#include "features/downloads/tv/tv_confirm_download.h"

namespace tavirelo::test {

using downloads::kGiB;

inline QList<offline::StorageLocation> sampleLocations() {
    using offline::StorageKind;
    return {offline::StorageLocation{QStringLiteral("internal"), StorageKind::internal, QStringLiteral("Bộ nhớ trong"),
                                     QStringLiteral("/tv/offline"), 20 * kGiB},
            offline::StorageLocation{QStringLiteral("sd:/usb"), StorageKind::sdCard, QStringLiteral("USB"),
                                     QStringLiteral("/usb/offline"), 3 * kGiB + kGiB / 2},
            offline::StorageLocation{QStringLiteral("sd:/the"), StorageKind::sdCard, QStringLiteral("Thẻ nhớ"),
                                     QStringLiteral("/the/offline"), std::nullopt}};
}

// `usbFree` makes the USB stick fit too.
inline downloads::tv::TvConfirmDownloadModel samplePicker(std::optional<qint64> usbFree = std::nullopt,
                                                          bool nothingFits = false) {
    QList<offline::StorageLocation> locations = sampleLocations();
    if (usbFree) locations[1].freeBytes = usbFree;
    if (nothingFits) {
        locations[0].freeBytes = kGiB;
        locations.removeLast();
    }
    const QList<downloads::tv::TvLocationPlan> plans = downloads::tv::planLocations(3 * kGiB, {}, locations);
    return {.episodeLabel = QStringLiteral("Tập 12"),
            .subtitle = downloads::tv::tvConfirmSubtitle(plans.size(), QStringLiteral("Đấu Phá Thương Khung"),
                                                         QStringLiteral("4K HDR"), 1440),
            .needBytes = 3 * kGiB,
            .plans = plans,
            .preferred = downloads::tv::preferredPlan(plans, QStringLiteral("/tv/offline"), std::nullopt)};
}

inline downloads::tv::TvNoSpaceModel sampleNoSpace(bool choices = true) {
    const downloads::tv::TvConfirmDownloadModel picker = samplePicker(40 * kGiB);
    downloads::tv::TvNoSpaceModel model{.episodeLabel = QStringLiteral("Tập 12"),
                                        .needBytes = 3 * kGiB,
                                        .plan = picker.plans.at(0)};
    model.plan.availableBytes = kGiB + kGiB / 5;
    if (!choices) return model;
    for (int day : {2, 5}) {
        offline::OfflineItem watched;
        watched.episodeId = QStringLiteral("e%1").arg(day);
        watched.status = offline::OfflineStatus::completed;
        watched.sizeBytes = kGiB + kGiB / 2;
        model.watched.append(watched);
    }
    model.alternatives = {picker.plans.at(1)};
    model.canWatchOnline = true;
    return model;
}

}  // namespace tavirelo::test
