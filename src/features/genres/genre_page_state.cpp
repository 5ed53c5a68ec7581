/*
 * Turns the loose QVariant values that QML and the page address hand over into typed filters, and
 * the filters into the key of the list to show. Setters and applyAddress both write the same
 * fields and emit the one changed signal, on which listQuery is read anew. The support flag alters
 * only the key that is built, not the stored choices, so they count again when the flag changes
 * back.
 */
#include "features/genres/genre_page_state.h"

#include "features/home/home_rules.h"

namespace tavirelo::genres {

namespace {

std::optional<QString> textOrNone(const QVariant& value) {
    if (value.isNull() || !value.isValid()) return std::nullopt;
    return value.toString();
}

// Null is tested apart from the conversion because 0 is a real status: a null that converted to 0
// would otherwise select the airing titles.
std::optional<int> numberOrNone(const QVariant& value) {
    bool number = false;
    const int code = value.toInt(&number);
    if (value.isNull() || !number) return std::nullopt;
    return code;
}

std::optional<bool> flagOrNone(const QVariant& value) {
    if (value.isNull() || !value.isValid()) return std::nullopt;
    return value.toBool();
}

QVariantList toVariants(const QList<GenreOption>& options) {
    QVariantList list;
    list.reserve(options.size());
    for (const GenreOption& option : options) list.append(QVariant::fromValue(option));
    return list;
}

QString keyPart(const std::optional<QString>& value) { return value.value_or(QString()); }
QString keyPart(const std::optional<int>& value) { return value ? QString::number(*value) : QString(); }

}  // namespace

template <typename T>
void GenrePageState::assign(std::optional<T>& field, std::optional<T> value) {
    // An equal value emits nothing, so a binding that writes back what it has just read does not
    // set off another round of updates.
    if (field == value) return;
    field = std::move(value);
    emit changed();
}

void GenrePageState::setGenre(const QVariant& genre) { assign(genre_, textOrNone(genre)); }
void GenrePageState::setCountry(const QVariant& country) { assign(country_, textOrNone(country)); }
void GenrePageState::setStatus(const QVariant& status) { assign(status_, numberOrNone(status)); }

void GenrePageState::setSort(const QString& sort) {
    if (sort_ == sort) return;
    sort_ = sort;
    emit changed();
}

void GenrePageState::setFiltersSupported(const QVariant& supported) {
    assign(filtersSupported_, flagOrNone(supported));
}

GenreQuery GenrePageState::listQuery() const {
    GenreQuery query{.category = genre_, .country = country_, .sort = sort_, .status = status_};
    // Only a known false narrows the query; none, before any answer, does not. With false, country
    // "cn" and sort "likes" become no country and "latest", while genre and status stay.
    if (filtersSupported_ == false) {
        query.country.reset();
        if (sort_ == u"likes" || sort_ == u"year") query.sort = QStringLiteral("latest");
    }
    return query;
}

void GenrePageState::applyAddress(const QVariantMap& query) {
    QHash<QString, QString> parameters;
    for (auto it = query.cbegin(); it != query.cend(); ++it) parameters.insert(it.key(), it.value().toString());
    const GenreFilters parsed = parseGenreFilters(parameters);
    // Built from the parsed values, so addresses that differ only in unknown keys or values not on
    // offer count as the same. An address with only status 0 and sort "latest" gives "||0|latest".
    const QString key = QStringList{keyPart(parsed.category), keyPart(parsed.country), keyPart(parsed.status),
                                    keyPart(parsed.sort)}
                            .join(QLatin1Char('|'));
    if (lastAddressKey_ == key) return;
    lastAddressKey_ = key;
    // An address without a genre leaves the chosen one in place, whereas a missing country or
    // status clears that filter. The signal comes after all four fields are set, so no listener
    // sees a half-applied mix.
    if (parsed.category) genre_ = parsed.category;
    country_ = parsed.country;
    status_ = parsed.status;
    sort_ = parsed.sort.value_or(QStringLiteral("latest"));
    emit changed();
}

QVariantList GenreRules::countryOptions() const { return toVariants(genreCountryOptions()); }
QVariantList GenreRules::statusOptions() const { return toVariants(genreStatusOptions()); }

QVariantList GenreRules::sortOptionsFor(const QVariant& supported) const {
    return toVariants(genreSortOptionsFor(flagOrNone(supported)));
}

QVariant GenreRules::posterBadge(const MovieCard& card) const { return variantOrNull(home::posterEpisodeBadge(card)); }

QVariant GenreRules::posterSubtitle(const MovieCard& card) const {
    return variantOrNull(home::posterEpisodeSubtitle(card));
}

}  // namespace tavirelo::genres
