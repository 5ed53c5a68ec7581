// The metered warning's rules and model: the texts by network and layout, the data estimates, and when the
// warning is due, silenced or calls for a pause.

#include "features/netquality/metered_warning.h"
#include "features/netquality/metered_warning_model.h"
#include "task_wait.h"
#include "toolkit/scope/provider_scope.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::netquality;
using namespace Qt::StringLiterals;
using layout::AppLayout;
using settings::MeteredAskAgain;
using tavirelo::test::waitForTask;


namespace {

// Checks the metered warning in two layers. The texts, estimates and yes-or-no rules are called
// directly with plain values, mostly from tables. Recording a decision and asking whether a
// warning is needed go through a provider scope with a real settings database and a fixed network.
// These networks and the episode() input are shared by the tests, so changing one of their numbers
// shifts expected sizes and texts in many rows.
const NetworkInfo kCellular{NetKind::cellular, true};
const NetworkInfo kMeteredWifi{NetKind::wifi, true};
const NetworkInfo kWifi{NetKind::wifi, false};

// The numbers make the sums easy: 8000 kbps is 1,000,000 bytes a second, so 1440 seconds come to
// 1.44 GB and one second of film to 1 MB. Without an argument there is no resume position.
MeteredWarningInput episode(std::optional<double> resumeSec = std::nullopt) {
    MeteredWarningInput input;
    input.bitrateAvgKbps = 8000;
    input.durationSec = 1440;
    input.episodeLabel = u"Tập 5"_s;
    input.resumeSec = resumeSec;
    return input;
}

// Answers with the value it was built with. The stream from changes() is given nothing here, so
// tests of a network switch call the rule itself with a previous and a next value.
class FixedSource final : public NetworkInfoSource {
public:
    explicit FixedSource(NetworkInfo now) : now(now) {}
    QCoro::Task<NetworkInfo> current() override { co_return NetworkInfo(now); }
    std::unique_ptr<NetworkInfoStream> changes() override { return std::make_unique<NetworkInfoStream>(); }
    NetworkInfo now;
};

// The settings on a real database file, the network fixed.
struct Scope {
    // The scope keeps raw pointers to the database and the source. The path is copied into the
    // lambda, so the lambda does not refer back to this object.
    explicit Scope(NetworkInfo network) : source(network) {
        database = std::make_unique<db::AppDatabase>([file = dir.filePath(u"tavirelo.sqlite"_s)] { return file; });
        scope = std::make_unique<ProviderScope>(std::vector<ProviderOverride>{
            db::appDatabaseProvider.overrideWithValue(database.get()), networkInfoSourceProvider.overrideWithValue(&source)});
    }
    void set(const settings::SettingKey& key, settings::SettingValue value) {
        // Waits for the write to finish before flushing; a flush made earlier could run before
        // there is a change to deliver.
        waitForTask(scope->notifier(settings::appSettingsProvider)->set(key, value));
        scope->flush();  // the turn of the event loop that brings the change to its readers
    }
    bool suppressed() { return scope->read(meteredWarnSuppressedProvider); }

    // Destruction runs from the bottom up: the scope lets go of the database and the source first,
    // then the database goes, and the folder with its file is removed last.
    QTemporaryDir dir;
    FixedSource source;
    std::unique_ptr<db::AppDatabase> database;
    std::unique_ptr<ProviderScope> scope;
};

}  // namespace

class TestMeteredWarning : public QObject {
    Q_OBJECT

private slots:
    void desktopOnMeteredWifi() {
        const MeteredWarningModel model = MeteredWarningModel::build(episode(), kMeteredWifi, AppLayout::desktop);
        QCOMPARE(model.headline, u"Máy đang dùng kết nối có đo lưu lượng"_s);
        QCOMPARE(model.subhead, u"Windows đặt mạng này là \"Kết nối có đo lưu lượng\""_s);
        QCOMPARE(model.watchLabel, u"Vẫn xem"_s);
        QCOMPARE(model.laterLabel, u"Tải về khi đổi mạng"_s);
        // With no lighter version in the input, the note says that only the original exists, and
        // lighterLabel below is empty for the same reason.
        QCOMPARE(model.note, u"Chỉ có bản 4K gốc, không có bản nhẹ hơn. Khi xem, góc trình phát hiện số dữ liệu đã dùng."_s);
        QCOMPARE(model.meta, u"Tập 5 · 24 phút"_s);
        QCOMPARE(model.lighterLabel, std::nullopt);
        QCOMPARE(model.resumeLabel, std::nullopt);
        QCOMPARE(model.portionLabel, u"Cả tập"_s);
    }

