#pragma once

// Where the subtitle style lives for a run: one JSON object under "subtitle.style.v1" in the key-value
// database, published by subtitleStyleProvider so the settings, the preview and the player read one value.
// Changes publish at once, before their write ends; a failed write reaches the caller and the published
// style stays.
//
//     const SubtitleStyle style = co_await scope.future(subtitleStyleProvider);
//     co_await scope.notifier(subtitleStyleProvider)->set(style.copyWith({.show = false}));

#include "core/db/app_database_provider.h"
#include "core/player/subtitle_style.h"
#include "toolkit/scope/scope.h"

namespace tavirelo::player {

class SubtitleStyleStore {
public:
    static inline const QString kKey = QStringLiteral("subtitle.style.v1");

    explicit SubtitleStyleStore(db::AppDatabase& database) : database_(database) {}

    // The default style when nothing is stored or the text is not a JSON object; database failures reach
    // the caller.
    QCoro::Task<SubtitleStyle> load();
    QCoro::Task<> save(SubtitleStyle style);
    QCoro::Task<> reset();

private:
    db::AppDatabase& database_;
};

inline const auto subtitleStyleStoreProvider =
    Provider<SubtitleStyleStore*>("subtitleStyleStoreProvider", [](Ref& ref) {
        return std::make_unique<SubtitleStyleStore>(*ref.watch(db::appDatabaseProvider));
    });

class SubtitleStyleController : public AsyncNotifier<SubtitleStyle> {
    Q_OBJECT
public:
    using AsyncNotifier::AsyncNotifier;

    QCoro::Task<SubtitleStyle> build(Ref& ref) override;

    // Normalises the style, publishes it at once (also while the first load runs: that load then gives
    // way to it), then stores it. Writes queue in call order, so the last call's style stays stored.
    QCoro::Task<> set(SubtitleStyle style);
    // Publishes the default style at once, then removes the stored one.
    QCoro::Task<> reset();

private:
    QCoro::Task<> publishThenWrite(SubtitleStyle style, QCoro::Task<> writing);

    quint64 changes_ = 0;
};

inline const auto subtitleStyleProvider = AsyncNotifierProvider<SubtitleStyleController>("subtitleStyleProvider");

}  // namespace tavirelo::player
