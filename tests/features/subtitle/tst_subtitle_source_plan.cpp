// Which subtitle file a source and a style need, and what a style change while watching asks for.

#include "features/subtitle/subtitle_source_plan.h"

#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::subtitle;
using player::SourceKind;
using player::SubtitleStyle;

namespace {

// Checks two decisions made without any file or player: subtitleSourcePlan picks the kind of
// subtitle file for a source and a style, and subtitleChangeAction tells whether a style change
// during playback needs another file. The tables combine the source kind with these shared styles,
// and the change table adds the previous style, if there was one, and whether the video has a
// subtitle.
const SubtitleStyle kDefault;
// Copies kDefault when the program starts, so it has to stay below it: constants of one source
// file are initialised in the order they are written.
const SubtitleStyle kBig = kDefault.copyWith({.fontSize = 90});
const SubtitleStyle kInfoOnly = kDefault.copyWith({.infoOnly = true});

}  // namespace

class TestSubtitleSourcePlan : public QObject {
    Q_OBJECT

private slots:
    void plan_data() {
        QTest::addColumn<SourceKind>("kind");
        QTest::addColumn<SubtitleStyle>("style");
        QTest::addColumn<SubtitleSourcePlan>("plan");
        // The default look still needs a styled file for a stream, while a file source takes the
        // external one.
        QTest::newRow("default look, stream") << SourceKind::hls << kDefault << SubtitleSourcePlan::styled;
        QTest::newRow("default look, file") << SourceKind::mkv << kDefault << SubtitleSourcePlan::external;
        // Hiding the subtitles does not count as a look of one's own, so the plan stays external.
        QTest::newRow("hidden default look, file")
            << SourceKind::mkv << kDefault.copyWith({.show = false}) << SubtitleSourcePlan::external;
        QTest::newRow("own look, file") << SourceKind::mkv << kBig << SubtitleSourcePlan::styled;
        // The info-only choice outweighs the source kind: stream and file get the same plan.
        QTest::newRow("info only, stream") << SourceKind::hls << kInfoOnly << SubtitleSourcePlan::infoOnly;
        QTest::newRow("info only, file") << SourceKind::mkv << kInfoOnly << SubtitleSourcePlan::infoOnly;
    }
    void plan() {
        QFETCH(SourceKind, kind);
        QFETCH(SubtitleStyle, style);
        QFETCH(SubtitleSourcePlan, plan);
        QCOMPARE(subtitleSourcePlan(kind, style), plan);
    }

    void changeAction_data() {
        QTest::addColumn<std::optional<SubtitleStyle>>("previous");
        QTest::addColumn<bool>("hasSubtitle");
        QTest::addColumn<SourceKind>("kind");
        QTest::addColumn<SubtitleStyle>("next");
        QTest::addColumn<SubtitleChangeAction>("action");
        using A = SubtitleChangeAction;
        // Rows must stream exactly the column's type, so the previous styles are wrapped in
        // optionals here; a bare SubtitleStyle would not match the column.
        const std::optional<SubtitleStyle> none;
        const std::optional<SubtitleStyle> big = kBig;
        const std::optional<SubtitleStyle> standard = kDefault;
        const std::optional<SubtitleStyle> infoOnly = kInfoOnly;
        // Without a subtitle there is nothing to reload, even though the look goes from size 90 to
        // the default.
        QTest::newRow("no subtitle") << big << false << SourceKind::hls << kDefault << A::none;
        QTest::newRow("no subtitle, info only") << none << false << SourceKind::mkv << kInfoOnly << A::none;
        QTest::newRow("only shown or hidden") << big << true << SourceKind::hls << kBig.copyWith({.show = false}) << A::none;
        QTest::newRow("same styled look") << big << true << SourceKind::mkv << kBig << A::none;
        QTest::newRow("styled look changes") << big << true << SourceKind::hls << kBig.copyWith({.fontSize = 40})
                                             << A::reloadStyled;
        // On a stream, a missing previous style counts as a change, so the first styled file is
        // asked for.
        QTest::newRow("first styled file") << none << true << SourceKind::hls << kDefault << A::reloadStyled;
        QTest::newRow("info only to styled") << infoOnly << true << SourceKind::hls << kDefault << A::reloadStyled;
        QTest::newRow("first info-only file") << none << true << SourceKind::mkv << kInfoOnly << A::reloadInfoOnly;
        // Between two info-only styles the font size is ignored and the time offset decides: size
        // 30 changes nothing, while an offset of 0.5 in the next row reloads.
        QTest::newRow("info only, same offset")
            << infoOnly << true << SourceKind::mkv << kInfoOnly.copyWith({.fontSize = 30}) << A::none;
        QTest::newRow("info only, offset changes")
            << infoOnly << true << SourceKind::hls << kInfoOnly.copyWith({.timeOffsetSec = 0.5}) << A::reloadInfoOnly;
        // Going back to the default look on a file swaps the styled subtitle for the external one.
        // The two rows below need no swap, since a default or missing previous style means that no
        // styled file has to be replaced.
        QTest::newRow("file back to the default look") << big << true << SourceKind::mkv << kDefault << A::reloadExternal;
        QTest::newRow("file keeps the default look") << standard << true << SourceKind::mkv << kDefault << A::none;
        QTest::newRow("file, first default look") << none << true << SourceKind::mkv << kDefault << A::none;
    }
    void changeAction() {
        QFETCH(std::optional<SubtitleStyle>, previous);
        QFETCH(bool, hasSubtitle);
        QFETCH(SourceKind, kind);
        QFETCH(SubtitleStyle, next);
        QFETCH(SubtitleChangeAction, action);
        QCOMPARE(subtitleChangeAction(previous, hasSubtitle, kind, next), action);
    }
};

QTEST_GUILESS_MAIN(TestSubtitleSourcePlan)
#include "tst_subtitle_source_plan.moc"