    void phoneOnCellular() {
        MeteredWarningInput input = episode();
        // Sizes are shown in decimal units: 600,000,000 bytes reads as 600 MB.
        input.lighterBytes = 600'000'000;
        const MeteredWarningModel model = MeteredWarningModel::build(input, kCellular, AppLayout::phone);
        QCOMPARE(model.headline, u"Bạn đang dùng mạng di động"_s);
        QCOMPARE(model.subhead, u"Xem bản 4K tốn nhiều dữ liệu di động"_s);
        QCOMPARE(model.watchLabel, u"Vẫn xem bằng dữ liệu di động"_s);
        QCOMPARE(model.laterLabel, u"Tải về khi có Wi-Fi"_s);
        QCOMPARE(model.lighterLabel, std::optional(u"Xem bản nhẹ hơn (600 MB)"_s));
        // 5 GB divided by 1.44 GB is about 3.47, which has to read as 3 and not as 3.5.
        QCOMPARE(model.note, u"Gói 4G 5 GB/ngày chỉ đủ khoảng 3 tập."_s);
        // Metered Wi-Fi on a phone: no quota hint, the plain headline.
        const MeteredWarningModel wifi = MeteredWarningModel::build(input, kMeteredWifi, AppLayout::phone);
        QCOMPARE(wifi.headline, u"Mạng đang dùng tính phí dữ liệu"_s);
        QCOMPARE(wifi.subhead, u"Xem bản 4K tốn nhiều dữ liệu"_s);
        QCOMPARE(wifi.note, QString());
    }

