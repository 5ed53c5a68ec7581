/*
 * Checks the layout picked for a device kind, a tablet flag and a width, and that a forced layout
 * takes precedence over them. QtTest runs resolve once for each row of resolve_data, with no
 * forced layout passed in. The last test passes one in, and compares the layout this build forces
 * with the parse of its compile-time setting.
 */
#include "core/layout/app_layout.h"

#include <QtTest/QtTest>

#include <limits>

using namespace tavirelo::layout;

class TestAppLayout : public QObject {
    Q_OBJECT

private slots:
    void resolve_data() {
        QTest::addColumn<DeviceKind>("kind");
        QTest::addColumn<bool>("tablet");
        QTest::addColumn<double>("width");
        QTest::addColumn<AppLayout>("layout");
        // NaN compares false with every number, so it reaches no minimum width and the phone
        // layout is expected.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("desktop 719.9") << DeviceKind::desktop << false << 719.9 << AppLayout::phone;
        QTest::newRow("desktop 720") << DeviceKind::desktop << false << 720.0 << AppLayout::desktop;
        QTest::newRow("desktop tablet flag ignored") << DeviceKind::desktop << true << 800.0 << AppLayout::desktop;
        QTest::newRow("desktop NaN") << DeviceKind::desktop << false << nan << AppLayout::phone;
        QTest::newRow("tablet 999") << DeviceKind::handheld << true << 999.0 << AppLayout::phone;
        QTest::newRow("tablet 1000") << DeviceKind::handheld << true << 1000.0 << AppLayout::desktop;
        QTest::newRow("tablet NaN") << DeviceKind::handheld << true << nan << AppLayout::phone;
        // Without the tablet flag a handheld stays on the phone layout, even at four times the
        // width that is enough for a tablet.
        QTest::newRow("phone 4000") << DeviceKind::handheld << false << 4000.0 << AppLayout::phone;
        QTest::newRow("tv 400") << DeviceKind::tv << false << 400.0 << AppLayout::tv;
        QTest::newRow("tv 4000") << DeviceKind::tv << false << 4000.0 << AppLayout::tv;
    }

    void resolve() {
        QFETCH(DeviceKind, kind);
        QFETCH(bool, tablet);
        QFETCH(double, width);
        QFETCH(AppLayout, layout);
        QCOMPARE(resolveLayout(kind, tablet, width, std::nullopt), layout);
    }

    void forcedLayoutComesFirst() {
        for (AppLayout forced : {AppLayout::phone, AppLayout::tv, AppLayout::desktop}) {
            QCOMPARE(forcedLayoutOf(layoutName(forced)), forced);
            // Unforced, this device would give tv and the next one phone (300 is below 720), so
            // the forced value has to override both.
            QCOMPARE(resolveLayout(DeviceKind::tv, false, 4000, forced), forced);
            QCOMPARE(resolveLayout(DeviceKind::desktop, false, 300, forced), forced);
        }
        // Names match exactly: case and a leading space count, and an unknown name forces nothing.
        for (const char* setting : {"", "TV", " desktop", "tablet"}) QCOMPARE(forcedLayoutOf(setting), std::nullopt);
        QCOMPARE(buildForcedLayout(), forcedLayoutOf(QStringLiteral(TAVIRELO_FORCED_LAYOUT)));
    }
};

QTEST_GUILESS_MAIN(TestAppLayout)
#include "tst_app_layout.moc"
