#pragma once

// The TV genres view's quick filters: five chips above the grid that stand for the country, status and
// sort choices of the other layouts.

#include "features/genres/genre_query.h"

#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtQml/qqmlregistration.h>

namespace tavirelo::genres {

enum class TvGenreFilter { all, chinese, japanese, airing, mostViewed };

// The chips' labels in chip order: "Tất cả nguồn", "Phim Trung", "Anime Nhật", "Đang ra", "Xem nhiều".
QStringList tvGenreFilterLabels();
// The list of the genre (none for every genre) under the filter.
GenreQuery tvGenreQuery(const std::optional<QString>& genre, TvGenreFilter filter);

// QML: TvGenreFilters.labels, TvGenreFilters.query(genre, index) (genre null or an alias, index in chip order).
class TvGenreFilters : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList labels READ labels CONSTANT)

public:
    using QObject::QObject;

    QStringList labels() const { return tvGenreFilterLabels(); }
    Q_INVOKABLE tavirelo::genres::GenreQuery query(const QVariant& genre, int index) const;
};

}  // namespace tavirelo::genres