    // An episode's size comes from the file size if there is a positive one, otherwise from bit
    // rate times duration. Zero stands for unknown in the results, and an unknown size leaves the
    // quota note empty.
    void sizesFromBitRateOrFile_data() {
        QTest::addColumn<std::optional<qint64>>("sizeBytes");
        QTest::addColumn<std::optional<double>>("kbps");
        QTest::addColumn<std::optional<qint64>>("duration");
        QTest::addColumn<qint64>("episodeBytes");
        QTest::addColumn<qint64>("perMinute");
        QTest::addColumn<QString>("quota");
        // 8,000,000 bits a second is 1,000,000 bytes; times 1440 seconds gives 1,440,000,000, and
        // times 60 gives 60,000,000 a minute.
        QTest::newRow("8000 kbps, 24 min") << std::optional<qint64>() << std::optional(8000.0) << std::optional<qint64>(1440)
                                           << qint64(1'440'000'000) << qint64(60'000'000) << u"Gói 4G 5 GB/ngày chỉ đủ khoảng 3 tập."_s;
        // A stored size of 0 is treated like a missing one, not as an empty file.
        QTest::newRow("size 0 uses the bit rate") << std::optional<qint64>(0) << std::optional(8000.0) << std::optional<qint64>(1440)
                                                  << qint64(1'440'000'000) << qint64(60'000'000) << u"Gói 4G 5 GB/ngày chỉ đủ khoảng 3 tập."_s;
        // The bit rate would give 1.44 GB, but the file size is used. Over 24 minutes that is
        // 83,333,333 bytes a minute, the fraction dropped, and 5 GB holds 2.5 such episodes,
        // written with a decimal comma.
        QTest::newRow("a size wins") << std::optional<qint64>(2'000'000'000) << std::optional(8000.0) << std::optional<qint64>(1440)
                                     << qint64(2'000'000'000) << qint64(83'333'333) << u"Gói 4G 5 GB/ngày chỉ đủ khoảng 2,5 tập."_s;
        QTest::newRow("unknown") << std::optional<qint64>() << std::optional<double>() << std::optional<qint64>(1440)
                                 << qint64(0) << qint64(0) << QString();
        // The per-minute figure is 0 as well, although the bit rate alone would be enough to work
        // it out: without a duration both estimates count as unknown.
        QTest::newRow("no duration") << std::optional<qint64>() << std::optional(8000.0) << std::optional<qint64>()
                                     << qint64(0) << qint64(0) << QString();
    }
    void sizesFromBitRateOrFile() {
        QFETCH(std::optional<qint64>, sizeBytes);
        QFETCH(std::optional<double>, kbps);
        QFETCH(std::optional<qint64>, duration);
        QFETCH(qint64, episodeBytes);
        QFETCH(qint64, perMinute);
        QFETCH(QString, quota);
        MeteredWarningInput input;
        input.sizeBytes = sizeBytes;
        input.bitrateAvgKbps = kbps;
        input.durationSec = duration;
        // A lighter version is present in each row, as in phoneOnCellular, so the note is expected
        // to be the quota text and nothing more.
        input.lighterBytes = 1;
        const MeteredWarningModel model = MeteredWarningModel::build(input, kCellular, AppLayout::phone);
        QCOMPARE(model.episodeBytes, episodeBytes);
        QCOMPARE(model.perMinuteBytes, perMinute);
        QCOMPARE(model.note, quota);
        // Compares two truth values, so it checks both directions: an unknown size gets the
        // placeholder text, and a known one must not.
        QCOMPARE(MeteredWarningModel::sizeText(model.episodeBytes) == u"Chưa rõ"_s, episodeBytes == 0);
    }

    // A remainder of 0 bytes means that the viewer is not resuming, and it goes with the
    // whole-episode label and no resume label.
    void resumePositions_data() {
        QTest::addColumn<double>("resumeSec");
        QTest::addColumn<qint64>("remainingBytes");
        QTest::addColumn<QString>("portion");
        QTest::addColumn<std::optional<QString>>("resumeLabel");
        // 1440 − 600 leaves 840 seconds, which is 840 MB at 1 MB a second and 14 minutes; 600
        // seconds reads as 10:00.
        QTest::newRow("600 of 1440") << 600.0 << qint64(840'000'000) << u"Còn lại 14 phút"_s << std::optional(u"Xem tiếp từ 10:00"_s);
        // The 20 seconds left are rounded up to 1 minute, so the label does not say 0. The
        // position, 1420 seconds, is 23 minutes and 40 seconds.
        QTest::newRow("20 s left") << 1420.0 << qint64(20'000'000) << u"Còn lại 1 phút"_s << std::optional(u"Xem tiếp từ 23:40"_s);
        // One second in is too early to count as resuming, so the film is offered as a whole.
        QTest::newRow("at 1 s") << 1.0 << qint64(0) << u"Cả tập"_s << std::optional<QString>();
        // A position equal to the duration leaves nothing to resume, so it is treated as a fresh
        // start too.
        QTest::newRow("at the end") << 1440.0 << qint64(0) << u"Cả tập"_s << std::optional<QString>();
    }
    void resumePositions() {
        QFETCH(double, resumeSec);
        QFETCH(qint64, remainingBytes);
        QFETCH(QString, portion);
        QFETCH(std::optional<QString>, resumeLabel);
        const MeteredWarningModel model = MeteredWarningModel::build(episode(resumeSec), kCellular, AppLayout::phone);
        QCOMPARE(model.remainingBytes, remainingBytes);
        QCOMPARE(model.portionLabel, portion);
        QCOMPARE(model.resumeLabel, resumeLabel);
    }

    void tvTexts_data() {
        QTest::addColumn<NetworkInfo>("network");
        QTest::addColumn<std::optional<double>>("resumeSec");
        QTest::addColumn<bool>("known");
        QTest::addColumn<QStringList>("texts");  // title, subtitle, scope, body
        // On a TV, metered Wi-Fi is described as a phone's hotspot, so the body speaks of the
        // phone's mobile data. 1.44 GB is shown with one decimal, as 1,4 GB.
        QTest::newRow("metered wifi") << kMeteredWifi << std::optional<double>() << true
            << QStringList{u"TV đang dùng điểm phát từ điện thoại"_s, u"Wi-Fi đang dùng là mạng tính phí theo dung lượng"_s,
                           u"Tập 5 · 24 phút"_s,
                           u"Phim chỉ có bản Full HD gốc. Xem cả tập sẽ trừ khoảng 1,4 GB dữ liệu di động của điện thoại."_s};
        // Metered Ethernet gets the general wording about the network's data plan. The 840 MB is
        // what remains after 600 seconds, not the whole episode.
        QTest::newRow("metered ethernet, resuming") << NetworkInfo{NetKind::ethernet, true} << std::optional(600.0) << true
            << QStringList{u"TV đang dùng mạng tính phí"_s, u"Mạng đang dùng tính phí theo dung lượng"_s,
                           u"Tập 5 · còn lại 14 phút"_s,
                           u"Phim chỉ có bản Full HD gốc. Xem tiếp phần còn lại sẽ trừ khoảng 840 MB dữ liệu của gói mạng."_s};
        // Without a size the body warns in general terms and gives no figure, and without a
        // duration the scope is the episode label alone.
        QTest::newRow("cellular, unknown size") << kCellular << std::optional<double>() << false
            << QStringList{u"TV đang dùng dữ liệu di động"_s, u"Mạng đang dùng tính phí theo dung lượng"_s, u"Tập 5"_s,
                           u"Phim chỉ có bản Full HD gốc. Xem phim bản Full HD tốn nhiều dữ liệu."_s};
    }
    void tvTexts() {
        QFETCH(NetworkInfo, network);
        QFETCH(std::optional<double>, resumeSec);
        QFETCH(bool, known);
        QFETCH(QStringList, texts);
        MeteredWarningInput input = episode(resumeSec);
        input.heaviestLabel = u"Full HD"_s;
        // Both are cleared because they feed different texts: the bit rate is needed for the size,
        // and the duration for the size and for the minutes in the scope.
        if (!known) {
            input.bitrateAvgKbps.reset();
            input.durationSec.reset();
        }
        const MeteredWarningModel model = MeteredWarningModel::build(input, network, AppLayout::tv);
        const TvMeteredText text = TvMeteredText::from(model, network, u"Full HD"_s);
        // The extra parentheses keep the commas inside the braces from being read as separate
        // macro arguments.
        QCOMPARE((QStringList{text.title, text.subtitle, text.scopeLabel, text.body}), texts);
    }

    void tvScopeWithOnlyMinutesIsThePortion() {
        MeteredWarningInput input = episode(600);
        // With no episode label the scope consists of the portion alone, with no separator in
        // front of it and starting in lower case.
        input.episodeLabel.reset();
        input.lighterBytes = 300'000'000;
        const MeteredWarningModel model = MeteredWarningModel::build(input, kCellular, AppLayout::tv);
        const TvMeteredText text = TvMeteredText::from(model, kCellular, u"4K"_s);
        QCOMPARE(text.scopeLabel, u"còn lại 14 phút"_s);
        // Since a lighter version exists, the sentence saying that there is only the original is
        // left out; the tvTexts rows, which have none, begin with it.
        QCOMPARE(text.body, u"Xem tiếp phần còn lại sẽ trừ khoảng 840 MB dữ liệu di động của điện thoại."_s);
        QCOMPARE(text.lighterLabel, std::optional(u"Xem bản nhẹ hơn (300 MB)"_s));
    }

    void whetherToWarn_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<std::optional<NetworkInfo>>("network");
        QTest::addColumn<bool>("suppressed");
        QTest::addColumn<bool>("warn");
        // The base case, the one row that warns. The rows below each change a single input and
        // turn the answer to no.
        QTest::newRow("cellular") << true << std::optional(kCellular) << false << true;
        QTest::newRow("setting off") << false << std::optional(kCellular) << false << false;
        QTest::newRow("suppressed") << true << std::optional(kCellular) << true << false;
        QTest::newRow("unmetered") << true << std::optional(kWifi) << false << false;
        // A network that is not known yet does not warn; only a known metered one does.
        QTest::newRow("unknown") << true << std::optional<NetworkInfo>() << false << false;
        // The kind outweighs the flag: with no network there is no warning, even though metered is
        // true.
        QTest::newRow("no network") << true << std::optional(NetworkInfo{NetKind::none, true}) << false << false;
    }
    void whetherToWarn() {
        QFETCH(bool, enabled);
        QFETCH(std::optional<NetworkInfo>, network);
        QFETCH(bool, suppressed);
        QFETCH(bool, warn);
        QCOMPARE(shouldShowMeteredWarning(enabled, network, suppressed), warn);
    }

    // Playback pauses only on a change from a working unmetered network to a metered one.
    void pausingOnASwitch_data() {
        QTest::addColumn<std::optional<NetworkInfo>>("previous");
        QTest::addColumn<NetworkInfo>("next");
        QTest::addColumn<bool>("pause");
        QTest::newRow("wifi → metered wifi") << std::optional(kWifi) << kMeteredWifi << true;
        // Coming back from no network does not count as leaving an unmetered one, so landing on
        // mobile data does not pause.
        QTest::newRow("none → cellular") << std::optional(kNoNetwork) << kCellular << false;
        // With no previous value there has been no switch, even if the first network seen is
        // metered.
        QTest::newRow("first value") << std::optional<NetworkInfo>() << kCellular << false;
        QTest::newRow("metered → metered") << std::optional(kMeteredWifi) << kCellular << false;
        QTest::newRow("metered → unmetered") << std::optional(kCellular) << kWifi << false;
    }
    void pausingOnASwitch() {
        QFETCH(std::optional<NetworkInfo>, previous);
        QFETCH(NetworkInfo, next);
        QFETCH(bool, pause);
        QCOMPARE(shouldPauseForMetered(previous, next), pause);
    }

    // Only a decision to watch silences later warnings, and it does so either through the tick or
    // through the everyLaunch setting. Choosing lighter or later, or giving no answer, leaves the
    // warning active even when the box is ticked.
    void recordingADecision_data() {
        QTest::addColumn<std::optional<MeteredDecision>>("decision");
        QTest::addColumn<bool>("dontAskAgain");
        QTest::addColumn<MeteredAskAgain>("askAgain");
        QTest::addColumn<bool>("suppressed");
        const MeteredDecision watch{MeteredChoice::watch, false};
        QTest::newRow("watch") << std::optional(watch) << false << MeteredAskAgain::everyEpisode << false;
        QTest::newRow("watch, ticked") << std::optional(watch) << true << MeteredAskAgain::everyEpisode << true;
        // The second member of the decision makes no difference here: the result is the same as
        // for a ticked watch without it.
        QTest::newRow("restart, ticked") << std::optional(MeteredDecision{MeteredChoice::watch, true}) << true
                                         << MeteredAskAgain::everyEpisode << true;
        QTest::newRow("watch, every launch") << std::optional(watch) << false << MeteredAskAgain::everyLaunch << true;
        // Both reasons for silence are present, the tick and everyLaunch, and still the choice of
        // the lighter version does not silence.
        QTest::newRow("lighter, ticked") << std::optional(MeteredDecision{MeteredChoice::lighter, false}) << true
                                         << MeteredAskAgain::everyLaunch << false;
        QTest::newRow("later, ticked") << std::optional(MeteredDecision{MeteredChoice::later, false}) << true
                                       << MeteredAskAgain::everyEpisode << false;
        QTest::newRow("none, ticked") << std::optional<MeteredDecision>() << true << MeteredAskAgain::everyLaunch << false;
    }
    void recordingADecision() {
        QFETCH(std::optional<MeteredDecision>, decision);
        QFETCH(bool, dontAskAgain);
        QFETCH(MeteredAskAgain, askAgain);
        QFETCH(bool, suppressed);
        // A new scope for each row, so silence recorded by one row cannot reach the next.
        Scope scope(kCellular);
        // Stored before the decision is recorded, because the outcome depends on it: an unticked
        // watch silences under everyLaunch but not under everyEpisode.
        scope.set(settings::settingKeys::meteredAskAgain, askAgain);
        recordMeteredDecision(*scope.scope, decision, dontAskAgain);
        QCOMPARE(scope.suppressed(), suppressed);
        // Checks that the flag is really obeyed: when silenced, the request gives nothing;
        // otherwise it gives the network to warn about.
        QCOMPARE(waitForTask(meteredWarningNeeded(*scope.scope)), suppressed ? std::nullopt : std::optional(kCellular));
    }

    void theSettingTurnsTheWarningOff() {
        Scope scope(kCellular);
        // Nothing has been stored yet, so this also pins down that the warning is on by default.
        QCOMPARE(waitForTask(meteredWarningNeeded(*scope.scope)), std::optional(kCellular));
        scope.set(settings::settingKeys::meteredWarning, false);
        QCOMPARE(waitForTask(meteredWarningNeeded(*scope.scope)), std::nullopt);
        // Turning the setting back on in the same scope shows that the answer follows the current
        // value and is not kept from an earlier call.
        scope.set(settings::settingKeys::meteredWarning, true);
        QCOMPARE(waitForTask(meteredWarningNeeded(*scope.scope)), std::optional(kCellular));
        Scope unmetered(kWifi);
        QCOMPARE(waitForTask(meteredWarningNeeded(*unmetered.scope)), std::nullopt);
    }

    void settingsThatCannotLoadKeepTheWarningOn() {
        FixedSource source(kCellular);
        // A database that cannot be opened: every statement fails.
        auto broken = std::make_unique<db::AppDatabase>([] { return u"/proc/no-such-folder/tavirelo.sqlite"_s; });
        // Holds raw pointers to the two objects above, which are declared first and so outlive it.
        ProviderScope failing({db::appDatabaseProvider.overrideWithValue(broken.get()),
                               networkInfoSourceProvider.overrideWithValue(&source)});
        // The future has to finish with true instead of passing on the database error, so a failed
        // load acts like the setting being on.
        QVERIFY(waitForTask(failing.future(meteredWarnEnabledProvider)));
        QCOMPARE(waitForTask(meteredWarningNeeded(failing)), std::optional(kCellular));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the .moc file has to be included after it
// for its meta-object code to be compiled.
QTEST_MAIN(TestMeteredWarning)
#include "tst_metered_warning.moc"
