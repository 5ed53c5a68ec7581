/*
 * Chooses the mirror to start playback on. A recently remembered mirror that the grant still
 * offers is taken without any download; otherwise all the grant's mirrors are sampled at the same
 * time, and their rates are compared with the first mirror's and with the stream's need. The
 * samplers of a probe share one Run, whose stop latch ends them together and whose counter wakes
 * the waiting coroutine. The coroutines hold the shared Parts, so they can outlast the probe
 * object itself.
 */
#include "core/player/mirror_start_probe.h"

#include "core/player/mirror_switcher.h"

namespace tavirelo::player {

bool shouldProbeMirrors(const PlayGrant& grant) {
    return grant.mirrors.size() >= 2 && mirrorOfUrl(grant.url, grant.mirrors).has_value();
}

std::optional<PlayMirror> pickFastestMirror(const QList<PlayMirror>& mirrors,
                                            const QMap<QString, MirrorProbeSample>& samples,
                                            std::optional<double> needBytesPerSec) {
    if (mirrors.isEmpty())
        return std::nullopt;
    const auto rateOf = [&](const PlayMirror& mirror) { return samples.value(mirror.id).bytesPerSec(); };
    std::optional<PlayMirror> best;
    double bestRate = 0;
    for (const PlayMirror& mirror : mirrors) {
        // Strictly greater: a tie keeps the earlier mirror, and one without a usable sample has
        // rate 0 and cannot win.
        if (rateOf(mirror) > bestRate) {
            best = mirror;
            bestRate = rateOf(mirror);
        }
    }
    if (!best)
        return std::nullopt;
    const PlayMirror& primary = mirrors.first();
    const double primaryRate = rateOf(primary);
    if (primaryRate == 0)
        return best;
    // The first mirror is kept once it is fast enough, however fast the others are: with a need of
    // 1000000 bytes per second, 1200000 stays ahead of 3000000.
    if (needBytesPerSec && *needBytesPerSec > 0 && primaryRate >= *needBytesPerSec)
        return primary;
    return bestRate >= MirrorStartProbe::kFasterBy * primaryRate ? best : std::optional(primary);
}

MirrorStartProbe::MirrorStartProbe(HttpMirrorSampler sampler, Recent recent, Remember remember,
                                   QMap<QString, QString> headers, TimerFactory& timers)
    : parts_(std::make_shared<const Parts>(
          Parts{std::move(sampler), std::move(recent), std::move(remember), std::move(headers), &timers})) {}

MirrorStartProbe::MirrorStartProbe(HttpMirrorSampler sampler, MirrorMemory& memory, QMap<QString, QString> headers,
                                   TimerFactory& timers)
    : MirrorStartProbe(
          std::move(sampler), [&memory](std::chrono::milliseconds maxAge) { return memory.recent(maxAge); },
          [&memory](QString id) { return memory.remember(std::move(id)); }, std::move(headers), timers) {}

QCoro::Task<std::optional<PlayMirror>> MirrorStartProbe::pick(PlayGrant grant) const {
    const std::shared_ptr<const Parts> parts = parts_;
    if (!shouldProbeMirrors(grant))
        co_return std::nullopt;
    std::optional<QString> recentId;
    try {
        recentId = co_await parts->recent(kReuseAge);
    } catch (...) {
    }
    // An id that this grant no longer offers falls through to a probe. Reuse stores nothing, so it
    // does not renew the choice's age.
    for (const PlayMirror& mirror : grant.mirrors) {
        if (recentId == mirror.id)
            co_return mirror;
    }
    const QMap<QString, MirrorProbeSample> samples = co_await probe(parts, grant.mirrors, grant.url, grant.source.kind);
    std::optional<double> need;
    if (grant.source.bitrateAvgKbps > 0)
        need = grant.source.bitrateAvgKbps * 1000 / 8 * 2;
    const std::optional<PlayMirror> picked = pickFastestMirror(grant.mirrors, samples, need);
    // Not awaited, so that saving the choice does not hold up the start.
    if (picked)
        runDetached(parts->remember(picked->id), [](const std::exception_ptr&) {});  // a lost choice costs a probe
    co_return picked;
}

QCoro::Task<QMap<QString, MirrorProbeSample>> MirrorStartProbe::probeMirrors(QList<PlayMirror> mirrors, QString address,
                                                                             SourceKind kind) const {
    return probe(parts_, std::move(mirrors), std::move(address), kind);
}

QCoro::Task<QMap<QString, MirrorProbeSample>> MirrorStartProbe::probe(std::shared_ptr<const Parts> parts,
                                                                      QList<PlayMirror> mirrors, QString address,
                                                                      SourceKind kind) {
    // What the samplers share: one stop signal, given by the budget or the settle timer (children of
    // `timers`, so they go with the run), and the samples as they come.
    struct Run {
        network::Latch stop;
        network::Latch all;
        QObject timers;
        bool settling = false;
        qsizetype pending = 0;
        QMap<QString, MirrorProbeSample> samples;
    };
    const auto run = std::make_shared<Run>();
    TimerFactory& timers = *parts->timers;
    // The callback holds the latch and not the run; holding the run would tie it to its own timer
    // in a cycle.
    timers.singleShot(kBudget, &run->timers, [stop = run->stop] { stop.open(); });
    // The full count is set before the first sampler starts, because one that finishes at once
    // would otherwise bring it to 0 with others still to come.
    run->pending = mirrors.size();
    if (mirrors.isEmpty())
        run->all.open();
    for (const PlayMirror& mirror : mirrors) {
        const auto retarget = [mirrors, mirror](const QString& any) { return retargetMirrorUrl(any, mirrors, mirror); };
        QCoro::Task<MirrorProbeSample> sampling =
            parts->sampler.sample(retarget(address), kind, parts->headers, retarget, run->stop);
        // Everything goes in as parameters, which live in the coroutine's frame; captures would
        // die with this temporary lambda at the first suspension.
        runDetached([](QCoro::Task<MirrorProbeSample> sampling, std::shared_ptr<Run> run, QString id,
                       TimerFactory& timers) -> QCoro::Task<> {
            const MirrorProbeSample sample =
                (co_await network::resultWithin(std::move(sampling), kMirrorLimit, timers)).value_or(MirrorProbeSample{});
            run->samples.insert(id, sample);
            // The first good sample gives the others kSettle more time. A complete body of 40000
            // bytes does not count, being too short to judge.
            if (sample.complete && sample.bytes >= MirrorProbeSample::kMinJudgedBytes && !run->settling &&
                !run->stop.isOpen()) {
                run->settling = true;
                timers.singleShot(kSettle, &run->timers, [stop = run->stop] { stop.open(); });
            }
            if (--run->pending == 0)
                run->all.open();
        }(std::move(sampling), run, mirror.id, timers));
    }
    co_await run->all.wait();
    // Nothing keeps running: the timers go and every sampler still at work hears the stop.
    for (Timer* timer : run->timers.findChildren<Timer*>()) {
        timer->stop();
        timer->dispose();
    }
    // A sampler that ran past kMirrorLimit was already counted with an empty sample but may still
    // be downloading; this ends it.
    run->stop.open();
    co_return run->samples;
}

}  // namespace tavirelo::player
