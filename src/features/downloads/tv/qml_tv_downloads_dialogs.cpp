/*
 * Turns the planner's models into argument maps for the QML dialogs, and the dialogs' answers back
 * into typed choices. Each dialog call is a coroutine: it builds the map, suspends until the
 * dialog answers, then looks the answer up in the model it was given. An answer that matches
 * nothing counts as a closed dialog, so callers have one empty case to handle. The view and the
 * router are held through QPointer, since either may be destroyed while a dialog is open.
 */
#include "features/downloads/tv/qml_tv_downloads_dialogs.h"

#include "core/offline/record_helpers.h"
#include "data/format/formatting.h"
#include "features/downloads/downloads_dialogs.h"

#include <algorithm>

namespace tavirelo::downloads::tv {

using offline::formatSize;

namespace {

// QML gets the tone as a string. There is no default case, so a compiler that checks enum switches
// can point out a tone added later.
QString toneName(TvPlanTone tone) {
    switch (tone) {
        case TvPlanTone::ok: return QStringLiteral("ok");
        case TvPlanTone::warn: return QStringLiteral("warn");
        case TvPlanTone::block: return QStringLiteral("block");
        case TvPlanTone::unknown: break;
    }
    return QStringLiteral("unknown");
}

// The picker's buttons: the fitting locations, the most room left first (unknown room last, ties in order).
QVariantList pickerButtons(const QList<TvLocationPlan>& plans) {
    QList<TvLocationPlan> fitting;
    for (const TvLocationPlan& plan : plans)
        if (plan.fits) fitting.append(plan);
    // A fitting plan without a figure sorts as -1, below the known ones: 5 GB, unknown and 9 GB
    // left come out as 9 GB, 5 GB, unknown.
    std::stable_sort(fitting.begin(), fitting.end(), [](const TvLocationPlan& a, const TvLocationPlan& b) {
        return a.remainingBytes.value_or(-1) > b.remainingBytes.value_or(-1);
    });
    QVariantList buttons;
    for (const TvLocationPlan& plan : fitting)
        buttons.append(QVariantMap{{QStringLiteral("id"), plan.location.id},
                                   {QStringLiteral("label"), QStringLiteral("Tải vào ") + lowerFirst(plan.shortName)}});
    return buttons;
}

// The cards cover blocked plans too, with the message that says why; only fitting plans get a
// button.
QVariantMap pickerOf(const TvConfirmDownloadModel& model) {
    QVariantList cards;
    for (const TvLocationPlan& plan : model.plans)
        cards.append(QVariantMap{
            {QStringLiteral("id"), plan.location.id},
            {QStringLiteral("name"), plan.name},
            {QStringLiteral("free"), plan.availableBytes ? QStringLiteral("đang trống ") + formatSize(*plan.availableBytes)
                                                         : QStringLiteral("chưa rõ chỗ trống")},
            {QStringLiteral("message"), plan.message},
            {QStringLiteral("tone"), toneName(plan.tone)}});
    return {{QStringLiteral("title"), QStringLiteral("Tải ") + model.episodeLabel + QStringLiteral(" về TV")},
            {QStringLiteral("size"), model.needBytes < 1 ? QStringLiteral("Chưa rõ cỡ") : formatSize(model.needBytes)},
            {QStringLiteral("sizeKnown"), model.needBytes >= 1},
            {QStringLiteral("subtitle"), model.subtitle},
            {QStringLiteral("preferredId"), model.preferred ? model.preferred->location.id : QString()},
            {QStringLiteral("cards"), cards},
            {QStringLiteral("buttons"), pickerButtons(model.plans)}};
}

}  // namespace

// window() is null while the item belongs to no scene, and view_ is null once the item is
// destroyed.
bool QmlTvDownloadsDialogs::mounted() const { return view_ && view_->window(); }

void QmlTvDownloadsDialogs::push(const QString& location) {
    if (router_) router_->push(location, QJSValue());
}

QObject* QmlTvDownloadsDialogs::dialogs() {
    // If no helper could be made the pointer stays empty, and the next call tries again.
    if (!dialogs_) dialogs_ = makeDownloadsDialogs(view_);
    return dialogs_.get();
}

QCoro::Task<std::optional<TvLocationPlan>> QmlTvDownloadsDialogs::pickLocation(TvConfirmDownloadModel model) {
    const QVariantList arguments{pickerOf(model)};
    // The model is taken by value, so it lives in the coroutine frame and its plans are still
    // there after the wait.
    const QVariant answer = co_await askDownloadsDialogs(dialogs(), view_, "pickTvLocation", arguments);
    if (!answer.isValid() || answer.isNull()) co_return std::nullopt;
    const QString chosen = answer.toString();
    for (const TvLocationPlan& plan : model.plans)
        if (plan.location.id == chosen) co_return plan;
    co_return std::nullopt;
}

QCoro::Task<std::optional<TvNoSpaceChoice>> QmlTvDownloadsDialogs::showNoSpace(TvNoSpaceModel model) {
    // One list serves both the labels and the lookup below, because the dialog answers with an
    // index into it.
    const QList<TvNoSpaceOption> options = model.options();
    QStringList labels;
    for (const TvNoSpaceOption& option : options) labels.append(option.label);
    const QVariantList arguments{QVariantMap{{QStringLiteral("parts"), model.messageParts()},
                                             {QStringLiteral("options"), labels}}};
    const QVariant answer = co_await askDownloadsDialogs(dialogs(), view_, "showTvNoSpace", arguments);
    bool numeric = false;
    // A null or non-numeric answer leaves numeric false. With three options, only 0 to 2 get past
    // the check.
    const int index = answer.isNull() ? -1 : answer.toInt(&numeric);
    if (!numeric || index < 0 || index >= options.size()) co_return std::nullopt;
    co_return options.at(index).choice;
}

}  // namespace tavirelo::downloads::tv
