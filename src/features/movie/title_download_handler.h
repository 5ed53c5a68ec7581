#pragma once

// The app's download handler: the account's gate first (signed out to sign-in, no VIP to the VIP invite),
// then the road of the context's layout. Desktop: one episode opens the external-player sheet; several are
// saved as plain MKV files one after another once the viewer has agreed to their count, size and the free
// space, with a panel that shows the run and stops it (plain_batch.h). Phone: a lone HLS-only episode opens
// the sheet, anything else goes through the confirm sheet into the offline engine. TV: the TV confirm dialog
// for the first episode.

#include "features/downloads/tv/tv_confirm_download.h"
#include "features/movie/movie_download_handler.h"
#include "toolkit/router/router.h"

#include <QtCore/QPointer>
#include <QtQuick/QQuickItem>

namespace tavirelo::movie {

// The external-player sheet of one episode over the context's window, headed "<title> · tập 3" and saving
// as "<title> - Tập 3", until it closes.
QCoro::Task<> showExternalPlayerSheet(QPointer<QQuickItem> context, MovieDetail detail, Episode episode);

using downloads::tv::TvDownloadOutcome;

// What the title does after the TV confirm dialog: a message, a page to open (both empty: nothing).
struct TvDownloadStep {
    QString toast;
    QString push;
};
TvDownloadStep tvDownloadStep(TvDownloadOutcome outcome, const MovieDetail& detail, const Episode& episode);

// "Đang tải 3 tập về dạng .mkv, lần lượt từng tập".
QString plainBatchMessage(qsizetype count);

class TitleDownloadHandler final : public MovieDownloadHandler {
public:
    // Sign-in, the VIP page and the TV dialog's pages are pushed on `router`.
    explicit TitleDownloadHandler(router::Router* router) : router_(router) {}

    QCoro::Task<> onDownloadEpisodes(QQuickItem* context, MovieDetail detail, QList<Episode> episodes) override;

private:
    QPointer<router::Router> router_;
};

}  // namespace tavirelo::movie
