#pragma once

// How a download starts on the TV: the preconditions, every storage location planned, the location picked in
// the confirm dialog (or the no-space dialog when the saved location has no room), then the episode queued
// and its location saved as the default. The title page turns the outcome into a message or a page.
//
//     switch (co_await showTvConfirmDownload(dialogs, scope, episode, detail, source, variant)) { ... }

#include "data/catalog/episode.h"
#include "data/catalog/movie_detail.h"
#include "features/downloads/tv/tv_no_space.h"

namespace tavirelo::downloads::tv {

enum class TvDownloadOutcome {
    queued,             // added to the download queue
    watchOnline,        // the user chose to watch online instead
    cancelled,          // a dialog was closed, or the page went away
    needsSignIn,        // nobody is signed in
    needsVip,           // the account has no VIP
    unavailable,        // downloads are switched off, or the source is an HLS stream
    alreadyDownloaded,  // the account's record of this episode and source exists and has not failed
};

// Fails with the failure of reading the locations or the records, or of queueing.
QCoro::Task<TvDownloadOutcome> showTvConfirmDownload(TvDownloadsDialogs& view, ProviderScope& scope, Episode episode,
                                                     MovieDetail title, EpisodeSource source, QString variant);

// The episode's title, else its alias; "Tập 12" for a bare number, "Tập" for neither.
QString tvEpisodeLabel(const Episode& episode);
// "Tên phim · 24 phút · 4K HDR · Chọn nơi lưu:", the empty parts left out.
QString tvConfirmSubtitle(qsizetype planCount, const QString& title, const QString& variant, double durationSec);

}  // namespace tavirelo::downloads::tv
