#pragma once

// What the genres page holds while it is on the stack: the chosen genre, country, airing status and sort.
// The page address sets them when it is first read and again whenever it names other filters; the
// filter controls change them without touching the address.
//
//     GenrePageState { id: filters; filtersSupported: support.value }
//     Component.onCompleted: filters.applyAddress(root.routeState.query)
//     Watch { provider: "genreListProvider"; arg: filters.listQuery }
//
// GenreRules gives views the option tables and the texts of the page.

#include "features/genres/genre_query.h"

#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tavirelo::genres {

class GenrePageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // null or a genre alias
    Q_PROPERTY(QVariant genre READ genre WRITE setGenre NOTIFY changed)
    // null, "cn" or "jp"
    Q_PROPERTY(QVariant country READ country WRITE setCountry NOTIFY changed)
    // null, 0 or 2
    Q_PROPERTY(QVariant status READ status WRITE setStatus NOTIFY changed)
    Q_PROPERTY(QString sort READ sort WRITE setSort NOTIFY changed)
    // The filter support flag as genreFiltersSupportedProvider gives it: null, true or false.
    Q_PROPERTY(QVariant filtersSupported READ filtersSupported WRITE setFiltersSupported NOTIFY changed)
    // The key of the list to show: without the service's filters, no country and no "likes" or "year" sort.
    Q_PROPERTY(tavirelo::genres::GenreQuery listQuery READ listQuery NOTIFY changed)

public:
    explicit GenrePageState(QObject* parent = nullptr) : QObject(parent) {}

    QVariant genre() const { return variantOrNull(genre_); }
    void setGenre(const QVariant& genre);
    QVariant country() const { return variantOrNull(country_); }
    void setCountry(const QVariant& country);
    QVariant status() const { return variantOrNull(status_); }
    void setStatus(const QVariant& status);
    QString sort() const { return sort_; }
    void setSort(const QString& sort);
    QVariant filtersSupported() const { return variantOrNull(filtersSupported_); }
    void setFiltersSupported(const QVariant& supported);
    GenreQuery listQuery() const;

    // Reads the address's query (key → text). The same filters as the address read last change nothing,
    // so the user's own choices stay; other filters set country, status and sort, and the genre when the
    // address names one.
    Q_INVOKABLE void applyAddress(const QVariantMap& query);

signals:
    void changed();

private:
    template <typename T>
    void assign(std::optional<T>& field, std::optional<T> value);

    std::optional<QString> genre_;
    std::optional<QString> country_;
    std::optional<int> status_;
    QString sort_ = QStringLiteral("latest");
    std::optional<bool> filtersSupported_;
    std::optional<QString> lastAddressKey_;  // none until an address was applied
};

// QML: GenreRules.countryOptions, GenreRules.countText(label, count, compact), GenreRules.posterBadge(card) ...
class GenreRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList countryOptions READ countryOptions CONSTANT)
    Q_PROPERTY(QVariantList statusOptions READ statusOptions CONSTANT)
    Q_PROPERTY(QString airingPath READ airingPath CONSTANT)

public:
    using QObject::QObject;

    QVariantList countryOptions() const;
    QVariantList statusOptions() const;
    QString airingPath() const { return genresAiringPath(); }
    // supported: the filter support flag (null, true or false).
    Q_INVOKABLE QVariantList sortOptionsFor(const QVariant& supported) const;
    Q_INVOKABLE QString countText(const QString& label, double count, bool compact) const {
        return genreCountText(label, qint64(count), compact);
    }
    // The poster's corner badge and caption (null when it has none), as the home feed writes them.
    Q_INVOKABLE QVariant posterBadge(const tavirelo::MovieCard& card) const;
    Q_INVOKABLE QVariant posterSubtitle(const tavirelo::MovieCard& card) const;
};

}  // namespace tavirelo::genres
