#pragma once

#include <QtCore/QJsonObject>
#include <QtCore/QMetaType>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <optional>

namespace tavirelo {

// What the speed test may download, and for how long.
struct SpeedtestTicket {
    Q_GADGET
    Q_PROPERTY(QString url MEMBER url CONSTANT)
    Q_PROPERTY(qint64 durationSec MEMBER durationSec CONSTANT)
    Q_PROPERTY(qint64 rangeStart MEMBER rangeStart CONSTANT)
    Q_PROPERTY(QVariant rangeEnd READ rangeEndValue CONSTANT)

public:
    static constexpr qint64 kDefaultDurationSec = 10;

    QString url;  // the test download
    // The length of the measurement; always positive (a value that is not takes the default), since the
    // throughput is divided by it.
    qint64 durationSec = kDefaultDurationSec;
    qint64 rangeStart = 0;
    std::optional<qint64> rangeEnd;  // only from a JSON number

    static SpeedtestTicket fromJson(const QJsonObject& json);

    // "bytes=<start>-<end>" for an HTTP Range header when the ticket names a proper range; none asks for
    // the whole file.
    std::optional<QString> rangeHeader() const;

    friend bool operator==(const SpeedtestTicket&, const SpeedtestTicket&) = default;

private:
    QVariant rangeEndValue() const;
};

}  // namespace tavirelo

Q_DECLARE_METATYPE(tavirelo::SpeedtestTicket)
