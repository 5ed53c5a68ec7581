#pragma once

// Which mirror a watch starts on. A mirror chosen on the same network in the last ten minutes is reused;
// otherwise every mirror is sampled at once for at most three seconds, the fastest wins unless the primary
// (the first) is fast enough or the other is not clearly faster, and the choice is remembered.
//
//     MirrorStartProbe probe(HttpMirrorSampler(), memory, headers, timers);
//     setup.pickStartMirror = [&probe](PlayGrant grant) { return probe.pick(std::move(grant)); };

#include "core/player/mirror_memory.h"
#include "core/player/mirror_sampler.h"
#include "core/player/play_grant.h"
#include "toolkit/async/timer_factory.h"

#include <chrono>

namespace tavirelo::player {

// At least two mirrors, and the stream's address lies on one of them.
bool shouldProbeMirrors(const PlayGrant& grant);

// The fastest mirror by its sample (none without a sample above 64 KiB), but the primary when it reaches
// the need (bytes per second) or the fastest is less than 1.2 times faster.
std::optional<PlayMirror> pickFastestMirror(const QList<PlayMirror>& mirrors,
                                            const QMap<QString, MirrorProbeSample>& samples,
                                            std::optional<double> needBytesPerSec);

class MirrorStartProbe {
public:
    static constexpr std::chrono::milliseconds kBudget{3000};          // all mirrors together
    static constexpr std::chrono::milliseconds kSettle{1000};          // the others, once one completed
    static constexpr std::chrono::milliseconds kMirrorLimit{3500};     // one mirror, as a backstop
    static constexpr std::chrono::milliseconds kReuseAge{600'000};     // a remembered choice younger is reused
    static constexpr double kFasterBy = 1.2;

    using Recent = std::function<QCoro::Task<std::optional<QString>>(std::chrono::milliseconds maxAge)>;
    using Remember = std::function<QCoro::Task<>(QString id)>;

    MirrorStartProbe(HttpMirrorSampler sampler, Recent recent, Remember remember, QMap<QString, QString> headers,
                     TimerFactory& timers);
    // Over the memory, which must outlive the probe's picks.
    MirrorStartProbe(HttpMirrorSampler sampler, MirrorMemory& memory, QMap<QString, QString> headers, TimerFactory& timers);

    // The mirror to start with, or none (one mirror, an address on none, every sample too small). Never
    // fails; may be abandoned while it runs.
    QCoro::Task<std::optional<PlayMirror>> pick(PlayGrant grant) const;
    // Samples the address moved onto every mirror at once, by mirror id.
    QCoro::Task<QMap<QString, MirrorProbeSample>> probeMirrors(QList<PlayMirror> mirrors, QString address,
                                                               SourceKind kind) const;

private:
    struct Parts {
        HttpMirrorSampler sampler;
        Recent recent;
        Remember remember;
        QMap<QString, QString> headers;
        TimerFactory* timers;
    };
    static QCoro::Task<QMap<QString, MirrorProbeSample>> probe(std::shared_ptr<const Parts> parts,
                                                               QList<PlayMirror> mirrors, QString address,
                                                               SourceKind kind);

    std::shared_ptr<const Parts> parts_;  // shared with the picks that run
};

}  // namespace tavirelo::player
