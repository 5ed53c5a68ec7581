// The support links show the channels that the configuration names, and nothing at all without one.

#include "app/app_router.h"
#include "core/config/app_config_provider.h"
#include "features/support/support_channels.h"
#include "toolkit/scope/provider_scope.h"
#include "ui/ui_kit.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtTest/QtTest>

using namespace tavirelo;
using namespace Qt::StringLiterals;

namespace {

// Creates SupportLinks in a QML engine without a window and checks its visibility, its height and
// the items inside it. The channels come from this notifier, which replaces the app's own in the
// scope: its build() waits for nothing and returns a configuration with the support channels
// filled in and the rest at its defaults. Stand joins scope, engine and item, and the tests then
// poll until the bindings have caught up.
class FixedConfig : public config::AppConfigNotifier {
public:
    explicit FixedConfig(config::ConfigSupport support) : support_(std::move(support)) {}
    QCoro::Task<config::LoadedConfig> build(Ref&) override {
        config::LoadedConfig loaded;
        loaded.config.support = support_;
        co_return loaded;
    }

private:
    config::ConfigSupport support_;
};

const QByteArray kLinks = R"(
import QtQuick
import Tavirelo
SupportLinks { width: 400; intro: "Cần giúp đăng nhập? Nhắn nhóm hỗ trợ:"; boxed: true }
)";

// An item below `root` by object name, through the visual tree (a Repeater's items are not its QObject
// children).
QQuickItem* itemNamed(QQuickItem* root, const QString& name) {
    // Depth first: a child is compared before its own children, and the first match ends the
    // search. The root itself is not compared, and hidden items are found as well.
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == name) return child;
        if (QQuickItem* found = itemNamed(child, name)) return found;
    }
    return nullptr;
}

// SupportLinks in a scope whose configuration names the given channels.
struct Stand {
    // The channels are captured by value because the scope may create the notifier after this
    // constructor's argument is gone. The providers, the import path and the scope are all set up
    // before the component is created, since the snippet relies on them.
    explicit Stand(config::ConfigSupport support)
        : scope({config::appConfigProvider.overrideWith([support] { return new FixedConfig(support); })}) {
        registerAppQmlProviders();
        engine.addImportPath(u"qrc:/qt/qml"_s);
        ui::installUiKit(&engine);
        scope.attachTo(&engine);
        QQmlComponent component(&engine);
        component.setData(kLinks, QUrl(u"qrc:/test/Links.qml"_s));
        // The pointer is null when creation fails or the root is not an item, so the tests check
        // it before use.
        links.reset(qobject_cast<QQuickItem*>(component.create()));
        if (!links) qWarning().noquote() << component.errorString();
    }

    // Destruction runs from the last member up: the item goes first, then its engine, then the
    // scope that the engine is attached to.
    ProviderScope scope;
    QQmlEngine engine;
    std::unique_ptr<QQuickItem> links;
};

}  // namespace

class TestSupportLinks : public QObject {
    Q_OBJECT
private slots:
    void showsTheConfiguredChannels() {
        Stand stand({std::nullopt, u"https://facebook.com/tavirelo"_s});
        QVERIFY(stand.links);
        // Polled, because the configuration is delivered through a coroutine and the bindings may
        // update after the constructor returns.
        QTRY_VERIFY(stand.links->isVisible() && stand.links->implicitHeight() > 0);
        QCOMPARE(stand.scope.read(support::configSupportProvider).first().name, u"Facebook"_s);
        QVERIFY(itemNamed(stand.links.get(), u"support-links"_s));
        QTRY_VERIFY(itemNamed(stand.links.get(), u"support-facebook"_s));
        QVERIFY(!itemNamed(stand.links.get(), u"support-zalo"_s));
    }

    void showsNothingWithoutChannels() {
        Stand stand({});
        QVERIFY(stand.links);
        // There is no change to wait for here; the pause gives a wrongly shown item the time to
        // appear.
        QTest::qWait(50);
        QVERIFY(!stand.links->isVisible());
        QCOMPARE(stand.links->implicitHeight(), 0.0);
    }
};

QTEST_MAIN(TestSupportLinks)
#include "tst_support_links.moc"
