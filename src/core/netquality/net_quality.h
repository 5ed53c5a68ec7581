#pragma once

// How well the network carries the playing variant: the player's statistics become a three-level traffic
// light with hysteresis, and a level becomes the advice the player offers. Plain logic on the UI thread;
// the time comes from the caller.

#include "core/netquality/network_info.h"
#include "core/player/player_contract.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>

#include <chrono>
#include <optional>

namespace tavirelo::netquality {

// In order of severity.
enum class NetLevel { green, orange, red };

int netLevelBars(NetLevel level);       // lit bars of the network icon: 3, 2, 1
QString netLevelLabel(NetLevel level);  // "Ổn định", "Chập chờn", "Không đủ"

struct NetQualityConfig {
    double needFactor = 1.5;  // the film needs needFactor × bitrate
    double okBufferSec = 30.0;
    double lowBufferSec = 10.0;
    std::chrono::seconds recentStallWindow{120};
    int sampleWindow = 3;
    int worsenAfter = 2;
    int improveAfter = 3;
    std::chrono::seconds redHintAfter{10};
    int hintStalls = 2;
    std::chrono::seconds stallMemory{300};
};

struct NetQualityReading {
    NetLevel level = NetLevel::green;
    double avgKbps = 0;
    double needKbps = 0;
    double bufferedSec = 0;
    int stallCount = 0;  // the engine's count since the open, not the remembered stalls
    bool showHint = false;

    bool operator==(const NetQualityReading&) const = default;
};

// One per playing episode. Each distinct statistics sample is fed once with the local time it arrived.
class NetworkQualityTracker {
public:
    explicit NetworkQualityTracker(double bitrateKbps) : bitrateKbps_(bitrateKbps) {}

    NetQualityReading add(const player::PlayerStats& stats, const QDateTime& now);
    // The variant changed on the same episode: the throughput window and the streak start over; the level,
    // the stall memory and the red timer stay.
    void setBitrate(double bitrateKbps);

    double bitrateKbps() const { return bitrateKbps_; }
    static constexpr NetQualityConfig config{};

private:
    NetLevel rawLevel(const QDateTime& now, bool waiting, double bufferedSec, double avgKbps) const;
    NetLevel applyHysteresis(NetLevel raw);

    double bitrateKbps_;
    QList<double> samples_;  // oldest first
    QList<QDateTime> stallTimes_;
    std::optional<int> lastStallCount_;
    std::optional<qint64> lastWaitMs_;
    std::optional<NetLevel> level_;
    int pendingCount_ = 0;
    std::optional<NetLevel> pending_;
    std::optional<QDateTime> redSince_;
};

enum class NetHintKind { pauseToBuffer, lighterVariant, download, speedTest };

struct NetHint {
    NetHintKind kind;
    QString label;

    bool operator==(const NetHint&) const = default;
};

struct NetAdvice {
    QString title;
    QList<NetHint> hints;
    QString tip;
};

NetHint netHint(NetHintKind kind);
NetAdvice buildNetAdvice(NetLevel level, const QString& variantName, NetKind kind, bool canLighter, bool canDownload);

// A speed in Mbps as the network views show it: "0" for NaN, infinite or negative; from 10 a whole number
// (half away from zero); below 10 one decimal with a comma (5.26 → "5,3").
QString formatMbps(double mbps);
// "Wi-Fi", "Dây mạng", "Dữ liệu di động", "Mạng khác", "Không có mạng".
QString netKindLabel(NetKind kind);

}  // namespace tavirelo::netquality
