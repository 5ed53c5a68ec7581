#pragma once

// A title of the free catalogue as its page gives it (servers, episodes, the link to the main catalogue) and
// one episode as its watch page gives it (the sources to play, the neighbours). Read leniently: unusable
// items are dropped, odd values become empty texts, none, false or empty lists.

#include "data/free_hd/free_hd_card.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QStringList>

namespace tavirelo {

struct FreeHdEpisode {
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)

public:
    QString key;
    QString name;

    // The object items of a JSON array in order, without those whose key is empty; a missing name is the key.
    static QList<FreeHdEpisode> listFrom(const QJsonValue& value);

    friend bool operator==(const FreeHdEpisode&, const FreeHdEpisode&) = default;
};

inline size_t qHash(const FreeHdEpisode& episode, size_t seed = 0) {
    return qHashMulti(seed, episode.key, episode.name);
}

// One named server of a title with its own episode list.
struct FreeHdServer {
    QString name;
    QList<FreeHdEpisode> episodes;

    friend bool operator==(const FreeHdServer&, const FreeHdServer&) = default;
};

// The same title in the main catalogue: the alias of its movie page.
struct FreeHdApp4k {
    QString alias;

    // None unless the value is an object whose trimmed "alias" is not empty.
    static std::optional<FreeHdApp4k> fromJson(const QJsonValue& value);

    friend bool operator==(const FreeHdApp4k&, const FreeHdApp4k&) = default;
};

struct FreeHdDetail {
    FreeHdCard card;  // read from the answer itself
    QString description;
    QStringList genres;
    QStringList countries;
    QList<FreeHdServer> servers;
    QList<FreeHdEpisode> episodes;  // the title's main list
    bool episodesError = false;     // the source failed to list the episodes
    std::optional<FreeHdApp4k> app4k;

    static FreeHdDetail fromJson(const QJsonValue& value);

    friend bool operator==(const FreeHdDetail&, const FreeHdDetail&) = default;
};

enum class FreeHdSourceKind {
    m3u8,   // an HLS playlist the app plays itself
    embed,  // a web player page of the outside source
};

struct FreeHdSource {
    QString server;  // may be empty
    FreeHdSourceKind kind = FreeHdSourceKind::m3u8;
    QString url;  // https, trimmed

    // The object items of a JSON array in order, without those of another kind than exactly "m3u8" or "embed"
    // and those whose address is not https.
    static QList<FreeHdSource> listFrom(const QJsonValue& value);

    friend bool operator==(const FreeHdSource&, const FreeHdSource&) = default;
};

inline size_t qHash(const FreeHdSource& source, size_t seed = 0) {
    return qHashMulti(seed, source.server, int(source.kind), source.url);
}

// The answer for one episode.
struct FreeHdPlay {
    FreeHdEpisode episode;  // its key is kept even when empty
    std::optional<QString> prev;  // the key of the previous episode
    std::optional<QString> next;  // the key of the next episode
    QList<FreeHdSource> sources;
    std::optional<FreeHdApp4k> app4k;

    static FreeHdPlay fromJson(const QJsonValue& value);

    friend bool operator==(const FreeHdPlay&, const FreeHdPlay&) = default;
};

}  // namespace tavirelo

Q_DECLARE_METATYPE(tavirelo::FreeHdEpisode)
