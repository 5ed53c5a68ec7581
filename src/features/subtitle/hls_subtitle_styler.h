#pragma once

// Turns an episode's external ASS subtitle into a local file for the desktop player: rewritten in the
// viewer's style, reduced to its informational lines, or as it is (a merged split script). The script comes
// from the service, or from a downloaded episode's file that the offline player allowed by its local path. One
// styler lives for the whole run; it keeps the last few scripts and writes into the app's private subtitle
// folder, where only its newest files, and those of the request that plays, stay.
//
//     const QString path = co_await styler.styledPath(url, style, headers);   // url itself when it fails
//
// No operation fails: whatever goes wrong gives back the address it was given, so the player then loads
// the service's own subtitle.

#include "core/player/subtitle_style.h"
#include "toolkit/async/clock.h"
#include "toolkit/async/life_guard.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QPair>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

namespace tavirelo::subtitle {

using SubtitleHeaders = QMap<QString, QString>;
// Downloads the script at an address with the request's headers; fails by throwing.
using SubtitleFetch = std::function<QCoro::Task<QString>(QString url, SubtitleHeaders headers)>;

class HlsSubtitleStyler {
public:
    static constexpr int kCachedScripts = 4;
    static constexpr int kKeptFiles = 2;

    // `folder` gives the folder of the generated files (appSubtitleFolder() in the app).
    HlsSubtitleStyler(SubtitleFetch fetch, std::function<QString()> folder, const Clock& clock);

    QCoro::Task<QString> styledPath(QString url, player::SubtitleStyle style, SubtitleHeaders headers);
    QCoro::Task<QString> infoOnlyPath(QString url, SubtitleHeaders headers, double offsetSec);
    QCoro::Task<QString> rawPath(QString url, SubtitleHeaders headers);

    // Makes the cache hold, under the combined address, the merge of the dialogue and informational
    // scripts; true when that is (or already was) done.
    QCoro::Task<bool> prepareSplit(QString combinedUrl, QString dialogueUrl, QString infoUrl, SubtitleHeaders headers);

    // The generated files the request that plays refers to: clean-up keeps them until the next request
    // replaces them.
    void holdFiles(QStringList paths) { heldFiles_ = std::move(paths); }

    // Downloaded episodes' subtitle files, by their local paths, that the styler may read from then on (the
    // offline player names those of the episode it opens); any other local path stays as it is given.
    void allowLocalFiles(const QStringList& paths);

private:
    using Transform = std::function<QString(const QString&)>;
    // The address is one the styler reads or fetches.
    bool isSource(const QString& url) const;
    // The script: read from an allowed local file (on a thread of its own), else fetched.
    QCoro::Task<QString> load(QString url, SubtitleHeaders headers);
    QCoro::Task<QString> transformed(QString url, SubtitleHeaders headers, Transform transform);
    void remember(const QString& url, const QString& text);
    QString writeFile(const QString& text);
    void cleanUp(const QString& folder, const QString& keep) const;

    SubtitleFetch fetch_;
    std::function<QString()> folder_;
    const Clock& clock_;
    QList<QPair<QString, QString>> cache_;  // oldest first
    QSet<QString> prepared_;                // combined addresses whose cached text is a merge
    QSet<QString> localFiles_;              // downloaded subtitles it may read
    QStringList heldFiles_;
    quint64 counter_ = 0;
    LifeGuard life_;
};

}  // namespace tavirelo::subtitle
