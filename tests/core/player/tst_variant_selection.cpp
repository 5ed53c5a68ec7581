// Display capabilities, the variant choice for a display and a network, the menu, and the remembered pick.

#include "core/player/variant_choice_store.h"
#include "core/player/variant_selection.h"

#include "task_wait.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

using namespace tavirelo::player;
using tavirelo::db::AppDatabase;
using tavirelo::layout::DeviceKind;
using tavirelo::test::waitForTask;

namespace {

// Builds a source from the few values a test cares about. The defaults give an HLS, 24 fps,
// 1080-line H.264 SDR source, and a kbps of 0 stands for an unknown bitrate, so the bandwidth
// check stays out of the way unless a test sets it.
PlaySource source(const char* id, SourceVariant variant, SourceKind kind = SourceKind::hls, int fps = 24,
                  int height = 1080, const char* codec = "h264", const char* range = "sdr",
                  std::optional<QString> dvProfile = std::nullopt, double kbps = 0) {
    PlaySource s;
    s.id = QLatin1String(id);
    s.variant = variant;
    s.kind = kind;
    s.fps = fps;
    s.bitrateAvgKbps = kbps;
    // The width assumes 16:9 and multiplies before dividing, so 1080 gives 1920 and 480 gives 853
    // in whole numbers. The frame rate goes into both the source and its video description, so the
    // two agree.
    s.video = SourceVideo{QLatin1String(codec), height * 16 / 9, height, double(fps), QLatin1String(range), dvProfile};
    return s;
}

// This one has 4K HEVC Main10 and a height of 2160 but no HDR output and a refresh rate of 0, so
// neither fit nor refresh rate interferes with tests about ranking.
const DisplayCaps sdrDesktop = defaultDisplayCaps;
// Dolby Vision and the refresh rate keep their defaults, false and 0, which capsValues spells out
// in full.
const DisplayCaps hdrDesktop{.hdr10 = true, .hevcMain10_4k = true, .maxHeight = 2160, .desktopHdrOutput = true};

// Gives the id of the first option marked as recommended, or a null string if none is. Qt treats
// null and empty strings as equal, so rows that expect no recommendation can simply say "".
QString recommendedId(const VariantSelection& selection) {
    for (const VariantOption& option : selection.options)
        if (option.recommended)
            return option.source.id;
    return {};
}

}  // namespace

// The data tables below store these types in columns, and QFETCH takes them back out by meta type.
Q_DECLARE_METATYPE(DisplayCaps)
Q_DECLARE_METATYPE(DeviceKind)

class TestVariantSelection : public QObject {
    Q_OBJECT

private slots:
    // The limit is the smaller of the given height and 1080, so 1079 stays as it is while 2160
    // drops. A height of 0 or below is no usable limit and becomes 1080 rather than surviving as
    // the smaller number.
    void decodeLimit_data() {
        QTest::addColumn<int>("maxHeight");
        QTest::addColumn<int>("limited");
        QTest::newRow("2160") << 2160 << 1080;
        QTest::newRow("1080") << 1080 << 1080;
        QTest::newRow("1079") << 1079 << 1079;
        QTest::newRow("720") << 720 << 720;
        QTest::newRow("0") << 0 << 1080;
        QTest::newRow("-1") << -1 << 1080;
    }
    void decodeLimit() {
        QFETCH(int, maxHeight);
        // The order is HDR10, Dolby Vision, 4K HEVC Main10, height, desktop HDR output, refresh
        // rate. Each flag starts as true, so one that the limit clears can be told from one that
        // it leaves alone.
        const DisplayCaps caps{true, true, true, maxHeight, true, 144};
        const DisplayCaps limited = caps.withDecodeLimit();
        QTEST(limited.maxHeight, "limited");
        // The limit takes away the two demanding decoder abilities, while what the screen itself
        // can show, HDR and its refresh rate, must survive.
        QVERIFY(!limited.hevcMain10_4k && !limited.dolbyVision);
        QVERIFY(limited.hdr10 && limited.desktopHdrOutput);
        QCOMPARE(limited.maxRefreshHz, 144);
    }

