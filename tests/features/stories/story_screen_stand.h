// The story screens in the routed application, in a window, against the local stand-in; narration goes to
// scripted engines whose calls the test reads.
#pragma once

#include "../auth/login_screen_stand.h"
#include "data/story/story_library.h"
#include "data/story/story_providers.h"
#include "fake_story_audio_engine.h"
#include "features/stories/audio/story_audio_providers.h"

#include <QtCore/QPointer>

namespace tavirelo::test {

struct StoryStand : LoginScreenStand {
    static inline const QString kNarrated = QStringLiteral("tieng-sao-ben-song-huong");

    std::shared_ptr<QStringList> audioCalls = std::make_shared<QStringList>();
    QPointer<FakeStoryAudioEngine> engine;  // the last one made
    DbStoryPrefs prefs{session.database};

    explicit StoryStand(layout::DeviceKind kind = layout::DeviceKind::desktop) : LoginScreenStand(kind) {
        QSslConfiguration::setDefaultConfiguration(server().sslConfiguration());
        extraOverrides.push_back(storyAudioEngineFactoryProvider.overrideWithValue(
            [this]() -> std::unique_ptr<StoryAudioEngine> {
                auto made = std::make_unique<FakeStoryAudioEngine>();
                made->calls = audioCalls;
                engine = made.get();
                return made;
            }));
    }

    // The screens go first; the library writes they started (on the screens' own store) end before the
    // database closes.
    ~StoryStand() {
        if (!scope) return;
        view.reset();
        QTest::qWait(50);
        settleLibraryWrites();
    }

    // Waits for the library changes the screens queued on their store.
    void settleLibraryWrites() {
        StoryPrefs* used = scope->read(storyPrefsProvider);
        for (const QString& key : {StoryLibraryX::kHistoryKey, StoryLibraryX::kFavoritesKey})
            waitForTask([](StoryPrefs* store, QString list) -> QCoro::Task<> {
                const AsyncLock::Guard guard = co_await store->listChanges().lock(list);
            }(used, key));
    }

    DevServer& server() { return session.s.server; }
    VirtualClock& clock() { return session.s.clock; }
    int requests(const QString& path) { return server().requestCount(QStringLiteral("/api/v1/stories/") + path); }
    QStringList query(const QString& path) { return server().lastQueryItems(QStringLiteral("/api/v1/stories/") + path); }

    QObject* state(const QString& screen, const char* property) const {
        QQuickItem* item = find(screen);
        return item ? item->property(property).value<QObject*>() : nullptr;
    }
    QObject* reader() const { return state(QStringLiteral("story-reader-screen"), "reader"); }
    QObject* list() const { return state(QStringLiteral("story-list-screen"), "listState"); }
    QObject* detail() const { return state(QStringLiteral("story-detail-screen"), "detailState"); }
    QObject* library() const { return state(QStringLiteral("story-library-screen"), "libraryState"); }

    QString text(const QString& name) const {
        QQuickItem* item = find(name);
        return item ? item->property("text").toString() : QString();
    }
    // The audio opens asked of the engines: "open <url> <play> <start ms>".
    QStringList opens() const { return audioCalls->filter(QStringLiteral("open ")); }
    QList<StoryMark> history() { return waitForTask(StoryLibraryX(prefs).history()); }
    QList<StoryMark> favorites() { return waitForTask(StoryLibraryX(prefs).favorites()); }
    void favour(const QString& slug, const QString& title) {
        waitForTask(StoryLibraryX(prefs).toggleFavorite(StoryMark{.slug = slug, .title = title, .at = QDateTime::currentDateTime()}));
    }
    // Types into a text field as a user would, one key at a time.
    void typeInto(const QString& field, const QString& text) {
        QQuickItem* input = find(find(field), QStringLiteral("kx-field-input"));
        input->forceActiveFocus();
        for (const QChar c : text) QTest::keyClick(view.get(), c.toLatin1() ? c.toLatin1() : ' ');
    }
};

}  // namespace tavirelo::test
