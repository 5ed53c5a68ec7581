#pragma once

// The genre browser's plain rules: the key of one genre list (genre, country, airing status, sort), the
// options of its filters, the address of the genres page and how its query reads, and the texts the page
// writes from them.
//
//     const GenreFilters asked = parseGenreFilters({{"the-loai", "tien-hiep"}, {"sap-xep", "views"}});
//     router->push(genresAiringPath());                       // "/the-loai?trang-thai=0&sap-xep=latest"
//     genreCountText(u"Tiên Hiệp"_s, 1234);                    // "1.234 phim thuộc thể loại Tiên Hiệp"

#include "data/catalog/movie_card.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <optional>

namespace tavirelo::genres {

// The key of one genre list: two queries with equal fields name the same list.
struct GenreQuery {
    Q_GADGET
    Q_PROPERTY(QVariant category READ categoryValue CONSTANT)
    Q_PROPERTY(QVariant country READ countryValue CONSTANT)
    Q_PROPERTY(QString sort MEMBER sort CONSTANT)
    Q_PROPERTY(QVariant status READ statusValue CONSTANT)

public:
    std::optional<QString> category;  // a genre's alias; none for every genre
    std::optional<QString> country;   // "cn" or "jp"; none for every country
    QString sort = QStringLiteral("latest");
    std::optional<int> status;  // 0 (airing) or 2 (completed); none for every status

    friend bool operator==(const GenreQuery&, const GenreQuery&) = default;

private:
    QVariant categoryValue() const { return variantOrNull(category); }
    QVariant countryValue() const { return variantOrNull(country); }
    QVariant statusValue() const { return variantOrNull(status); }
};

size_t qHash(const GenreQuery& query, size_t seed = 0);

// One choice of a filter: its label and its value (null for "Tất cả").
struct GenreOption {
    Q_GADGET
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QVariant value MEMBER value CONSTANT)

public:
    QString label;
    QVariant value;

    friend bool operator==(const GenreOption&, const GenreOption&) = default;
};

// The option tables, in the order they are offered.
const QList<GenreOption>& genreCountryOptions();
const QList<GenreOption>& genreStatusOptions();
const QList<GenreOption>& genreSortOptions();
// The sorts to offer: without "likes" and "year" once the service is known not to apply filters.
QList<GenreOption> genreSortOptionsFor(std::optional<bool> filtersSupported);

// The filters an address of the genres page names; a value that is not an option's reads as absent.
struct GenreFilters {
    std::optional<QString> category;
    std::optional<QString> country;
    std::optional<QString> sort;
    std::optional<int> status;

    friend bool operator==(const GenreFilters&, const GenreFilters&) = default;
};

// Reads the query keys "the-loai", "nguon", "trang-thai" and "sap-xep"; values are trimmed, then compared
// exactly.
GenreFilters parseGenreFilters(const QHash<QString, QString>& queryParameters);
// A genre alias: the value trimmed, none when nothing is left.
std::optional<QString> parseGenreQuery(const std::optional<QString>& value);

// The genres page listing airing titles, newest first.
QString genresPath();
const QString& genresAiringPath();

// "1.234 phim", then " thuộc thể loại " and the label, or " · " and the label when compact.
QString genreCountText(const QString& label, qint64 count, bool compact = false);
// "cn" for a Chinese title, "jp" for a Japanese one, by the card's country text; none otherwise.
std::optional<QString> genreCountryOf(const MovieCard& card);

}  // namespace tavirelo::genres

Q_DECLARE_METATYPE(tavirelo::genres::GenreQuery)
Q_DECLARE_METATYPE(tavirelo::genres::GenreOption)
