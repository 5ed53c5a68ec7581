#pragma once

// A daily period of local time in which downloads may run, in minutes of the day; a start after its end runs
// across midnight (22:00–6:00). Stored as {"start", "end"} in the download settings.

#include <QtCore/QDateTime>
#include <QtCore/QJsonValue>
#include <QtCore/QString>

#include <optional>

namespace tavirelo::offline {

struct DownloadWindow {
    int start = 0;  // minute of the day at which it opens, 0..1439
    int end = 0;    // minute of the day at which it closes, 0..1439

    // Both minutes in 0..1439 and different.
    bool isValid() const;

    // None unless an object with numeric "start" and "end" (cut to integers) that make a valid window.
    static std::optional<DownloadWindow> fromJson(const QJsonValue& value);
    QJsonObject toJson() const;

    // Whether the local time lies in the window (seconds ignored); an invalid window always holds.
    bool contains(const QDateTime& time) const;
    // The next local time strictly after `time` at which the window opens or closes.
    QDateTime nextStart(const QDateTime& time) const;
    QDateTime nextEnd(const QDateTime& time) const;
    // nextEnd inside the window, nextStart outside it.
    QDateTime nextBoundary(const QDateTime& time) const;

    // "22:00–6:00".
    QString label() const;
    // The hour unpadded and two-digit minutes: 5 → "0:05", 1380 → "23:00".
    static QString formatMinute(int minute);
    // "DownloadWindow(22:00–6:00)".
    QString toString() const;

    bool operator==(const DownloadWindow&) const = default;
};

}  // namespace tavirelo::offline
