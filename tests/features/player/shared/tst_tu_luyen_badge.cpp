// The cultivation badge offscreen, its count and the figure's beat on one virtual clock: its two sizes, the
// flash with its rising pill, what assistive technology reads, and a figure that stands still when the
// platform asks for fewer animations while the counter runs on.

#include "features/player/shared/tu_luyen_bar.h"

#include "fake_desktop_engine.h"
#include "snippet_view.h"
#include "toolkit/async/clock_providers.h"
#include "toolkit/async/virtual_clock.h"

#include <QtQml/QQmlEngine>
#include <QtQml/QQmlProperty>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::player;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

const QByteArray kBadge = R"(
import QtQuick
import Tavirelo
Item {
    property alias badge: badge
    TuLuyenBadge { id: badge; x: 100; y: 60 }
}
)";

// A badge over a playing engine; the scope's clock drives the figure's beat, the same clock the count.
struct Stand {
    VirtualClock clock;
    test::FakeDesktopEngine engine;
    TuLuyenBar bar{SessionClock(clock, clock)};
    test::SnippetView view{kBadge,
                           {.size = {400, 300},
                            .overrides = {{clockProvider.overrideWithValue(static_cast<Clock*>(&clock)),
                                           timerFactoryProvider.overrideWithValue(static_cast<TimerFactory*>(&clock))}},
                            .rootFillsWindow = true}};

    explicit Stand(bool compact = false) {
        badge()->setProperty("compact", compact);
        badge()->setProperty("bar", QVariant::fromValue<QObject*>(&bar));
        engine.edit([](DesktopPlayerStatus& status) { status.state = PlayerState::playing; });
        bar.setEngine(&engine);
    }
    ~Stand() { accessibility()->setProperty("reduceMotion", false); }

    QQuickItem* badge() const { return view.root()->property("badge").value<QQuickItem*>(); }
    QQuickItem* item(const QString& name) const { return view.find(name); }
    QObject* accessibility() const {
        QQmlEngine* engine = qmlEngine(view.root());
        return engine->singletonInstance<QObject*>(qmlTypeId("Tavirelo", 1, 0, "KxAccessibility"));
    }
    double phase() const { return item(u"nguoi-tu-luyen"_s)->property("phase").toDouble(); }
};

}  // namespace

class TestTuLuyenBadge : public QObject {
    Q_OBJECT

private slots:
    void sizes_data() {
        QTest::addColumn<bool>("compact");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("figure");
        QTest::newRow("full") << false << 100.0 << 76.0;
        QTest::newRow("compact") << true << 84.0 << 60.0;
    }
    void sizes() {
        QFETCH(bool, compact);
        QFETCH(double, width);
        QFETCH(double, figure);
        Stand stand(compact);
        QVERIFY(QTest::qWaitForWindowExposed(&stand.view.window()));
        stand.clock.advance(61s);
        const QRectF box = stand.view.rectOf(u"tu-luyen-box"_s);
        QCOMPARE(box.width(), width);
        QCOMPARE(stand.badge()->height(), box.height());
        QCOMPARE(stand.view.rectOf(u"nguoi-tu-luyen"_s).size(), QSizeF(figure, figure));
        // The counter, shrunk to fit, stays inside the box, under the figure.
        auto* counter = stand.item(u"tu-luyen-counter"_s);
        QCOMPARE(counter->property("text").toString(), u"+1 · 1s/60s"_s);
        QVERIFY(!counter->property("truncated").toBool());
        const QRectF text = stand.view.rectOf(u"tu-luyen-counter"_s);
        QVERIFY(box.contains(QRectF(text.x() + (text.width() - counter->property("contentWidth").toDouble()) / 2,
                                    text.y(), counter->property("contentWidth").toDouble(), text.height())));
        QVERIFY(text.top() >= stand.view.rectOf(u"nguoi-tu-luyen"_s).bottom() + 2);
    }

    // The minute completes: gold counter and border, and the pill "+1 tu vi" rising 14 px and fading over five
    // ticks above the box's top right corner; then the badge is quiet again.
    void flashRisesAndFades() {
        Stand stand;
        QVERIFY(QTest::qWaitForWindowExposed(&stand.view.window()));
        auto* pill = stand.item(u"tu-luyen-pill"_s);
        auto* box = stand.item(u"tu-luyen-box"_s);
        const QColor quietBorder = box->property("border").value<QObject*>()->property("color").value<QColor>();
        stand.clock.advance(59'800ms);
        QCOMPARE(stand.badge()->property("counterText").toString(), u"59s/60s"_s);
        QVERIFY(!pill->isVisible());

        QList<double> tops;
        QList<double> opacities;
        for (int tick = 0; tick < 5; ++tick) {
            stand.clock.advance(200ms);
            QVERIFY(pill->isVisible());
            tops.append(pill->y());
            opacities.append(pill->opacity());
        }
        QCOMPARE(stand.item(u"tu-luyen-pill-text"_s)->property("text").toString(), u"+1 tu vi"_s);
        for (int tick = 0; tick < 5; ++tick) {
            const double t = (tick + 1) / 6.0;
            QVERIFY(std::abs(tops[tick] - (-6 - 14 * t)) < 1e-6);
            QVERIFY(std::abs(opacities[tick] - (1 - t)) < 1e-6);
        }
        const QRectF pillBox = stand.view.rectOf(u"tu-luyen-pill"_s);
        QCOMPARE(pillBox.right(), stand.view.rectOf(u"tu-luyen-box"_s).right() - 6);
        stand.clock.advance(200ms);
        QVERIFY(!pill->isVisible());
        QCOMPARE(box->property("border").value<QObject*>()->property("color").value<QColor>(), quietBorder);

        auto accessible = [&](const char* property) {
            return QQmlProperty(stand.badge(), QString::fromLatin1(property), qmlContext(stand.badge())).read().toString();
        };
        QCOMPARE(accessible("Accessible.name"), u"Đang tu luyện"_s);
        QCOMPARE(accessible("Accessible.description"), u"+1 · 1s/60s"_s);
    }

    // The figure's beat follows playing; with reduced animations it keeps its phase while the counter runs.
    void reducedAnimationsStillTheFigure() {
        Stand stand;
        QVERIFY(QTest::qWaitForWindowExposed(&stand.view.window()));
        stand.clock.advance(900ms);
        QVERIFY(std::abs(stand.phase() - 0.25) < 0.02);

        stand.accessibility()->setProperty("reduceMotion", true);
        const double still = stand.phase();
        stand.clock.advance(2s);
        QCOMPARE(stand.phase(), still);
        QCOMPARE(stand.badge()->property("counterText").toString(), u"2s/60s"_s);
        QCOMPARE(stand.clock.activeTimers(), 1);  // the count's alone

        stand.accessibility()->setProperty("reduceMotion", false);
        stand.engine.edit([](DesktopPlayerStatus& status) { status.state = PlayerState::paused; });
        stand.clock.advance(2s);
        QCOMPARE(stand.phase(), still);
        QCOMPARE(stand.clock.activeTimers(), 0);
    }
};

QTEST_MAIN(TestTuLuyenBadge)
#include "tst_tu_luyen_badge.moc"
