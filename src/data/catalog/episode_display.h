#pragma once

#include "data/catalog/movie_card.h"

#include <QtCore/QString>

#include <optional>

namespace tavirelo {

// How far a title has come: the latest episode out and the total as written.
struct EpisodeProgress {
    std::optional<qint64> current;  // none when not known
    QString total;                  // "?" when not known

    QString toString() const;  // "EpisodeProgress(current: 12, total: 24)"

    friend bool operator==(const EpisodeProgress&, const EpisodeProgress&) = default;
};

// Reads the loose episode fields of a card (totalEpisodes such as "12/24", episodeCount) into numbers.
EpisodeProgress episodeProgress(const MovieCard& card);

// The title is a single film: one episode in all and nothing beyond the first out.
bool isSingleFilm(const MovieCard& card);

// The poster badge, "Tập 5 / 12"; none for a single film or when the latest episode is not known.
std::optional<QString> episodeBadgeText(const MovieCard& card);

// The episode caption of rows and search results, without the word "Tập ": "5 / 12", "24 / 24" or the
// server's own caption.
std::optional<QString> episodeDisplayText(const MovieCard& card);

}  // namespace tavirelo
