#pragma once

// The state of the speed-test page, shared by the desktop and phone page and the TV view: the phase, the
// live and final figures, the verdict for 4K, the history, and the texts they show.
//
//     SpeedTestModel { id: model; tv: true }   // the TV texts and the TV's wait for the network kind
//     model.start(); model.cancel()

#include "core/netquality/net_quality.h"
#include "features/netquality/speed_verdict.h"
#include "toolkit/async/life_guard.h"
#include "toolkit/scope/provider_scope.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace tavirelo::netquality {

// The largest bitrate of the rates in Mbps; 0 without rates.
double needMbpsOf(const QList<VariantRate>& rates);
// The share of the 0–50 Mbps gauge a speed fills; NaN or infinite gives 0.
double gaugeFraction(double mbps);
// "Hôm nay 21:05", "Hôm qua 21:05", "03/03 08:00", or "03/03/2025 08:00" in another year (local times).
QString historyWhenLabel(const QDateTime& at, const QDateTime& now);
// Green from 1.5 × the need, orange from the need, red below.
NetLevel levelForNeed(double mbps, double needMbps);
QString levelName(NetLevel level);  // "green", "orange", "red"

class SpeedTestModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool tv MEMBER tv_ NOTIFY changed)
    // [{variant, kbps}] as the router gives them; the rates every screen judges by until set.
    Q_PROPERTY(QVariantList rates WRITE setRates)
    Q_PROPERTY(QString phase READ phase NOTIFY changed)
    Q_PROPERTY(QString kindLabel READ kindLabel NOTIFY changed)
    Q_PROPERTY(QString speedText READ speedText NOTIFY changed)
    Q_PROPERTY(QString level READ level NOTIFY changed)  // "" until a result is shown
    Q_PROPERTY(double speedFraction READ speedFraction NOTIFY changed)
    Q_PROPERTY(double needFraction READ needFraction NOTIFY changed)
    Q_PROPERTY(double needMbps READ needMbps NOTIFY changed)
    Q_PROPERTY(QString needText READ needText NOTIFY changed)
    Q_PROPERTY(bool hasProgress READ hasProgress NOTIFY changed)
    Q_PROPERTY(double progressFraction READ progressFraction NOTIFY changed)
    Q_PROPERTY(QVariantList seconds READ seconds NOTIFY changed)
    Q_PROPERTY(QVariantMap verdict READ verdict NOTIFY changed)  // {level, headline, detail}, or empty
    Q_PROPERTY(QString latencyText READ latencyText NOTIFY changed)
    Q_PROPERTY(QString jitterText READ jitterText NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool offline READ offline NOTIFY changed)
    Q_PROPERTY(QVariantList history READ history NOTIFY changed)  // [{when, kind, mbps, level}], newest first

public:
    enum class Phase { idle, running, done, error };

    explicit SpeedTestModel(QObject* parent = nullptr);
    ~SpeedTestModel() override;

    void attach(ProviderScope& scope);
    void setRates(const QVariantList& rates);
    void classBegin() override {}
    void componentComplete() override;

    // Ignored while a test runs.
    Q_INVOKABLE void start();
    Q_INVOKABLE void cancel();

    QString phase() const;
    QString kindLabel() const;
    QString speedText() const;
    QString level() const;
    double speedFraction() const { return gaugeFraction(shownMbps()); }
    double needFraction() const { return gaugeFraction(needMbps()); }
    double needMbps() const { return needMbpsOf(rates_); }
    QString needText() const { return formatMbps(needMbps()); }
    bool hasProgress() const { return progress_.has_value(); }
    double progressFraction() const { return progress_ ? progress_->fraction() : 0; }
    QVariantList seconds() const;
    QVariantMap verdict() const;
    QString latencyText() const;
    QString jitterText() const;
    QString errorText() const { return errorText_; }
    bool offline() const { return offline_; }
    QVariantList history() const;

signals:
    void changed();

private:
    QCoro::Task<> run();
    QCoro::Task<NetKind> currentKind();
    void onProgress(const SpeedTestProgress& progress);
    void fail(const std::exception_ptr& error);
    double shownMbps() const;

    QPointer<ProviderScope> scope_;
    ProviderSubscription tester_;
    ProviderSubscription network_;
    std::optional<NetKind> kind_;  // the latest reported network kind
    bool tv_ = false;
    QList<VariantRate> rates_ = speedTestRates();
    Phase phase_ = Phase::idle;
    std::optional<SpeedTestProgress> progress_;
    QList<double> live_;
    qint64 lastSecond_ = -1;
    std::optional<SpeedTestResult> result_;
    std::optional<SpeedVerdict> verdict_;
    NetKind resultKind_ = NetKind::other;
    QString errorText_;
    bool offline_ = false;
    QList<SpeedHistoryEntry> history_;
    LifeGuard life_;
};

}  // namespace tavirelo::netquality
