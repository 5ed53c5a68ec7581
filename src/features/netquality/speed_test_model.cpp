/*
 * Runs a speed test for a page and derives the texts, bars and levels it shows from one set of
 * members. attach must come before start, since the tester, clock, timer and history store are
 * read from the scope. A test then goes from start through run, which settles the network kind,
 * clears the old figures, feeds progress into the live bars and ends in done, error or idle. The
 * getters choose live or final figures by phase, and changed tells QML to read them again. After
 * each await, the alive token is checked before members are touched.
 */
#include "features/netquality/speed_test_model.h"

#include "core/netquality/network_info_providers.h"
#include "core/network/api_exception.h"
#include "features/netquality/speed_test_providers.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/async/detached.h"

#include <QtQml/QQmlEngine>

#include <QCoro/QCoroSignal>

#include <algorithm>
#include <cmath>

namespace tavirelo::netquality {

using namespace Qt::StringLiterals;

namespace {

constexpr double kGaugeTopMbps = 50;
// How long the TV view waits for the first network kind before it measures on "other".
constexpr std::chrono::milliseconds kTvKindWait{2000};

QString dash() { return u"—"_s; }

// Fires once: when the network kind arrives or the wait is over.
class KindWait : public QObject {
    Q_OBJECT
signals:
    void over();
};

}  // namespace

double needMbpsOf(const QList<VariantRate>& rates) {
    // Dividing by 1000 turns kbps into Mbps: rates of 8000 and 25000 give 25.
    double top = 0;
    for (const VariantRate& rate : rates) top = std::max(top, rate.kbps / 1000);
    return top;
}

double gaugeFraction(double mbps) {
    // std::clamp would let NaN through, so non-finite speeds are caught first. Otherwise 25 gives
    // 0.5, and 75 is capped at 1.
    if (!std::isfinite(mbps)) return 0;
    return std::clamp(mbps / kGaugeTopMbps, 0.0, 1.0);
}

QString historyWhenLabel(const QDateTime& at, const QDateTime& now) {
    const QString time = at.toString(u"HH:mm"_s);
    // Counts calendar days, not spans of 24 hours: 23:50 seen at 00:10 is already yesterday. A
    // date after today is negative here and gets the written date.
    const qint64 days = at.date().daysTo(now.date());
    if (days == 0) return u"Hôm nay "_s + time;
    if (days == 1) return u"Hôm qua "_s + time;
    const QString date = at.date().year() == now.date().year() ? at.toString(u"dd/MM"_s) : at.toString(u"dd/MM/yyyy"_s);
    return date + u' ' + time;
}

NetLevel levelForNeed(double mbps, double needMbps) {
    // With a need of 25, green starts at 37.5 and orange at 25. With a need of 0, every speed from
    // 0 up is green.
    if (mbps >= 1.5 * needMbps) return NetLevel::green;
    if (mbps >= needMbps) return NetLevel::orange;
    return NetLevel::red;
}

QString levelName(NetLevel level) {
    switch (level) {
        case NetLevel::green: return u"green"_s;
        case NetLevel::orange: return u"orange"_s;
        case NetLevel::red: return u"red"_s;
    }
    return {};
}

SpeedTestModel::SpeedTestModel(QObject* parent) : QObject(parent) {}

SpeedTestModel::~SpeedTestModel() {
    // Must precede the cancel below: a run() resumed by it then finds its token dead and leaves
    // the members alone.
    life_.dispose();
    // Leaving the page ends its test; the tester goes with the last screen that listens.
    if (scope_ && tester_.isActive()) scope_->read(speedTesterProvider)->cancel();
}

void SpeedTestModel::componentComplete() {
    if (ProviderScope* scope = ProviderScope::of(qmlEngine(this))) attach(*scope);
    else qWarning().noquote() << "speed-test: giao diện chưa được gắn với phạm vi provider";
}

void SpeedTestModel::attach(ProviderScope& scope) {
    scope_ = &scope;
    // The callback is empty because the tester is read from the scope when needed; the
    // subscription is there to keep the auto-disposed tester alive.
    tester_ = scope.listen(speedTesterProvider, [](SpeedTester*) {});
    network_ = scope.listen(
        networkInfoProvider,
        [this](const AsyncValue<NetworkInfo>& info) {
            // While the provider has no value, the last known kind stays in use.
            if (!info.hasValue()) return;
            kind_ = info.value().kind;
            // A finished result shows the kind it was measured on, so a network change alters
            // nothing on screen. run() leaves done before it awaits the kind, so currentKind still
            // gets this signal.
            if (phase_ != Phase::done) emit changed();
        },
        true);
    // The coroutine takes parameters instead of captures, because its frame can outlive the lambda
    // object while its parameters are kept in the frame.
    runDetached([](SpeedTestModel* model, SpeedHistoryStore* store, AliveToken alive) -> QCoro::Task<> {
        const QList<SpeedHistoryEntry> history = co_await store->read();
        if (!alive) co_return;
        model->history_ = history;
        emit model->changed();
    }(this, scope.read(speedHistoryStoreProvider), life_.alive()));
}

void SpeedTestModel::setRates(const QVariantList& rates) {
    rates_.clear();
    for (const QVariant& rate : rates) {
        const QVariantMap fields = rate.toMap();
        rates_.append({fields.value(u"variant"_s).toString(), fields.value(u"kbps"_s).toDouble()});
    }
    // An empty list brings back the default rates, so there is a need to judge by.
    if (rates_.isEmpty()) rates_ = speedTestRates();
    emit changed();
}

void SpeedTestModel::start() {
    if (!scope_ || phase_ == Phase::running) return;
    runDetached(run(), [](const std::exception_ptr&) {});
}

void SpeedTestModel::cancel() {
    // Leaves the phase alone: when the tester ends with SpeedTestCancelled, fail() returns it to
    // idle.
    if (scope_ && phase_ == Phase::running) scope_->read(speedTesterProvider)->cancel();
}

QCoro::Task<NetKind> SpeedTestModel::currentKind() {
    // Only the TV waits for a kind; elsewhere an unknown kind counts as other at once.
    if (kind_ || !tv_) co_return kind_.value_or(NetKind::other);
    const AliveToken alive = life_.alive();
    KindWait wait;
    const auto over = [&wait] { emit wait.over(); };
    // changed also fires for new rates or a loaded history, so the wait ends only once a kind is
    // there. With wait as context, the connection goes when the coroutine ends.
    QObject::connect(this, &SpeedTestModel::changed, &wait, [this, over] {
        if (kind_) over();
    });
    scope_->read(timerFactoryProvider)->singleShot(kTvKindWait, &wait, over);
    co_await qCoro(&wait, &KindWait::over);
    if (!alive) co_return NetKind::other;
    co_return kind_.value_or(NetKind::other);
}

QCoro::Task<> SpeedTestModel::run() {
    const AliveToken alive = life_.alive();
    phase_ = Phase::running;  // no second start while the kind is awaited
    const NetKind kind = co_await currentKind();
    if (!alive) co_return;
    if (kind == NetKind::none) {
        phase_ = Phase::error;
        offline_ = true;
        errorText_ = tv_ ? u"TV chưa có mạng. Kết nối Wi-Fi hoặc cắm dây mạng rồi đo lại."_s
                         : u"Không có mạng. Kết nối Wi-Fi hoặc dữ liệu di động rồi đo lại."_s;
        emit changed();
        co_return;
    }
    // Old figures are dropped in one go before the signal, so the views never mix them with the
    // new test.
    progress_.reset();
    live_.clear();
    lastSecond_ = -1;
    result_.reset();
    verdict_.reset();
    offline_ = false;
    emit changed();

    SpeedTester* tester = scope_->read(speedTesterProvider);
    SpeedHistoryStore* store = scope_->read(speedHistoryStoreProvider);
    // Taken before measuring, so the history entry carries the start time of the test.
    const QDateTime now = scope_->read(clockProvider)->nowUtc().toLocalTime();
    SpeedTestResult result;
    // Named: GCC 12 may destroy a temporary of a co_await twice.
    const SpeedTester::ProgressSink onProgressShown = [this, alive](const SpeedTestProgress& progress) {
        // Progress may still be reported after the page has gone; the token keeps it from reaching
        // a destroyed model.
        if (alive) onProgress(progress);
    };
    try {
        result = co_await tester->run(onProgressShown);
    } catch (...) {
        if (alive) fail(std::current_exception());
        co_return;
    }
    if (!alive) co_return;
    // The result, its verdict and its kind are set before the phase is announced, since the
    // getters read them together once it is done.
    result_ = result;
    verdict_ = speedVerdict(result, rates_, kind);
    resultKind_ = kind;
    phase_ = Phase::done;
    emit changed();
    try {
        const SpeedHistoryEntry entry{now, result.avgMbps, kind};
        const QList<SpeedHistoryEntry> kept = co_await store->add(entry);
        if (!alive) co_return;
        history_ = kept;
        emit changed();
    } catch (...) {
        // The result stays on screen; only the list misses it.
    }
}

void SpeedTestModel::onProgress(const SpeedTestProgress& progress) {
    progress_ = progress;
    const qint64 second = progress.elapsedMs / 1000;
    // Keeps one bar per second, holding its latest value: reports at 2100 and 2600 ms share a bar,
    // and one at 3050 ms starts the next. A second without reports gets no bar.
    if (second == lastSecond_ && !live_.isEmpty()) {
        live_.last() = progress.mbps;
    } else {
        lastSecond_ = second;
        live_.append(progress.mbps);
    }
    emit changed();
}

void SpeedTestModel::fail(const std::exception_ptr& error) {
    phase_ = Phase::error;
    offline_ = false;
    // Rethrowing lets the catch clauses sort the stored exception by type.
    try {
        std::rethrow_exception(error);
    } catch (const SpeedTestCancelled&) {
        // Cancelling is the user's wish, not a failure, so the page goes back to idle.
        phase_ = Phase::idle;
    } catch (const SpeedTestFailed& failed) {
        errorText_ = u"Không đo được: "_s + failed.message();
    } catch (const network::ApiException& api) {
        // Being rate limited means the server answered, so offline stays false.
        if (api.code() == u"RATE_LIMITED") {
            errorText_ = u"Bạn đo hơi nhiều lần. Chờ vài phút rồi đo lại."_s;
        } else {
            errorText_ = api.message();
            offline_ = api.isNetwork();
        }
    } catch (...) {
        errorText_ = u"Không đo được. Thử lại sau."_s;
    }
    emit changed();
}

double SpeedTestModel::shownMbps() const {
    if (phase_ == Phase::done && result_) return result_->avgMbps;
    if (phase_ == Phase::running) return progress_ ? progress_->mbps : 0;
    return 0;
}

QString SpeedTestModel::phase() const {
    switch (phase_) {
        case Phase::idle: return u"idle"_s;
        case Phase::running: return u"running"_s;
        case Phase::done: return u"done"_s;
        case Phase::error: return u"error"_s;
    }
    return {};
}

QString SpeedTestModel::kindLabel() const {
    // After a test this is the kind measured, even if the device has since changed networks.
    return netKindLabel(phase_ == Phase::done ? resultKind_ : kind_.value_or(NetKind::other));
}

// Only idle shows the dash; a failed test shows a formatted 0.
QString SpeedTestModel::speedText() const { return phase_ == Phase::idle ? dash() : formatMbps(shownMbps()); }

QString SpeedTestModel::level() const {
    if (phase_ != Phase::done || !result_) return {};
    return levelName(verdict_ ? verdict_->level : levelForNeed(result_->avgMbps, needMbps()));
}

QVariantList SpeedTestModel::seconds() const {
    QVariantList values;
    // Once done, the tester's own per-second figures replace the bars gathered from progress.
    for (double value : (phase_ == Phase::done && result_) ? result_->perSecondMbps : live_) values.append(value);
    return values;
}

QVariantMap SpeedTestModel::verdict() const {
    if (phase_ != Phase::done || !verdict_) return {};
    return {{u"level"_s, levelName(verdict_->level)}, {u"headline"_s, verdict_->headline}, {u"detail"_s, verdict_->detail}};
}

QString SpeedTestModel::latencyText() const {
    return (phase_ == Phase::done && result_ ? QString::number(result_->latencyMs) : dash()) + u" ms"_s;
}

QString SpeedTestModel::jitterText() const {
    return (phase_ == Phase::done && result_ ? QString::number(result_->jitterMs) : dash()) + u" ms"_s;
}

QVariantList SpeedTestModel::history() const {
    QVariantList rows;
    // Before attach there is no clock provider, so the system clock stands in.
    const QDateTime now = scope_ ? scope_->read(clockProvider)->nowUtc().toLocalTime() : QDateTime::currentDateTime();
    for (const SpeedHistoryEntry& entry : history_) {
        rows.append(QVariantMap{{u"when"_s, historyWhenLabel(entry.at, now)},
                                {u"kind"_s, netKindLabel(entry.net)},
                                {u"mbps"_s, formatMbps(entry.mbps) + u" Mbps"_s},
                                {u"level"_s, levelName(levelForNeed(entry.mbps, needMbps()))}});
    }
    return rows;
}

}  // namespace tavirelo::netquality

#include "speed_test_model.moc"