    void capsValues() {
        QCOMPARE(defaultDisplayCaps.toApiJson(), (QJsonObject{{"dolbyVision", false}, {"hdr", false}}));
        // The call returns a changed copy; hdrDesktop is const and stays at 0 Hz for the other
        // tests.
        const DisplayCaps refreshed = hdrDesktop.withMaxRefreshHz(144);
        QCOMPARE(refreshed.maxRefreshHz, 144);
        QVERIFY(refreshed.hdr10 && refreshed.desktopHdrOutput);
        QCOMPARE(refreshed, (DisplayCaps{true, false, true, 2160, true, 144}));
        // Equal capabilities must hash alike, or lookups in hashed containers would miss them.
        QCOMPARE(qHash(refreshed), qHash(DisplayCaps{true, false, true, 2160, true, 144}));
        QCOMPARE(defaultDisplayCaps.toString(),
                 QStringLiteral("DisplayCaps(hdr10: false, dolbyVision: false, hevcMain10_4k: true, maxHeight: 2160, "
                                "desktopHdrOutput: false, maxRefreshHz: 0)"));
        StaticDisplayCapsProvider provider(hdrDesktop);
        QCOMPARE(waitForTask(provider.read()), hdrDesktop);
    }

    // Each row gives a display, a device kind and the sources on offer, with the id that should
    // win. The ids are listed so that the winner is often not first, which shows that ranking and
    // not list position decides.
    void recommended_data() {
        QTest::addColumn<DisplayCaps>("caps");
        QTest::addColumn<DeviceKind>("device");
        QTest::addColumn<QList<PlaySource>>("sources");
        QTest::addColumn<QString>("recommended");
        // The three differ only in variant: their codec and range are the same defaults, so the
        // variant alone moves the result between the next two rows.
        const QList<PlaySource> three{source("std", SourceVariant::standard), source("hdr", SourceVariant::hdr),
                                      source("sdr", SourceVariant::sdr)};
        QTest::newRow("desktop without HDR output") << sdrDesktop << DeviceKind::desktop << three << "sdr";
        QTest::newRow("desktop with HDR output") << hdrDesktop << DeviceKind::desktop << three << "hdr";
        QTest::newRow("TV without HDR: hdr ranks after h264")
            << sdrDesktop << DeviceKind::tv
            << QList{source("hdr", SourceVariant::hdr), source("h264", SourceVariant::h264)} << "h264";
        // On a TV, HDR10 is enough for the HDR source to win, without the desktop HDR output flag
        // that hdrDesktop sets.
        QTest::newRow("TV with HDR10") << DisplayCaps{.hdr10 = true, .hevcMain10_4k = true, .maxHeight = 2160}
                                       << DeviceKind::tv
                                       << QList{source("hq", SourceVariant::hq), source("hdr", SourceVariant::hdr)}
                                       << "hdr";
        // Both sources have the same variant and fit, so the kind breaks the tie, and mkv wins
        // although it is listed second.
        QTest::newRow("mkv before hls without a choice")
            << sdrDesktop << DeviceKind::desktop
            << QList{source("h", SourceVariant::sdr), source("m", SourceVariant::sdr, SourceKind::mkv)} << "m";
        QTest::newRow("Dolby Vision profile 5 is never recommended")
            << hdrDesktop << DeviceKind::desktop
            << QList{source("dv5", SourceVariant::hdr, SourceKind::hls, 24, 1080, "hevc", "dv", "5"),
                     source("h264", SourceVariant::h264)}
            << "h264";
        // The spaces around the 7 must not hide the profile.
        QTest::newRow("profile 7 is unsupported")
            << hdrDesktop << DeviceKind::desktop
            << QList{source("dv7", SourceVariant::hdr, SourceKind::hls, 24, 1080, "hevc", "dv", " 7 "),
                     source("h264", SourceVariant::h264)}
            << "h264";
        // A profile with a minor number is judged by its major part, so 7.6 is refused like 7,
        // while 8.1 in the next row passes.
        QTest::newRow("profile 7.6 is unsupported")
            << hdrDesktop << DeviceKind::desktop
            << QList{source("dv7", SourceVariant::hdr, SourceKind::hls, 24, 1080, "hevc", "dv", "7.6"),
                     source("h264", SourceVariant::h264)}
            << "h264";
        // This display reports no Dolby Vision, yet the profile 8.1 source still wins on the
        // strength of its HDR output.
        QTest::newRow("profile 8.1 is fine")
            << hdrDesktop << DeviceKind::desktop
            << QList{source("dv8", SourceVariant::hdr, SourceKind::hls, 24, 1080, "hevc", "dv", "8.1"),
                     source("h264", SourceVariant::h264)}
            << "dv8";
        // Both sources have 2160 lines against a limit of 1080. Heavy only lowers the rank, so one
        // of them is still recommended, and the variant order then puts sdr before hq.
        QTest::newRow("a heavy source when all are heavy")
            << DisplayCaps{.hevcMain10_4k = true, .maxHeight = 1080} << DeviceKind::desktop
            << QList{source("uhd-sdr", SourceVariant::sdr, SourceKind::hls, 24, 2160),
                     source("uhd-hq", SourceVariant::hq, SourceKind::hls, 24, 2160)}
            << "uhd-sdr";
        // Fit is weighed before variant: sdr would normally beat h264, but at 2160 lines it is
        // heavy here.
        QTest::newRow("good before heavy")
            << DisplayCaps{.hevcMain10_4k = true, .maxHeight = 1080} << DeviceKind::desktop
            << QList{source("uhd", SourceVariant::sdr, SourceKind::hls, 24, 2160),
                     source("fhd", SourceVariant::h264, SourceKind::hls, 24, 1080)}
            << "fhd";
        QTest::newRow("24 fps before 60 fps") << sdrDesktop << DeviceKind::desktop
                                              << QList{source("60", SourceVariant::sdr, SourceKind::hls, 60),
                                                       source("24", SourceVariant::sdr, SourceKind::hls, 24)}
                                              << "24";
        // The 60 fps source has the better kind and the better variant, yet loses because 60
        // frames do not fit into 50 Hz. The refresh rate therefore outweighs both.
        QTest::newRow("60 fps behind 30 fps at 50 Hz")
            << sdrDesktop.withMaxRefreshHz(50) << DeviceKind::desktop
            << QList{source("60", SourceVariant::sdr, SourceKind::mkv, 60),
                     source("30", SourceVariant::h264, SourceKind::hls, 30)}
            << "30";
        QTest::newRow("no sources") << sdrDesktop << DeviceKind::desktop << QList<PlaySource>{} << "";
        // An unsupported source is not picked even when nothing else is on offer, unlike a heavy
        // one.
        QTest::newRow("all unsupported")
            << hdrDesktop << DeviceKind::desktop
            << QList{source("dv5", SourceVariant::dv, SourceKind::hls, 24, 1080, "hevc", "dv", "5")} << "";
    }
    void recommended() {
        QFETCH(DisplayCaps, caps);
        QFETCH(DeviceKind, device);
        QFETCH(QList<PlaySource>, sources);
        QFETCH(QString, recommended);
        const VariantSelection selection = selectVariant(caps, device, sources);
        QCOMPARE(recommendedId(selection), recommended);
        // With no sources, or only unsupported ones, nothing is selected, so the value is tested
        // before its id is read.
        QCOMPARE(selection.selected ? selection.selected->id : QString(), recommended);
        QVERIFY(!selection.fromChoice);
        // Unsupported sources stay in the list as options; they are only passed over for the
        // recommendation.
        QCOMPARE(selection.options.size(), sources.size());
    }

