// A TV scheduler the test moves by hand: it keeps every callback with its delay and runs the due ones when
// the test advances its clock.
#pragma once

#include "features/tv_login/tv_scheduler.h"

#include <QtCore/QList>

#include <algorithm>
#include <memory>

namespace tavirelo::test {

class FakeTvScheduler final : public tv::TvScheduler {
public:
    struct Entry {
        std::chrono::milliseconds delay;
        QDateTime due;
        std::function<void()> callback;
        bool cancelled = false;
    };

    QDateTime current{QDate(2026, 12, 14), QTime(20, 0), Qt::UTC};
    QList<std::shared_ptr<Entry>> entries;

    QDateTime now() const override { return current; }

    std::unique_ptr<tv::TvTask> after(std::chrono::milliseconds delay, std::function<void()> callback) override {
        auto entry = std::make_shared<Entry>(Entry{delay, current.addMSecs(delay.count()), std::move(callback)});
        entries.append(entry);
        return std::make_unique<Task>(entry);
    }

    // The delays of the callbacks still to run, soonest first.
    QList<std::chrono::milliseconds> pendingDelays() {
        dropCancelled();
        QList<std::shared_ptr<Entry>> sorted = entries;
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a->due < b->due; });
        QList<std::chrono::milliseconds> delays;
        for (const auto& entry : sorted) delays.append(entry->delay);
        return delays;
    }
    bool hasPending(std::chrono::milliseconds delay) { return pendingDelays().contains(delay); }

    // Moves the clock forward, running due callbacks in due order (those they schedule included).
    void advance(std::chrono::milliseconds duration) {
        const QDateTime target = current.addMSecs(duration.count());
        for (;;) {
            dropCancelled();
            auto next = std::min_element(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a->due < b->due; });
            if (next == entries.end() || (*next)->due > target) break;
            const std::shared_ptr<Entry> entry = *next;
            entries.erase(next);
            current = entry->due;
            entry->callback();
        }
        current = target;
    }

private:
    class Task final : public tv::TvTask {
    public:
        explicit Task(std::shared_ptr<Entry> entry) : entry_(std::move(entry)) {}
        ~Task() override { cancel(); }
        void cancel() override { entry_->cancelled = true; }

    private:
        std::shared_ptr<Entry> entry_;
    };

    void dropCancelled() {
        entries.removeIf([](const std::shared_ptr<Entry>& entry) { return entry->cancelled; });
    }
};

}  // namespace tavirelo::test
