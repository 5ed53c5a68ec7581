// The terms link's stand: a provider scope with a built-in API origin, a configuration the test chooses
// (none loaded, or one with or without an API base) and a launcher that records what it was asked to open,
// and a window over that scope for the views.
#pragma once

#include "app/app_fonts.h"
#include "features/auth/terms_link.h"
#include "task_wait.h"
#include "toolkit/scope/provider_scope.h"
#include "ui/ui_kit.h"
#include "visible_item.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <QtTest/QtTest>

namespace tavirelo::test {

inline const QString kBuiltInOrigin = QStringLiteral("https://api.tavirelo.vn");

// A configuration that names `apiBase`, or none; "fail" gives no configuration at all.
class ChosenConfig : public config::AppConfigNotifier {
public:
    explicit ChosenConfig(std::optional<QString> apiBase, bool fail) : apiBase_(std::move(apiBase)), fail_(fail) {}
    QCoro::Task<config::LoadedConfig> build(Ref&) override {
        if (fail_) throw std::runtime_error("no configuration");
        config::AppConfig config;
        config.apiBase = apiBase_;
        co_return config::LoadedConfig{config};
    }

private:
    std::optional<QString> apiBase_;
    bool fail_;
};

enum class LauncherAnswer { yes, no, throws };

struct TermsStand {
    QStringList opened;
    LauncherAnswer answer = LauncherAnswer::yes;
    std::unique_ptr<ProviderScope> scope;
    std::unique_ptr<QQuickView> view;

    explicit TermsStand(std::optional<QString> apiBase = std::nullopt, bool fail = false) {
        config::AppEnv env;
        env.apiOrigin = kBuiltInOrigin;
        scope = std::make_unique<ProviderScope>(std::initializer_list<ProviderOverride>{
            config::appEnvProvider.overrideWithValue(env),
            config::appConfigProvider.overrideWith([apiBase, fail] { return new ChosenConfig(apiBase, fail); }),
            auth::termsUrlLauncherProvider.overrideWithValue(links::UrlLauncher([this](QUrl url) -> QCoro::Task<bool> {
                opened << url.toString();
                if (answer == LauncherAnswer::throws) throw std::runtime_error("no browser");
                co_return answer == LauncherAnswer::yes;
            }))});
        try {
            waitForTask(scope->future(config::appConfigProvider));
        } catch (...) {
        }
    }
    std::optional<QString> url() { return scope->read(auth::termsUrlProvider); }

    // A window of the size with an empty page in it; gives the page.
    QQuickItem* openPage(QSize size) {
        loadAppFonts();
        view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        ui::installUiKit(view->engine());
        scope->attachTo(view->engine());
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(size);
        view->setColor(Qt::black);
        QQmlComponent component(view->engine());
        component.setData("import QtQuick\nItem {}", QUrl(QStringLiteral("qrc:/test/Page.qml")));
        view->setContent(QUrl(), &component, component.create());
        view->show();
        return view->rootObject();
    }
    // Runs a function of the TermsLink singleton with the page.
    void call(const char* function) {
        QQmlComponent component(view->engine());
        component.setData(QByteArray("import QtQuick\nimport Tavirelo\nQtObject { function run(page) { TermsLink.")
                              + function + "(page) } }",
                          QUrl(QStringLiteral("qrc:/test/Call.qml")));
        std::unique_ptr<QObject> caller(component.create());
        QVERIFY2(caller, qPrintable(component.errorString()));
        QMetaObject::invokeMethod(caller.get(), "run", Q_ARG(QVariant, QVariant::fromValue<QObject*>(view->rootObject())));
    }
    // Items of popups live in the window's overlay, outside the page.
    QQuickItem* find(const QString& name) const { return find(view->contentItem(), name); }
    static QQuickItem* find(QQuickItem* item, const QString& name) { return findVisibleItem(item, name); }
};

}  // namespace tavirelo::test
