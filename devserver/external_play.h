// An episode handed to a player outside the app: POST /api/v1/play with {"episodeId", "external": true}
// answers {url, subtitleUrl, source {kind, sizeBytes, durationSec}, remuxUrl}; VIP (or superadmin) only,
// VIP_REQUIRED otherwise. The server's Matroska copy of an HLS episode lives at /remux/<episodeId>.mkv: with
// "?trangthai=1" (start or follow) or "?kiemtra=1" (look only) it answers its preparation status, without a
// query it serves the file with byte ranges.
//
// Admin: POST /__admin/external {"mode", "states", "fileSize", "foreignOrigin"}:
//   mode "mkv" (the default: the MKV file), "hls" (the HLS master with separate audio renditions and a remux
//   address), "hlsLocal" (the same without a remux address), "hlsMuxedTs" and "hlsMuxedHevc" (masters whose
//   variant carries its sound beside the picture, in MPEG-TS with a separate rendition too, and in fragmented
//   MP4 with HEVC; no remux address), "hlsForeignSegment" and "hlsTcpSegment" (a master at
//   /external/master-{foreign,tcp}.m3u8 whose variant's first segment is on "foreignOrigin", a server of the
//   test's own, or a raw tcp:// input), "noSource" (404 NO_SOURCE), "http" (a plain http
//   url), "hostile" (an https url with a file: subtitle and an http remux address), "fileUri" (a master
//   playlist whose variant is a file: URI);
//   states: the preparation answers in order, each {"state", "percent", "size", "message", "status" (200 or
//   409), "empty" (an empty body)}; each "trangthai" request takes the next, the last one repeats; "kiemtra"
//   reads the current one without moving on. At first a single {"state": "xong"} with the file's size.
// GET /__admin/external gives {"mode", "statusRequests"}.
#pragma once

#include "accounts.h"
#include "endpoints.h"
#include "media_files.h"
#include "router.h"
#include "title_refs.h"

#include <QtCore/QJsonArray>

namespace tavirelo::devserver {

class ExternalPlay {
public:
    ExternalPlay(const Endpoints& endpoints, const MediaFiles& media, QString mediaRoot);
    void registerRoutes(Router& api, Router& admin);

    // The answer of POST /play with "external" true for a signed-in caller.
    HttpResponse play(const Accounts::Caller& caller, const EpisodeRef& episode) const;

private:
    HttpResponse remux(const HttpRequest& request);
    HttpResponse strayPlaylist(const HttpRequest& request) const;
    HttpResponse configure(const HttpRequest& request);
    QJsonArray defaultStates() const;
    qint64 fileSize() const;

    const Endpoints& endpoints_;
    const MediaFiles& media_;
    QString mediaRoot_;
    QString mode_ = QStringLiteral("mkv");
    QString foreignOrigin_;  // "https://host:port" of the foreign segment
    QJsonArray states_;
    qsizetype nextState_ = 0;
    int statusRequests_ = 0;
};

}  // namespace tavirelo::devserver
