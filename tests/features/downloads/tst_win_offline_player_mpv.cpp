// The Windows offline player page on libmpv in a real window: a downloaded 3 s MKV with its subtitle file plays
// to its end with positions, and leaving the page reports the last one and releases the episode after the engine.
#include "app/app_router.h"
#include "core/player/ass_fixtures.h"
#include "core/player/mpv_player_engine.h"
#include "core/settings/app_settings_store.h"
#include "download_engine_scope.h"
#include "features/downloads/windows/win_offline_player_page.h"
#include "routed_window.h"
#include "snippet_view.h"
#include "task_wait.h"
#include "toolkit/async/detached.h"

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::downloads::win;
using namespace Qt::StringLiterals;

// One test follows a real file through the whole chain: ffmpeg makes the clip, the router pushes
// the player page, the page asks the overridden factory for an mpv engine, and the engine's events
// are noted beside what the page reports through its arguments. The two lists of positions are
// kept apart, since one grows during play and the other on leaving.
class TestWinOfflinePlayerMpv : public QObject {
    Q_OBJECT

private slots:
    void aDownloadedFilePlaysWithPositions() {
        // Declared first and so destroyed last: the clip and the subtitle stay on disk until the
        // view and its engine are gone.
        QTemporaryDir files;
        const QString video = files.filePath(u"tap-1.mkv"_s);
        QProcess ffmpeg;
        // A generated picture without sound, 3 s at 24 frames a second, which makes 72 frames.
        ffmpeg.start(u"ffmpeg"_s, {u"-v"_s, u"error"_s, u"-y"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                                   u"testsrc=duration=3:size=320x180:rate=24"_s, u"-c:v"_s, u"mpeg4"_s, video});
        // Also taken when ffmpeg isn't installed, as waitForFinished() returns false for a process
        // that never started. The test is then skipped, not failed.
        if (!ffmpeg.waitForFinished(30000) || ffmpeg.exitCode() != 0) QSKIP("ffmpeg could not make the test file");

        router::Router router({router::Route{.path = u"/"_s, .screen = u"HomeScreen"_s},
                               router::Route{.path = kWinOfflinePlayerPath, .screen = u"WinOfflinePlayerPage"_s}});
        router.go(u"/"_s);
        // Becomes null by itself when the engine is destroyed, which is how the test sees the page
        // let go of it. The factory below captures it by reference, so it is declared before the
        // view.
        QPointer<player::MpvPlayerEngine> mpv;
        QList<double> positions;
        test::DownloadEngineScope scope;
        test::SnippetView view(
            test::kRoutedWindow, {.size = {900, 560},
                      .overrides = scope.overrides({
                          routerProvider.overrideWithValue(&router),
                          settings::playerGestureSettingsProvider.overrideWithValue(player::PlayerGestureSettings()),
                          winOfflineEngineFactoryProvider.overrideWithValue(WinOfflineEngineFactory([&] {
                              // The null audio output lets the clip play on a machine without a
                              // sound device.
                              auto made = std::make_unique<player::MpvPlayerEngine>(
                                  player::MpvEngineOptions{.audioOutput = u"null"_s, .localFiles = true});
                              mpv = made.get();
                              // Connected before the page receives the engine, so no position is
                              // missed. The engine is also the context object, so the connection
                              // ends with it.
                              QObject::connect(made.get(), &player::PlayerEngine::event, made.get(),
                                               [&](const player::PlayerEvent& event) {
                                                   if (const auto* at = std::get_if<player::PlayerPosition>(&event))
                                                       positions.append(at->positionSec);
                                               });
                              // Ownership passes to the caller here; the test keeps just the
                              // guarded pointer.
                              return std::unique_ptr<player::DesktopPlayerEngine>(std::move(made));
                          })),
                      }),
                      .rootFillsWindow = true});

        QFile subtitle(files.filePath(u"tap-1.ass"_s));
        QVERIFY(subtitle.open(QIODevice::WriteOnly));
        subtitle.write(test::kEpisodeAss.toUtf8());
        // Closing flushes the text to disk before the player is told to read it.
        subtitle.close();
        player::PlaybackRequest request;
        request.kind = player::SourceKind::mkv;
        request.url = QUrl::fromLocalFile(video).toString();
        request.subtitleUrl = QUrl::fromLocalFile(subtitle.fileName()).toString();
        QStringList log;
        QList<double> reported;
        auto* args = new WinOfflinePlayerArgs({.request = request,
                                               .close = [&log]() -> QCoro::Task<> {
                                                   log.append(u"close"_s);
                                                   co_return;
                                               },
                                               .onPosition = [&reported](double position, double) { reported.append(position); }});
        // The lambda captures nothing and takes its values as parameters. Parameters are kept in
        // the coroutine's frame, while captures would die with the lambda object at the end of
        // this statement, before the page is closed.
        runDetached([](router::Router& router, WinOfflinePlayerArgs* args) -> QCoro::Task<> {
            // Takes over the bare pointer made above, so the arguments live until the push has
            // finished and are then freed.
            const std::unique_ptr<WinOfflinePlayerArgs> owned(args);
            const QVariantMap properties{{u"args"_s, QVariant::fromValue<QObject*>(args)}};
            co_await router.push(kWinOfflinePlayerPath, properties);
        }(router, args));

        QTRY_VERIFY(mpv);
        // The clip plays in real time and mpv has to load first, so the usual timeout of a few
        // seconds would be too tight.
        QTRY_COMPARE_WITH_TIMEOUT(mpv->status().state, player::PlayerState::ended, 20000);
        // The default style keeps the downloaded file, which the styler was given by its path.
        QCOMPARE(mpv->status().request->subtitleUrl, std::optional(subtitle.fileName()));
        QVERIFY(!mpv->status().error);
        QVERIFY(positions.size() >= 2);
        // The last of the 72 frames starts at 71 / 24 = 2.96 s, so 2.9 is reached just at the end
        // of the clip. The size is checked first because constLast() needs a list that isn't
        // empty.
        QTRY_VERIFY(positions.constLast() >= 2.9);  // the next tick reports the end
        router.pop();
        QTRY_COMPARE(log, QStringList{u"close"_s});
        // Many ticks passed during play, but the page reports once, on leaving. There is no
        // further wait, so the report must have come by the time the close is seen.
        QCOMPARE(reported.size(), 1);
        QVERIFY(reported.constFirst() >= 2.9);
        QTRY_VERIFY(!mpv);
    }
};

QTEST_MAIN(TestWinOfflinePlayerMpv)
#include "tst_win_offline_player_mpv.moc"
