#include "core/layout/kx_layout.h"
#include "core/layout/layout_providers.h"
#include "toolkit/scope/provider_scope.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace tavirelo::layout;

namespace {

const QByteArray kSwitches = R"(
import QtQuick
import Tavirelo
Item {
    anchors.fill: parent
    property alias all: all
    property alias phoneOnly: phoneOnly
    property alias phoneAndTv: phoneAndTv
    Component { id: phone; Item { objectName: "phone" } }
    Component { id: tv; Item { objectName: "tv" } }
    Component { id: desktop; Item { objectName: "desktop" } }
    LayoutSwitch { id: all; anchors.fill: parent; phone: phone; tv: tv; desktop: desktop }
    LayoutSwitch { id: phoneOnly; phone: phone }
    LayoutSwitch { id: phoneAndTv; phone: phone; tv: tv }
}
)";

const QByteArray kDesignScale = R"(
import QtQuick
import Tavirelo
TvDesignScale {
    anchors.fill: parent
    property alias page: page
    Item { id: page; anchors.fill: parent }
}
)";

// A window showing one QML snippet, in a scope with the given overrides (or none at all).
class View {
public:
    View(const QByteArray& qml, std::optional<std::vector<ProviderOverride>> overrides, QSize size) {
        engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
        if (overrides) {
            scope_ = std::make_unique<ProviderScope>(*overrides);
            scope_->attachTo(&engine_);
        }
        window_.resize(size);
        QQmlComponent component(&engine_);
        component.setData(qml, QUrl(QStringLiteral("qrc:/test/View.qml")));
        root_ = qobject_cast<QQuickItem*>(component.create());
        if (!root_) qWarning().noquote() << component.errorString();
        root_->setParentItem(window_.contentItem());
        window_.show();
    }
    ~View() { delete root_; }

    QQuickItem* root() const { return root_; }
    QQuickItem* child(const char* name) const { return root_->property(name).value<QQuickItem*>(); }
    QString shown(const char* layoutSwitch) const {
        auto* item = child(layoutSwitch)->property("item").value<QQuickItem*>();
        return item ? item->objectName() : QString();
    }
    void resize(int width) { window_.resize(width, window_.height()); }

private:
    QQmlEngine engine_;
    std::unique_ptr<ProviderScope> scope_;
    QQuickWindow window_;
    QQuickItem* root_ = nullptr;
};

std::vector<ProviderOverride> device(DeviceKind kind, bool tablet = false) {
    return {deviceKindProvider.overrideWithValue(kind), isTabletProvider.overrideWithValue(tablet)};
}

}  // namespace

Q_DECLARE_METATYPE(tavirelo::layout::DeviceKind)

class TestLayoutViews : public QObject {
    Q_OBJECT

private slots:
    void switchShowsTheBuilderOfTheLayout_data() {
        QTest::addColumn<DeviceKind>("kind");
        QTest::addColumn<bool>("tablet");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("all");
        QTest::addColumn<QString>("phoneAndTv");
        QTest::newRow("desktop 719") << DeviceKind::desktop << false << 719 << "phone" << "phone";
        QTest::newRow("desktop 720") << DeviceKind::desktop << false << 720 << "desktop" << "phone";
        QTest::newRow("tv") << DeviceKind::tv << false << 1920 << "tv" << "tv";
        QTest::newRow("tablet 999") << DeviceKind::handheld << true << 999 << "phone" << "phone";
        QTest::newRow("tablet 1000") << DeviceKind::handheld << true << 1000 << "desktop" << "phone";
    }

    void switchShowsTheBuilderOfTheLayout() {
        QFETCH(DeviceKind, kind);
        QFETCH(bool, tablet);
        QFETCH(int, width);
        QFETCH(QString, all);
        QFETCH(QString, phoneAndTv);
        if (buildForcedLayout()) QSKIP("this build forces a layout");
        View view(kSwitches, device(kind, tablet), QSize(width, 600));
        QTRY_COMPARE(view.shown("all"), all);
        QCOMPARE(view.shown("phoneAndTv"), phoneAndTv);
        QCOMPARE(view.shown("phoneOnly"), QStringLiteral("phone"));
    }

    void resizingTheWindowSwitchesTheLayout() {
        if (buildForcedLayout()) QSKIP("this build forces a layout");
        View view(kSwitches, device(DeviceKind::desktop), QSize(1280, 720));
        QTRY_COMPARE(view.shown("all"), QStringLiteral("desktop"));
        view.resize(600);
        QTRY_COMPARE(view.shown("all"), QStringLiteral("phone"));
        view.resize(720);
        QTRY_COMPARE(view.shown("all"), QStringLiteral("desktop"));
    }

    void withoutScopeOrDeviceKindTheWidthDecides() {
        if (buildForcedLayout()) QSKIP("this build forces a layout");
        View noScope(kSwitches, std::nullopt, QSize(720, 600));
        QCOMPARE(noScope.shown("all"), QStringLiteral("desktop"));
        QCOMPARE(kxLayoutOf(noScope.root()), AppLayout::desktop);
        noScope.resize(719);
        QTRY_COMPARE(noScope.shown("all"), QStringLiteral("phone"));
        QCOMPARE(kxLayoutOf(noScope.root()), AppLayout::phone);

        QTest::ignoreMessage(QtWarningMsg, "layout: deviceKindProvider phải được ghi đè trong main");
        View noOverride(kSwitches, std::vector<ProviderOverride>{}, QSize(800, 600));
        QCOMPARE(noOverride.shown("all"), QStringLiteral("desktop"));
        QCOMPARE(kxLayoutOf(noOverride.root()), AppLayout::desktop);
    }

    void layoutOfReadsTheScope() {
        if (buildForcedLayout()) QSKIP("this build forces a layout");
        View tv(kSwitches, device(DeviceKind::tv), QSize(400, 300));
        QCOMPARE(kxLayoutOf(tv.root()), AppLayout::tv);
        View desktop(kSwitches, device(DeviceKind::desktop), QSize(719, 300));
        QCOMPARE(kxLayoutOf(desktop.root()), AppLayout::phone);
    }

    void designScale_data() {
        QTest::addColumn<bool>("active");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QSizeF>("canvas");
        QTest::addColumn<double>("scale");
        QTest::newRow("1920 by 1080") << true << QSize(1920, 1080) << QSizeF(1280, 720) << 1.5;
        QTest::newRow("1280") << true << QSize(1280, 720) << QSizeF(1280, 720) << 1.0;
        QTest::newRow("1286 is within 0.005") << true << QSize(1286, 720) << QSizeF(1286, 720) << 1.0;
        QTest::newRow("inactive") << false << QSize(1920, 1080) << QSizeF(1920, 1080) << 1.0;
    }

    void designScale() {
        QFETCH(bool, active);
        QFETCH(QSize, window);
        QFETCH(QSizeF, canvas);
        QFETCH(double, scale);
        View view(kDesignScale, std::nullopt, window);
        view.root()->setProperty("active", active);
        QQuickItem* page = view.child("page");
        QTRY_COMPARE(page->size(), canvas);
        QCOMPARE(page->parentItem()->scale(), scale);
        // One design pixel covers scale device pixels.
        QCOMPARE(view.root()->property("pixelRatio").toDouble(), page->window()->devicePixelRatio() * scale);
        const QRectF onScreen = page->mapRectToScene(QRectF(QPointF(0, 0), page->size()));
        QCOMPARE(onScreen.size(), QSizeF(window));
    }
};

QTEST_MAIN(TestLayoutViews)
#include "tst_layout_views.moc"
