/*
 * Holds the rules that the genre layouts share: hashing a list key, the option tables, reading and
 * writing the page address, and the texts for counts and countries. The option tables serve both
 * as what a view offers and as the check on what an address may ask for, so a new option is
 * accepted from addresses as soon as it is in its table. The genre is the exception, as it has no
 * table here and passes with any text that is not blank. The tables are built on first use and
 * handed out by reference for the rest of the run.
 */
#include "features/genres/genre_query.h"

#include "data/format/formatting.h"
#include "toolkit/router/route_path.h"

#include <QtCore/QHashFunctions>

#include <algorithm>

namespace tavirelo::genres {

namespace {

std::optional<QString> trimmedValue(const QHash<QString, QString>& parameters, const QString& key) {
    const auto found = parameters.constFind(key);
    if (found == parameters.cend()) return std::nullopt;
    return found->trimmed();
}

// The value when one of the options carries it, else none.
template <typename T>
std::optional<T> offered(const QList<GenreOption>& options, const std::optional<T>& value) {
    if (!value) return std::nullopt;
    const QVariant wanted = QVariant::fromValue(*value);
    // The null value of "Tất cả" is skipped, so that choice can only be expressed by leaving the
    // parameter out.
    const bool found = std::any_of(options.cbegin(), options.cend(),
                                   [&](const GenreOption& option) { return !option.value.isNull() && option.value == wanted; });
    return found ? value : std::nullopt;
}

// The sorts left out here are the same ones that GenrePageState::listQuery replaces with "latest";
// the two places must change together, or a view could offer a sort that the list does not use.
bool isSortWithoutFilters(const GenreOption& option) {
    return option.value == QStringLiteral("likes") || option.value == QStringLiteral("year");
}

}  // namespace

// Must stay in step with operator==: equal queries have to hash alike. The extra flag separates no
// category from an empty one. A missing country hashes like an empty one and a missing status like
// -1, which costs at most a collision, since equality still tells them apart.
size_t qHash(const GenreQuery& query, size_t seed) {
    return qHashMulti(seed, query.category.value_or(QString()), query.category.has_value(),
                      query.country.value_or(QString()), query.sort, query.status.value_or(-1));
}

const QList<GenreOption>& genreCountryOptions() {
    static const QList<GenreOption> options{{QStringLiteral("Tất cả"), QVariant::fromValue(nullptr)},
                                            {QStringLiteral("Phim Trung"), QStringLiteral("cn")},
                                            {QStringLiteral("Anime Nhật"), QStringLiteral("jp")}};
    return options;
}

const QList<GenreOption>& genreStatusOptions() {
    // The values are ints, the type that parseGenreFilters converts the address text to before
    // comparing.
    static const QList<GenreOption> options{{QStringLiteral("Tất cả"), QVariant::fromValue(nullptr)},
                                            {QStringLiteral("Đang ra"), 0},
                                            {QStringLiteral("Hoàn thành"), 2}};
    return options;
}

const QList<GenreOption>& genreSortOptions() {
    static const QList<GenreOption> options{{QStringLiteral("Mới cập nhật"), QStringLiteral("latest")},
                                            {QStringLiteral("Xem nhiều"), QStringLiteral("views")},
                                            {QStringLiteral("Được thích"), QStringLiteral("likes")},
                                            {QStringLiteral("Năm ra mắt"), QStringLiteral("year")},
                                            {QStringLiteral("Điểm cao"), QStringLiteral("score")}};
    return options;
}

QList<GenreOption> genreSortOptionsFor(std::optional<bool> filtersSupported) {
    // Comparing the optional with false lets both none and true through to the full table, so
    // nothing disappears from the menu before the service has answered.
    if (filtersSupported != false) return genreSortOptions();
    QList<GenreOption> options;
    std::copy_if(genreSortOptions().cbegin(), genreSortOptions().cend(), std::back_inserter(options),
                 [](const GenreOption& option) { return !isSortWithoutFilters(option); });
    return options;
}

GenreFilters parseGenreFilters(const QHash<QString, QString>& queryParameters) {
    GenreFilters filters;
    if (const std::optional<QString> status = trimmedValue(queryParameters, QStringLiteral("trang-thai"))) {
        bool number = false;
        const int code = status->toInt(&number, 10);
        // Two checks in a row: "abc" fails the conversion, while "1" converts but is not an
        // option, so both leave the status unset. " 2 " is trimmed and gives 2.
        if (number) filters.status = offered(genreStatusOptions(), std::optional<int>(code));
    }
    filters.sort = offered(genreSortOptions(), trimmedValue(queryParameters, QStringLiteral("sap-xep")));
    filters.country = offered(genreCountryOptions(), trimmedValue(queryParameters, QStringLiteral("nguon")));
    filters.category = parseGenreQuery(queryParameters.contains(QStringLiteral("the-loai"))
                                           ? std::optional(queryParameters.value(QStringLiteral("the-loai")))
                                           : std::nullopt);
    return filters;
}

std::optional<QString> parseGenreQuery(const std::optional<QString>& value) {
    if (!value) return std::nullopt;
    const QString trimmed = value->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

QString genresPath() {
    const QList<QPair<QString, QString>> pairs{{QStringLiteral("trang-thai"), QStringLiteral("0")},
                                               {QStringLiteral("sap-xep"), QStringLiteral("latest")}};
    QStringList query;
    for (const auto& [key, value] : pairs) {
        // Key and value are encoded separately, so that a reserved character inside either could
        // not be taken for the "=" or "&" that joins them.
        query.append(router::encodeQueryValue(key) + QLatin1Char('=') + router::encodeQueryValue(value));
    }
    const QString path = QStringLiteral("/the-loai");
    return query.isEmpty() ? path : path + QLatin1Char('?') + query.join(QLatin1Char('&'));
}

const QString& genresAiringPath() {
    static const QString path = genresPath();
    return path;
}

// A count of 1234 with the label "Tiên Hiệp" in compact form gives "1.234 phim · Tiên Hiệp"; an
// empty label ends the text after "phim", without a separator.
QString genreCountText(const QString& label, qint64 count, bool compact) {
    QString text = formatThousands(count) + QStringLiteral(" phim");
    if (label.isEmpty()) return text;
    return text + (compact ? QStringLiteral(" · ") : QStringLiteral(" thuộc thể loại ")) + label;
}

std::optional<QString> genreCountryOf(const MovieCard& card) {
    // Composed form first: a country written with combining marks still reads as "nhật".
    const QString country = card.country.normalized(QString::NormalizationForm_C).toLower();
    // Matches a part of the lowercased text, so "Trung Quốc" gives "cn" and "Nhật Bản" gives "jp".
    // A text naming both counts as "cn", because this test runs first.
    if (country.contains(QStringLiteral("trung"))) return QStringLiteral("cn");
    if (country.contains(QStringLiteral("nhật"))) return QStringLiteral("jp");
    return std::nullopt;
}

}  // namespace tavirelo::genres
