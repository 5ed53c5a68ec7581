// The stand of the configuration's links and announcement: a configuration the test chooses (support links,
// an announcement), a database of its own, a layout, a launcher that records what it was asked to open, and a
// window over that scope with one QML snippet of the app's module.
#pragma once

#include "app/app_fonts.h"
#include "app/app_router.h"
#include "core/config/app_config_provider.h"
#include "fixed_config.h"
#include "core/db/app_database.h"
#include "core/db/app_database_provider.h"
#include "core/layout/layout_providers.h"
#include "features/support/external_link.h"
#include "task_wait.h"
#include "toolkit/scope/provider_scope.h"
#include "ui/ui_kit.h"
#include "visible_item.h"

#include <QtCore/QTemporaryDir>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <QtTest/QtTest>

namespace tavirelo::test {

// Gives tests of links and announcements a running QML window whose surroundings are fixed.
// LinksStand overrides the configuration, database, device kind and link launcher in one scope,
// and show() attaches that scope to a new view and creates the snippet there. A test may set
// `answer` at any time before a link is opened: the launcher notes the address in `opened`, then
// returns true or false or throws as this enum says. The helpers run, find, click and snackBar
// work on the view, so show() has to come first.
enum class LauncherAnswer { yes, no, throws };

// The level selects the texts: a warning gets the maintenance notice, any other level the one
// about new films. Pass std::nullopt as the url for an announcement without a link.
inline config::ConfigAnnouncement announcementOf(const QString& id, config::AnnouncementLevel level, bool dismissible = true,
                                                 std::optional<QString> url = QStringLiteral("https://tavirelo.vn/tin/bao-tri")) {
    config::ConfigAnnouncement announcement;
    announcement.id = id;
    announcement.level = level;
    announcement.title = level == config::AnnouncementLevel::warning ? QStringLiteral("Bảo trì hệ thống tối nay")
                                                                     : QStringLiteral("Phim mới mỗi tuần");
    // The warning holds a tag and an ampersand, so a test can tell whether the message is shown as
    // plain text or rendered as markup.
    announcement.message = level == config::AnnouncementLevel::warning
        ? QStringLiteral("Từ 23:00 đến 01:00 máy chủ bảo trì, có thể không xem được phim. Xin lỗi vì sự bất tiện <b>này</b> & cảm ơn bạn.")
        : QStringLiteral("Lịch chiếu mới đã có trên trang chủ: theo dõi phim để nhận thông báo tập mới.");
    announcement.url = url;
    announcement.dismissible = dismissible;
    return announcement;
}

struct LinksStand {
    QStringList opened;
    LauncherAnswer answer = LauncherAnswer::yes;
    // The order of the members matters. The database takes its path from this folder, and
    // destruction runs backwards: view, scope, database, then the folder with the file in it.
    QTemporaryDir folder;
    db::AppDatabase database{[file = folder.filePath(QStringLiteral("t.sqlite"))] { return file; }};
    std::unique_ptr<ProviderScope> scope;
    std::unique_ptr<QQuickView> view;

    // The launcher keeps `this` and the scope keeps the address of the database, so a stand must
    // stay where it was built. `extra` is appended after the stand's own overrides.
    LinksStand(config::AppConfig config, layout::DeviceKind kind, std::vector<ProviderOverride> extra = {}) {
        std::vector<ProviderOverride> overrides{
            layout::deviceKindProvider.overrideWithValue(kind),
            db::appDatabaseProvider.overrideWithValue(&database),
            config::appConfigProvider.overrideWith([config] { return new FixedConfig(config); }),
            support::externalLinkLauncherProvider.overrideWithValue(links::UrlLauncher([this](QUrl url) -> QCoro::Task<bool> {
                // Noted before the answer is given, so refused and failing attempts are in
                // `opened` too.
                opened << url.toString();
                if (answer == LauncherAnswer::throws) throw std::runtime_error("no browser");
                co_return answer == LauncherAnswer::yes;
            }))};
        for (ProviderOverride& override : extra) overrides.push_back(std::move(override));
        scope = std::make_unique<ProviderScope>(std::move(overrides));
        // Waits until the configuration has loaded, so a snippet shown later starts with it in
        // place.
        waitForTask(scope->future(config::appConfigProvider));
    }

    // A window of the size showing the snippet (its root fills the window); gives the root.
    QQuickItem* show(const QByteArray& qml, QSize size) {
        loadAppFonts();
        registerAppQmlProviders();
        view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        ui::installUiKit(view->engine());
        // The scope is attached before the snippet is created, because its bindings can read
        // providers as soon as they are first evaluated.
        scope->attachTo(view->engine());
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(size);
        view->setColor(QColor(0xff0a0f0c));
        QQmlComponent component(view->engine());
        component.setData(qml, QUrl(QStringLiteral("qrc:/test/Snippet.qml")));
        QObject* root = component.create();
        // A snippet with an error gives a null root; the log then tells which line of the QML
        // failed.
        if (!root) qWarning().noquote() << component.errorString();
        view->setContent(QUrl(), &component, root);
        view->show();
        return view->rootObject();
    }
    // Runs `code` (JavaScript with `page` the snippet's root) in the view's engine.
    void run(const QByteArray& code) {
        QQmlComponent component(view->engine());
        // The code is pasted unescaped into a function body, so quotes inside it are the caller's
        // concern. The helper object lives for this one call.
        component.setData("import QtQuick\nimport Tavirelo\nQtObject { function run(page) { " + code + " } }",
                          QUrl(QStringLiteral("qrc:/test/Call.qml")));
        std::unique_ptr<QObject> caller(component.create());
        QVERIFY2(caller, qPrintable(component.errorString()));
        // An untyped QML function parameter is a QVariant, so the root item has to be wrapped in
        // one for the call to match.
        QMetaObject::invokeMethod(caller.get(), "run", Q_ARG(QVariant, QVariant::fromValue<QObject*>(view->rootObject())));
    }
    // Items of popups live in the window's overlay, outside the snippet.
    QQuickItem* find(const QString& name) const { return findVisibleItem(view->contentItem(), name); }
    // An empty string means that no snack bar is visible.
    QString snackBar() const {
        QQuickItem* bar = find(QStringLiteral("kx-snack-bar"));
        return bar ? bar->property("text").toString() : QString();
    }
    void click(const QString& name) {
        QQuickItem* item = find(name);
        // A failed check returns from this helper alone; the calling test goes on, already marked
        // as failed.
        QVERIFY2(item, qPrintable(name));
        clickCentre(view.get(), item);
    }
};

}  // namespace tavirelo::test
