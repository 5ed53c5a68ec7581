#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <optional>

namespace tavirelo {

// The airing status of a title; the service sends it as its code.
enum class MovieStatus { airing, upcoming, completed };

int movieStatusCode(MovieStatus status);
QString movieStatusLabel(MovieStatus status);  // shown on schedule rows
std::optional<MovieStatus> movieStatusFromCode(std::optional<qint64> code);

// One title in any list of titles. Read leniently: any JSON value gives a card.
struct MovieCard {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString alias MEMBER alias CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString titleEn MEMBER titleEn CONSTANT)
    Q_PROPERTY(QString titleCn MEMBER titleCn CONSTANT)
    Q_PROPERTY(QString poster MEMBER poster CONSTANT)
    Q_PROPERTY(QString year MEMBER year CONSTANT)
    Q_PROPERTY(QVariant status READ statusValue CONSTANT)
    Q_PROPERTY(QString statusLabel READ statusLabel CONSTANT)
    Q_PROPERTY(QVariant type READ typeValue CONSTANT)
    Q_PROPERTY(QVariant typeLabel READ typeLabelValue CONSTANT)
    Q_PROPERTY(double score MEMBER score CONSTANT)
    Q_PROPERTY(qint64 views MEMBER views CONSTANT)
    Q_PROPERTY(QString totalEpisodes MEMBER totalEpisodes CONSTANT)
    Q_PROPERTY(QVariant episodeCount READ episodeCountValue CONSTANT)
    Q_PROPERTY(QString episodeText MEMBER episodeText CONSTANT)
    Q_PROPERTY(bool hot MEMBER hot CONSTANT)
    Q_PROPERTY(QString schedule MEMBER schedule CONSTANT)
    Q_PROPERTY(QString country MEMBER country CONSTANT)
    Q_PROPERTY(QDateTime updatedAt MEMBER updatedAt CONSTANT)

public:
    QString id;
    QString alias;  // the title's address in in-app paths
    QString title;
    QString titleEn;
    QString titleCn;
    QString poster;
    QString year;
    std::optional<qint64> statusCode;  // key "status"
    std::optional<qint64> type;        // animation type code
    double score = 0.0;
    qint64 views = 0;
    QString totalEpisodes;  // free text such as "24", "12/24" or "?"
    std::optional<qint64> episodeCount;
    QString episodeText;  // the server's own episode caption
    bool hot = false;
    QString schedule;  // free text naming the airing weekdays
    QString country;
    QDateTime updatedAt;  // invalid when not known

    static MovieCard fromJson(const QJsonValue& value);
    static QList<MovieCard> listFrom(const QJsonValue& value);
    QJsonObject toJson() const;

    std::optional<MovieStatus> status() const { return movieStatusFromCode(statusCode); }
    std::optional<QString> typeLabel() const;

    friend bool operator==(const MovieCard&, const MovieCard&) = default;

private:
    QVariant statusValue() const;
    QString statusLabel() const;
    QVariant typeValue() const;
    QVariant typeLabelValue() const;
    QVariant episodeCountValue() const;
};

// A nullable number or text as QML sees it: the value, or null.
template <typename T>
QVariant variantOrNull(const std::optional<T>& value) {
    return value ? QVariant::fromValue(*value) : QVariant::fromValue(nullptr);
}

}  // namespace tavirelo

Q_DECLARE_METATYPE(tavirelo::MovieCard)
