/*
 * Puts a QML snippet in a shown window and finds, measures and clicks its items by object name.
 * The engine is set up before the snippet is created, because its imports resolve then. Lookups
 * walk the root's objects or the window's items.
 */
#include "snippet_view.h"

#include "app/app_router.h"
#include "ui/ui_kit.h"
#include "visible_item.h"

#include <QtQml/QQmlComponent>

namespace tavirelo::test {

SnippetView::SnippetView(const QByteArray& qml, SnippetOptions options) {
    registerAppQmlProviders();
    engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
    ui::installUiKit(&engine_);
    if (options.overrides) {
        // The scope is declared before the engine, so it is destroyed after it.
        scope_ = std::make_unique<ProviderScope>(std::move(*options.overrides));
        scope_->attachTo(&engine_);
    }
    window_.resize(options.size.toSize());
    QQmlComponent component(&engine_);
    component.setData(qml, QUrl(QStringLiteral("qrc:/test/View.qml")));
    root_.reset(qobject_cast<QQuickItem*>(component.create()));
    if (!root_) qFatal("%s", qPrintable(component.errorString()));
    // This sets the visual parent only; root_ still owns the item.
    root_->setParentItem(window_.contentItem());
    if (options.rootFillsWindow) root_->setSize(options.size);
    window_.show();
}

namespace {

QQuickItem* findInTree(QQuickItem* item, const QString& name) {
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = findInTree(child, name)) return found;
    }
    return nullptr;
}

}  // namespace

QQuickItem* SnippetView::findShown(const QString& name) { return findInTree(window_.contentItem(), name); }

// find() searches below the root, so the root's own name does not count here.
QRectF SnippetView::rectOf(const QString& name) const {
    const QQuickItem* item = find(name);
    return item->mapRectToScene(item->boundingRect());
}

void SnippetView::click(const QString& name) {
    QQuickItem* item = findShown(name);
    // A miss returns from click() alone; the calling test function runs on.
    QVERIFY2(item, qPrintable(name));
    clickCentre(&window_, item);
}

}  // namespace tavirelo::test
