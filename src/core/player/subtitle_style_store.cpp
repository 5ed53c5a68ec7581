#include "core/player/subtitle_style_store.h"

#include <QtCore/QJsonDocument>

namespace tavirelo::player {

QCoro::Task<SubtitleStyle> SubtitleStyleStore::load() {
    const std::optional<QString> stored = co_await database_.getValue(kKey);
    if (!stored) co_return SubtitleStyle();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(stored->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) co_return SubtitleStyle();
    co_return SubtitleStyle::fromJson(document.object());
}

QCoro::Task<> SubtitleStyleStore::save(SubtitleStyle style) {
    const QString text = QString::fromUtf8(QJsonDocument(style.normalized().toJson()).toJson(QJsonDocument::Compact));
    co_await database_.setValue(kKey, text);
}

QCoro::Task<> SubtitleStyleStore::reset() { co_await database_.removeValue(kKey); }

QCoro::Task<SubtitleStyle> SubtitleStyleController::build(Ref& ref) {
    SubtitleStyleStore* store = ref.watch(subtitleStyleStoreProvider);
    const quint64 changesBefore = changes_;
    SubtitleStyle loaded = co_await store->load();
    // A change made while the load ran is newer than what was read (its write queued after the read).
    if (ref.mounted() && changes_ != changesBefore && state().hasValue()) co_return state().value();
    co_return loaded;
}

QCoro::Task<> SubtitleStyleController::set(SubtitleStyle style) {
    SubtitleStyle normalized = style.normalized();
    SubtitleStyleStore* store = ref().read(subtitleStyleStoreProvider);
    return publishThenWrite(normalized, store->save(normalized));
}

QCoro::Task<> SubtitleStyleController::reset() {
    SubtitleStyleStore* store = ref().read(subtitleStyleStoreProvider);
    return publishThenWrite(SubtitleStyle(), store->reset());
}

QCoro::Task<> SubtitleStyleController::publishThenWrite(SubtitleStyle style, QCoro::Task<> writing) {
    // The write is queued before the publication, so writes keep call order even when a watcher changes
    // the style again while it hears this one.
    ++changes_;
    setState(AsyncValue<SubtitleStyle>::data(std::move(style)));
    co_await std::move(writing);
}

}  // namespace tavirelo::player
