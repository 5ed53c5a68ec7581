#pragma once

#include "data/catalog/movie_card.h"

#include <QtCore/QJsonValue>
#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <optional>

namespace tavirelo {

// The countries of the free catalogue, in the order the pages offer them.
enum class FreeHdCountry { china, japan };

// The member whose API value ("trung-quoc", "nhat-ban") the JSON value is exactly; none for anything else.
std::optional<FreeHdCountry> freeHdCountryFromApi(const QJsonValue& value);
QString freeHdCountryApiValue(FreeHdCountry country);
// "Trung Quốc", "Nhật Bản".
QString freeHdCountryLabel(FreeHdCountry country);

// One title of the free catalogue: an item of its lists and the head of a title's page. Read leniently: any
// JSON value gives a card. Texts stay as the service sends them.
struct FreeHdCard {
    Q_GADGET
    Q_PROPERTY(QString slug MEMBER slug CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString originName MEMBER originName CONSTANT)
    Q_PROPERTY(QVariant year READ yearValue CONSTANT)
    Q_PROPERTY(QString thumb READ thumbText CONSTANT)
    Q_PROPERTY(QString poster READ posterText CONSTANT)
    Q_PROPERTY(QString quality MEMBER quality CONSTANT)
    Q_PROPERTY(QString language MEMBER language CONSTANT)
    Q_PROPERTY(QString episodeCurrent MEMBER episodeCurrent CONSTANT)
    Q_PROPERTY(bool done MEMBER done CONSTANT)
    Q_PROPERTY(bool hasApp4k MEMBER hasApp4k CONSTANT)

public:
    QString slug;  // names the title in every path
    QString name;
    QString originName;  // the title in the language of its country
    std::optional<qint64> year;
    std::optional<QString> thumb;   // an https address, trimmed; none for anything else
    std::optional<QString> poster;  // the same rule
    QString quality;                // a short tag such as "FHD"
    QString language;               // as the source words it
    std::optional<qint64> totalEpisodes;
    QString episodeCurrent;  // the source's progress wording, such as "Tập 24" or "Hoàn Tất (24/24)"
    std::optional<FreeHdCountry> country;
    bool done = false;      // the series is complete
    bool hasApp4k = false;  // the same title is in the main catalogue too

    static FreeHdCard fromJson(const QJsonValue& value);

    friend bool operator==(const FreeHdCard&, const FreeHdCard&) = default;

private:
    QVariant yearValue() const { return variantOrNull(year); }
    QString thumbText() const { return thumb.value_or(QString()); }
    QString posterText() const { return poster.value_or(QString()); }
};

// The trimmed text of an https address ("https://" exactly, in lower case); none for anything else.
std::optional<QString> freeHdHttpsAddress(const QJsonValue& value);

}  // namespace tavirelo

Q_DECLARE_METATYPE(tavirelo::FreeHdCard)