    void preferences() {
        const QList<PlaySource> rates{source("24", SourceVariant::sdr, SourceKind::hls, 24),
                                      source("60", SourceVariant::sdr, SourceKind::hls, 60)};
        // The preference turns round the usual order, in which 24 fps comes before 60.
        QCOMPARE(selectVariant(sdrDesktop, DeviceKind::desktop, rates, {.preferHighFrameRate = true}).selected->id,
                 QStringLiteral("60"));
        // The preference gives way when the display cannot keep up: at 50 Hz the 60 fps source
        // falls behind again.
        QCOMPARE(selectVariant(sdrDesktop.withMaxRefreshHz(50), DeviceKind::desktop, rates, {.preferHighFrameRate = true})
                     .selected->id,
                 QStringLiteral("24"));

        // The second source has the standard variant but an hdr10 range, so a preference for HDR
        // must look at the video's range and not just at the variant. It wins here even though the
        // desktop has no HDR output.
        const QList<PlaySource> ranges{source("sdr", SourceVariant::sdr),
                                       source("std-hdr", SourceVariant::standard, SourceKind::hls, 24, 1080, "hevc", "hdr10")};
        QCOMPARE(selectVariant(sdrDesktop, DeviceKind::desktop, ranges, {.preferVariant = SourceVariant::hdr}).selected->id,
                 QStringLiteral("std-hdr"));
    }

