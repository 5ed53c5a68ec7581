// The episodes of a title page: numbered through the title's sessions (fixtures/titles.json
// "episodeSessions"), each with its playable sources (HLS variants and a file download) and the stream
// facts the service reports for them (video, audio tracks, subtitles).
#pragma once

#include "http_types.h"

#include <QtCore/QJsonArray>

namespace tavirelo::devserver {

QJsonArray titleEpisodes(const QJsonObject& title, const HttpRequest& request);

// A stable number for a text, so generated figures stay the same from run to run.
quint32 stableHash(const QString& text);

}  // namespace tavirelo::devserver
