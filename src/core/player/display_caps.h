#pragma once

// What the display and the video decoder can show. Read once per watch, sent to the service when a
// playback session starts, and the ground of the variant choice.

#include "toolkit/scope/provider.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QJsonObject>
#include <QtCore/QString>

#include <QCoro/QCoroTask>

#include <memory>

namespace tavirelo::player {

struct DisplayCaps {
    bool hdr10 = false;
    bool dolbyVision = false;  // no provider of this program offers it
    bool hevcMain10_4k = false;
    int maxHeight = 0;  // tallest picture that plays comfortably; 0 or less: no limit
    bool desktopHdrOutput = false;  // true HDR through a native window is possible
    int maxRefreshHz = 0;           // 0 when the display did not report it

    // {"dolbyVision", "hdr"}, sent under "caps" with every /play request.
    QJsonObject toApiJson() const;
    // For a decoder that failed on UHD: no Dolby Vision, no HEVC Main 10 at 4K, at most 1080 rows.
    DisplayCaps withDecodeLimit() const;
    DisplayCaps withMaxRefreshHz(int hz) const;
    // "DisplayCaps(hdr10: false, dolbyVision: false, ...)".
    QString toString() const;
    bool operator==(const DisplayCaps&) const = default;
};

size_t qHash(const DisplayCaps& caps, size_t seed = 0);

// What the playback path assumes until the host reports the display: SDR, HEVC Main 10 at 4K, 2160 rows.
inline constexpr DisplayCaps defaultDisplayCaps{.hdr10 = false,
                                                .dolbyVision = false,
                                                .hevcMain10_4k = true,
                                                .maxHeight = 2160,
                                                .desktopHdrOutput = false,
                                                .maxRefreshHz = 0};

class DisplayCapsProvider {
public:
    virtual ~DisplayCapsProvider() = default;
    virtual QCoro::Task<DisplayCaps> read() = 0;
};

class StaticDisplayCapsProvider final : public DisplayCapsProvider {
public:
    explicit StaticDisplayCapsProvider(DisplayCaps caps) : caps_(caps) {}
    QCoro::Task<DisplayCaps> read() override;

private:
    DisplayCaps caps_;
};

// The source of display capabilities of the playback path; start-up replaces it with the host's.
inline const auto displayCapsSourceProvider =
    Provider<DisplayCapsProvider*>("displayCapsSourceProvider", [](Ref&) -> std::unique_ptr<DisplayCapsProvider> {
        return std::make_unique<StaticDisplayCapsProvider>(defaultDisplayCaps);
    });

}  // namespace tavirelo::player