    // A source needs one and a half times its average bitrate. 7000 kbps needs 10.5 Mbps, more
    // than the measured 10, and is heavy; 6000 kbps needs 9 and is good. A 0 on either side means
    // unknown, and the check is then skipped.
    void bandwidth_data() {
        QTest::addColumn<double>("mbps");
        QTest::addColumn<double>("kbps");
        QTest::addColumn<SourceFit>("fit");
        QTest::newRow("10 < 10.5") << 10.0 << 7000.0 << SourceFit::heavy;
        QTest::newRow("10 >= 9") << 10.0 << 6000.0 << SourceFit::good;
        QTest::newRow("not measured") << 0.0 << 7000.0 << SourceFit::good;
        QTest::newRow("bitrate unknown") << 1.0 << 0.0 << SourceFit::good;
    }
    void bandwidth() {
        QFETCH(double, mbps);
        QFETCH(double, kbps);
        // The empty braces leave the Dolby Vision profile unset, so that the bitrate after it can
        // be given.
        QTEST(sourceFit(source("s", SourceVariant::sdr, SourceKind::hls, 24, 1080, "h264", "sdr", {}, kbps), sdrDesktop, mbps),
              "fit");
    }

    void decoderLimits() {
        // The height limit of 2160 admits the three sources below, so only the missing 4K HEVC
        // Main10 ability can make one heavy.
        const DisplayCaps noMain10{.hevcMain10_4k = false, .maxHeight = 2160};
        // The codec name h265 counts as HEVC, not only the spelling hevc.
        QCOMPARE(sourceFit(source("hevc", SourceVariant::hdr, SourceKind::mkv, 24, 2160, "h265"), noMain10),
                 SourceFit::heavy);
        QCOMPARE(sourceFit(source("avc", SourceVariant::sdr, SourceKind::mkv, 24, 2160, "h264"), noMain10), SourceFit::good);
        // 1088 is 1080 rounded up to a multiple of 16, a common coded height for full HD, so it
        // must not count as 4K.
        QCOMPARE(sourceFit(source("hevc", SourceVariant::hdr, SourceKind::mkv, 24, 1088, "hevc"), noMain10), SourceFit::good);
    }

    void refreshNote() {
        const PlaySource smooth = source("60", SourceVariant::sdr, SourceKind::hls, 60);
        const auto noteAt = [&](int hz) {
            // One source gives one option, so index 0 exists.
            return selectVariant(sdrDesktop.withMaxRefreshHz(hz), DeviceKind::desktop, {smooth}).options[0].refreshNote();
        };
        // The note appears only when the display is clearly slower than the source. 59 Hz is close
        // enough to 60 fps to pass, and 0 means the rate is unknown, so nothing can be said.
        QCOMPARE(noteAt(50), std::optional<QString>(QStringLiteral("Màn hình chỉ hỗ trợ 50 Hz")));
        QCOMPARE(noteAt(60), std::nullopt);
        QCOMPARE(noteAt(59), std::nullopt);
        QCOMPARE(noteAt(0), std::nullopt);
    }

