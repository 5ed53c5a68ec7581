#pragma once

#include "toolkit/scope/provider_scope.h"

#include <QtCore/QByteArray>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <memory>
#include <optional>
#include <vector>

namespace tavirelo::test {

struct SnippetOptions {
    QSizeF size{400, 300};  // the window rounds it; a filling root keeps fractions
    // The snippet runs in a provider scope of these overrides; without them in none at all.
    std::optional<std::vector<ProviderOverride>> overrides;
    // For snippets that do not size themselves from their parent.
    bool rootFillsWindow = false;
};

// A shown window with one QML snippet of the app's module, loaded as the app loads its views: the UI kit
// installed and the app's providers known to QML.
class SnippetView {
public:
    SnippetView(const QByteArray& qml, SnippetOptions options);

    QQuickWindow& window() { return window_; }
    QQuickItem* root() const { return root_.get(); }
    template <typename T = QQuickItem>
    T* find(const QString& name) const {
        return root_->findChild<T*>(name);
    }
    // The named item among everything the window shows, popups and a view's delegates included (which
    // need not be children of the snippet's objects).
    QQuickItem* findShown(const QString& name);
    // The named item's box in the window's coordinates.
    QRectF rectOf(const QString& name) const;
    // A click in the middle of the named shown item, once the window has laid it out.
    void click(const QString& name);

private:
    std::unique_ptr<ProviderScope> scope_;
    QQmlEngine engine_;
    QQuickWindow window_;
    std::unique_ptr<QQuickItem> root_;
};

}  // namespace tavirelo::test
