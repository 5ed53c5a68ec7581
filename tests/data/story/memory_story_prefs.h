// Story preferences in memory for tests: the stored texts by key and a count of writes.
#pragma once

#include "data/story/story_prefs.h"

#include <QtCore/QHash>

namespace tavirelo::test {

class MemoryStoryPrefs final : public StoryPrefs {
public:
    QHash<QString, QString> values;
    int writes = 0;

    QCoro::Task<std::optional<QString>> read(QString key) override {
        co_return values.contains(key) ? std::optional(values.value(key)) : std::nullopt;
    }
    QCoro::Task<> write(QString key, QString value) override {
        ++writes;
        values.insert(key, value);
        co_return;
    }
};

}  // namespace tavirelo::test
