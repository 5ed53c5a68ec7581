// TV download dialogs for flow tests: they record what each dialog was given and answer as the test says
// (the picker with a location id, the no-space dialog with the option whose text starts as given; nothing
// dismisses either). The no-space dialog can be held open until the test releases it. Beside them, the
// episode ids of records, which those tests compare.
#pragma once

#include "features/downloads/tv/tv_no_space.h"

#include <QCoro/QCoroSignal>
#include <QtCore/QStringList>

#include <functional>

namespace tavirelo::test {

// Keeps a shown dialog open until released.
class DialogHold : public QObject {
    Q_OBJECT
public:
    bool holding = false;
    void release() {
        holding = false;
        emit released();
    }
signals:
    void released();
};

inline QStringList episodeIdsOf(const QList<offline::OfflineItem>& records) {
    QStringList ids;
    for (const offline::OfflineItem& record : records) ids.append(record.episodeId);
    return ids;
}

struct ScriptedTvDialogs final : downloads::tv::TvDownloadsDialogs {
    bool shown = true;
    // "pick", "no-space <episode label>", "push <location>"
    QStringList log;
    QList<downloads::tv::TvConfirmDownloadModel> pickers;
    QList<downloads::tv::TvNoSpaceModel> noSpaces;
    std::function<QString(const downloads::tv::TvConfirmDownloadModel&)> onPick;
    std::function<QString(const downloads::tv::TvNoSpaceModel&)> onNoSpace;
    DialogHold hold;

    bool mounted() const override { return shown; }
    void push(const QString& location) override { log << QStringLiteral("push ") + location; }

    QCoro::Task<std::optional<downloads::tv::TvLocationPlan>> pickLocation(downloads::tv::TvConfirmDownloadModel model) override {
        log << QStringLiteral("pick");
        pickers.append(model);
        const QString id = onPick ? onPick(model) : QString();
        for (const downloads::tv::TvLocationPlan& plan : model.plans)
            if (!id.isEmpty() && plan.location.id == id) co_return plan;
        co_return std::nullopt;
    }

    QCoro::Task<std::optional<downloads::tv::TvNoSpaceChoice>> showNoSpace(downloads::tv::TvNoSpaceModel model) override {
        log << QStringLiteral("no-space ") + model.episodeLabel;
        noSpaces.append(model);
        if (hold.holding) co_await qCoro(&hold, &DialogHold::released);
        const QString start = onNoSpace ? onNoSpace(model) : QString();
        for (const downloads::tv::TvNoSpaceOption& option : model.options())
            if (!start.isEmpty() && option.label.startsWith(start)) co_return option.choice;
        co_return std::nullopt;
    }

    static QStringList labelsOf(const downloads::tv::TvNoSpaceModel& model) {
        QStringList labels;
        for (const downloads::tv::TvNoSpaceOption& option : model.options()) labels.append(option.label);
        return labels;
    }
};

}  // namespace tavirelo::test