    void rememberedChoice() {
        const QList<PlaySource> sources{source("hq-hls-24", SourceVariant::hq, SourceKind::hls, 24, 2160),
                                        source("hq-hls-60", SourceVariant::hq, SourceKind::hls, 60, 2160),
                                        source("hq-mkv-60", SourceVariant::hq, SourceKind::mkv, 60, 2160),
                                        source("sdr", SourceVariant::sdr, SourceKind::hls, 24, 1080)};
        // With a limit of 1080 the three hq sources are heavy, so a remembered pick has to win
        // against the ranking and not with its help.
        const DisplayCaps small{.hevcMain10_4k = true, .maxHeight = 1080};
        // Variant, kind and frame rate together single out one source: the first differs in frame
        // rate and the third in kind.
        const VariantChoice choice{SourceVariant::hq, SourceKind::hls, 60};
        const VariantSelection picked = selectVariant(small, DeviceKind::desktop, sources, {.choice = choice});
        QCOMPARE(picked.selected->id, QStringLiteral("hq-hls-60"));
        QVERIFY(picked.fromChoice);
        // The recommendation mark does not follow the user's pick, so the menu can show both.
        QCOMPARE(recommendedId(picked), QStringLiteral("sdr"));

        // Nothing on offer has the remembered variant, so the choice is dropped and the
        // recommendation is selected.
        const VariantSelection missing = selectVariant(small, DeviceKind::desktop, {sources[3]},
                                                       {.choice = {SourceVariant::hq, SourceKind::hls, 60}});
        QCOMPARE(missing.selected->id, QStringLiteral("sdr"));
        QVERIFY(!missing.fromChoice);
    }

    void menuOrderAndLabels() {
        // The sources are given out of order, with a different height for most of them, so that
        // the sorted order, the labels and the resolutions can be checked side by side.
        const QList<PlaySource> sources{source("h264", SourceVariant::h264),
                                        source("std-dv", SourceVariant::standard, SourceKind::hls, 24, 2160, "hevc", "dv", "8.1"),
                                        source("sdr-60", SourceVariant::sdr, SourceKind::hls, 60),
                                        source("sdr-24", SourceVariant::sdr, SourceKind::hls, 24, 720),
                                        source("sdr-mkv", SourceVariant::sdr, SourceKind::mkv, 24, 480),
                                        source("dv", SourceVariant::dv, SourceKind::mkv, 24, 1440, "hevc", "dv", "5")};
        const VariantSelection selection = selectVariant(sdrDesktop, DeviceKind::desktop, sources);
        QStringList order, labels, resolutions;
        for (const VariantOption& option : selection.options) {
            order.append(option.source.id);
            labels.append(variantLabelWithFps(option.source));
            resolutions.append(option.resolutionLabel());
        }
        // Variants come first in the order dv, sdr, standard, h264. Within sdr, mkv goes before
        // hls and then 24 fps before 60. Fit plays no part: the profile 5 source leads although it
        // is unsupported.
        QCOMPARE(order, (QStringList{"dv", "sdr-mkv", "sdr-24", "sdr-60", "std-dv", "h264"}));
        // The standard source is named after its range, here Dolby Vision, and the frame rate is
        // added for 60 fps but not for 24.
        QCOMPARE(labels, (QStringList{"Dolby Vision", "SDR", "SDR", "SDR · 60 FPS", "Dolby Vision", "H.264"}));
        QCOMPARE(resolutions, (QStringList{"1440p", "480p", "720p", "1080p", "4K", "1080p"}));
        QCOMPARE(selection.options[0].fit, SourceFit::unsupported);
        // Missing video details and details left at their defaults both give an empty label
        // instead of something like 0p.
        QCOMPARE(resolutionLabelOf(std::nullopt), QString());
        QCOMPARE(resolutionLabelOf(SourceVideo{}), QString());
        QCOMPARE(variantLabel(source("std", SourceVariant::standard, SourceKind::hls, 24, 1080, "hevc", "hlg")),
                 QStringLiteral("HDR"));
        PlaySource bare = source("bare", SourceVariant::standard);
        // Without video details a standard source has no range to be named after, so it gets the
        // plain label for the original.
        bare.video.reset();
        QCOMPARE(variantLabel(bare), QStringLiteral("Bản gốc"));
    }

