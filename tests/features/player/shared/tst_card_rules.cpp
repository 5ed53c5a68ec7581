// The rules beside the cards: the resume notice claimed once per engine and episode, the card texts and
// the previous episode.

#include "features/player/shared/player_card_text.h"
#include "features/player/shared/previous_episode.h"
#include "features/player/shared/resume_notice.h"
#include "fake_desktop_engine.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::player;
using namespace Qt::StringLiterals;

namespace {

PlaybackRequest episode(const QString& episodeId, int resumeSec, const QString& movieId = u"tien-nghich"_s) {
    PlaybackRequest request;
    request.movieId = movieId;
    request.episodeId = episodeId;
    request.resumeSec = resumeSec;
    return request;
}

// The claims of the statuses a view sees, in order, as texts: the second or "none".
QStringList claims(const test::FakeDesktopEngine& engine, const QList<std::optional<PlaybackRequest>>& statuses) {
    QStringList answers;
    for (const auto& request : statuses) {
        const std::optional<int> second = claimResumeNotice(engine, request);
        answers.append(second ? QString::number(*second) : u"none"_s);
    }
    return answers;
}

}  // namespace

class TestCardRules : public QObject {
    Q_OBJECT

private slots:
    void resumeIsAnnouncedOncePerEngineAndEpisode() {
        test::FakeDesktopEngine engine;
        // Statuses of episode 5, then 6, then 5 again (the last claimed is what counts), a second title
        // with the same episode id, and a status with no request.
        QCOMPARE(claims(engine, {episode(u"5"_s, 754), episode(u"5"_s, 754), episode(u"6"_s, 30),
                                 episode(u"6"_s, 31), episode(u"5"_s, 754), episode(u"5"_s, 754, u"dau-pha"_s),
                                 std::nullopt}),
                 QStringList({u"754"_s, u"none"_s, u"30"_s, u"none"_s, u"754"_s, u"754"_s, u"none"_s}));
        QCOMPARE(resumeNoticeText(754), u"Đang xem tiếp từ 12:34"_s);

        // Re-opening the same episode in the same engine shows none; another engine shows its own.
        QCOMPARE(claims(engine, {episode(u"5"_s, 754, u"dau-pha"_s)}), QStringList({u"none"_s}));
        test::FakeDesktopEngine other;
        QCOMPARE(claims(other, {episode(u"5"_s, 754, u"dau-pha"_s)}), QStringList({u"754"_s}));
    }

    // A start at 0 records its key: a later status of that episode with a position never announces.
    void aStartAtZeroAnnouncesNothingForThatEpisode() {
        test::FakeDesktopEngine engine;
        QCOMPARE(claims(engine, {episode(u"5"_s, 0), episode(u"5"_s, 120), episode(u"6"_s, -3)}),
                 QStringList({u"none"_s, u"none"_s, u"none"_s}));
    }

    void aDestroyedEnginesEntryIsGone() {
        ResumeNoticeMemory memory;
        auto first = std::make_unique<test::FakeDesktopEngine>();
        test::FakeDesktopEngine second;
        QCOMPARE(memory.claim(*first, episode(u"5"_s, 754)), 754);
        QCOMPARE(memory.claim(*first, episode(u"6"_s, 20)), 20);
        QCOMPARE(memory.claim(second, episode(u"5"_s, 754)), 754);
        QCOMPARE(memory.size(), 2);
        first.reset();
        QCOMPARE(memory.size(), 1);
        QCOMPARE(memory.claim(second, episode(u"5"_s, 754)), std::nullopt);
    }

    void texts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("up next") << upNextText(u"Tập 6 - Hẹn ước"_s, 4) << u"Tập kế: Tập 6 - Hẹn ước sau 4 giây"_s;
        QTest::newRow("under a minute") << resumeNoticeText(7) << u"Đang xem tiếp từ 00:07"_s;
        QTest::newRow("from an hour") << resumeNoticeText(3661) << u"Đang xem tiếp từ 1:01:01"_s;
    }
    void texts() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    void previousEpisode_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<std::optional<QString>>("previous");
        QTest::newRow("fourth") << u"e4"_s << std::optional(u"e3"_s);
        QTest::newRow("second") << u"e2"_s << std::optional(u"e1"_s);
        QTest::newRow("first") << u"e1"_s << std::optional<QString>();
        QTest::newRow("not listed") << u"e9"_s << std::optional<QString>();
    }
    void previousEpisode() {
        QFETCH(QString, current);
        QFETCH(std::optional<QString>, previous);
        const QList<PlayerEpisodeItem> episodes{{u"e1"_s, u"Tập 1"_s}, {u"e2"_s, u"Tập 2"_s}, {u"e3"_s, u"Tập 3"_s},
                                                {u"e4"_s, u"Tập 4"_s}};
        QCOMPARE(previousEpisodeIdOf(episodes, current), previous);
        QCOMPARE(previousEpisodeIdOf({}, current), std::nullopt);
    }
};

QTEST_MAIN(TestCardRules)
#include "tst_card_rules.moc"
