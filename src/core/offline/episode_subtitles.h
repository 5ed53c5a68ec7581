#pragma once

// The ASS subtitles beside a downloaded episode: one complete subtitle ("sub") and a split pair of dialogue
// ("thoai") and info ("thong-tin") files, all or nothing. A subtitle that cannot be fetched never fails the
// episode: it is simply absent. Files are named after the episode file's stem: tap-01.sub.ass,
// tap-01.thoai.ass, tap-01.thong-tin.ass.

#include "core/network/cancel_token.h"
#include "core/offline/download_http_client.h"
#include "core/offline/offline_api.h"
#include "core/offline/offline_item.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace tavirelo::offline {

struct FetchedSubtitle {
    QString name;    // the file name in the record's folder
    QString sha256;  // of the file's bytes, lower-case hexadecimal
};

struct FetchedSubtitles {
    std::optional<FetchedSubtitle> sub;
    std::optional<FetchedSubtitle> dialog;  // with info: both or neither
    std::optional<FetchedSubtitle> info;

    bool any() const { return sub || dialog; }
    // The record fields of what was fetched; a kind not fetched keeps its fields.
    void applyTo(OfflineItemChanges& changes) const;
};

inline const QString kSubtitleKind = QStringLiteral("sub");
inline const QString kDialogKind = QStringLiteral("thoai");
inline const QString kInfoKind = QStringLiteral("thong-tin");
inline const QString kRefreshSuffix = QStringLiteral(".moi");
constexpr qint64 kSubtitleByteLimit = 20 * 1024 * 1024;

// "<stem>.<kind>.ass".
QString subtitleFileName(const QString& episodeStem, const QString& kind);

// One subtitle into `folder` under its name followed by `suffix`; none, with no file left, when the answer
// is not 200, the body passes 20 MiB, the request is cancelled or the file cannot be written.
QCoro::Task<std::optional<FetchedSubtitle>> fetchSubtitle(const DownloadHttpClient& http, network::CancelToken cancel,
                                                          QUrl url, QString folder, QString episodeStem, QString kind,
                                                          QString suffix);

// The subtitles an address names: "sub" when it has subtitleUrl; the pair when it has both pair addresses,
// the info file only after the dialogue file, and the dialogue file dropped (and deleted) when the info file
// fails.
QCoro::Task<FetchedSubtitles> fetchSubtitles(const DownloadHttpClient& http, network::CancelToken cancel,
                                             DownloadUrlInfo address, QString folder, QString episodeStem, QString suffix);

// Whether a completed record's subtitles differ from the service's current checksums (each may be unknown):
// stale when the complete subtitle's checksum is given and differs; otherwise (not given, or the same) stale
// when the pair's checksums are both given and either differs.
bool subtitleIsStale(const OfflineItem& item, const std::optional<QString>& sub, const std::optional<QString>& dialog,
                     const std::optional<QString>& info);

}  // namespace tavirelo::offline
