#pragma once

// The metered-network warning before a watch, in the form of the view's layout: on phone and desktop the
// warning of the network feature (which answers "watch" at once when no warning is due and records the
// viewer's answer itself); on TV the TV warning titled with the episode, whose answer is recorded here when
// the network called for it. None when the warning was dismissed or the view went away.
//
//     const auto decision = co_await scope.read(watchMeteredPromptProvider)(view, {.sizeBytes = source.sizeBytes});
//     if (!decision) leave();

#include "features/netquality/metered_warning.h"
#include "toolkit/scope/scope.h"

#include <QCoro/QCoroTask>

#include <functional>

class QQuickItem;

namespace tavirelo::player {

struct MeteredPromptRequest {
    qint64 sizeBytes = 0;  // below 1: unknown, estimated from the bit rate and duration when those are known
    std::optional<double> bitrateAvgKbps;
    std::optional<qint64> durationSec;
    std::optional<QString> episodeLabel;
    std::optional<qint64> lighterBytes;
    std::optional<double> resumeSec;
    bool allowDownload = true;                 // TV: offer "download for later"
    std::optional<QString> heaviestLabel;      // TV: the heaviest quality named in the text ("4K" without)
};

// The warning's input as its views read it: none as null, and a size below 1 as unknown.
QVariantMap meteredPromptParams(const MeteredPromptRequest& request);

using MeteredPrompt =
    std::function<QCoro::Task<std::optional<netquality::MeteredDecision>>(QQuickItem* context, MeteredPromptRequest request)>;

extern const Provider<MeteredPrompt> watchMeteredPromptProvider;

}  // namespace tavirelo::player