    void choiceJson() {
        const VariantChoice choice{SourceVariant::hdr, SourceKind::mkv, 60};
        // QJsonObject keeps its keys sorted, hence fps first here; the stored text in
        // storeFallsBack has its own order.
        QCOMPARE(QJsonDocument(choice.toJson()).toJson(QJsonDocument::Compact),
                 QByteArray("{\"fps\":60,\"kind\":\"mkv\",\"variant\":\"hdr\"}"));
        QCOMPARE(VariantChoice::fromJson(choice.toJson()), choice);
        // Unknown text is handled by field: the variant falls back to standard, the kind becomes
        // unset, and the frame rate is cut to a whole number, 29.97 to 29.
        QCOMPARE(VariantChoice::fromJson(QJsonObject{{"variant", "4K"}, {"kind", "mp4"}, {"fps", 29.97}}),
                 (VariantChoice{SourceVariant::standard, std::nullopt, 29}));
        // A variant that is not text and a negative frame rate both count as unset, which leaves
        // the empty choice.
        QCOMPARE(VariantChoice::fromJson(QJsonObject{{"variant", 5}, {"fps", -1}}), VariantChoice{});
        // An unset variant and kind are written as null, but an unset frame rate is left out.
        QCOMPARE(VariantChoice{}.toJson(), (QJsonObject{{"variant", QJsonValue()}, {"kind", QJsonValue()}}));
    }

    // The title's pick, else the device-wide one, else none; text that is not JSON counts as absent, other
    // JSON that is not an object reads as the empty choice.
    void storeFallsBack() {
        // Declared before the database and the store, so the folder is removed only after both are
        // gone.
        QTemporaryDir folder;
        AppDatabase database([&] { return folder.filePath(QStringLiteral("tavirelo.sqlite")); });
        KvVariantChoiceStore store(database);
        const VariantChoice device{SourceVariant::sdr, SourceKind::hls, std::nullopt};
        const VariantChoice title{SourceVariant::hq, SourceKind::mkv, 60};

        QCOMPARE(waitForTask(store.read(QStringLiteral("m1"))), VariantChoice{});
        // A write for one title also sets the device-wide pick, which is why m1, with no pick of
        // its own, reads it afterwards.
        waitForTask(store.write(QStringLiteral("other"), device));
        // Compared as text, so the key order matters; the frame rate is absent because this choice
        // has none.
        QCOMPARE(waitForTask(database.getValue(QStringLiteral("player.variant._device"))),
                 std::optional<QString>(QStringLiteral("{\"variant\":\"sdr\",\"kind\":\"hls\"}")));
        QCOMPARE(waitForTask(store.read(QStringLiteral("m1"))), device);

        waitForTask(database.setValue(QStringLiteral("player.variant.m1"), QStringLiteral("{hq")));
        QCOMPARE(waitForTask(store.read(QStringLiteral("m1"))), device);
        // Valid JSON of the wrong shape stops the search: the result is the empty choice, although
        // a usable device-wide pick exists.
        waitForTask(database.setValue(QStringLiteral("player.variant.m1"), QStringLiteral("[1, 2]")));
        QCOMPARE(waitForTask(store.read(QStringLiteral("m1"))), VariantChoice{});
        waitForTask(database.setValue(QStringLiteral("player.variant.m1"), QStringLiteral("7")));
        QCOMPARE(waitForTask(store.read(QStringLiteral("m1"))), VariantChoice{});

        // Writing replaces the unusable value left under this title.
        waitForTask(store.write(QStringLiteral("m1"), title));
        QCOMPARE(waitForTask(database.getValue(QStringLiteral("player.variant.m1"))),
                 std::optional<QString>(QStringLiteral("{\"variant\":\"hq\",\"kind\":\"mkv\",\"fps\":60}")));
        QCOMPARE(waitForTask(store.read(QStringLiteral("m1"))), title);
        // The title m2 has no entry and the device-wide one is now unreadable, so both steps fail
        // and the empty choice remains.
        waitForTask(database.setValue(QStringLiteral("player.variant._device"), QStringLiteral("not json")));
        QCOMPARE(waitForTask(store.read(QStringLiteral("m2"))), VariantChoice{});
    }
};

QTEST_GUILESS_MAIN(TestVariantSelection)
#include "tst_variant_selection.moc"
