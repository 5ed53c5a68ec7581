// A subtitle view in a provider scope whose subtitle style controller keeps its style in a database file
// of its own; the test stores a style text first, as an earlier run would have.
#pragma once

#include "core/db/app_database_provider.h"
#include "core/player/subtitle_style_store.h"
#include "snippet_view.h"
#include "task_wait.h"

#include <QtCore/QTemporaryDir>

#include <memory>
#include <optional>

namespace tavirelo::test {

class SubtitleStand {
public:
    // storedStyle: the JSON text under the style's key, written with ' for " (moc misreads raw strings of
    // JSON in test files), or nothing stored.
    SubtitleStand(const QByteArray& qml, const std::optional<QString>& storedStyle, QSizeF size) {
        database_ = std::make_unique<db::AppDatabase>([path = dir_.filePath(QStringLiteral("tavirelo.sqlite"))] { return path; });
        if (storedStyle) {
            waitForTask(database_->setValue(player::SubtitleStyleStore::kKey, QString(*storedStyle).replace(u'\'', u'"')));
        }
        view_ = std::make_unique<SnippetView>(
            qml, SnippetOptions{.size = size, .overrides = {{db::appDatabaseProvider.overrideWithValue(database_.get())}}});
    }

    SnippetView& view() { return *view_; }
    std::optional<QString> stored() { return waitForTask(database_->getValue(player::SubtitleStyleStore::kKey)); }

private:
    QTemporaryDir dir_;
    std::unique_ptr<db::AppDatabase> database_;
    std::unique_ptr<SnippetView> view_;  // declared last so that it goes first: its scope may still write
};

}  // namespace tavirelo::test
