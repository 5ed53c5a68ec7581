#pragma once

// What the downloads page states of every layout share: made by their view, they find the view's provider
// scope when complete and follow providers there for as long as they live.
//
//     class PhoneDownloadsState : public DownloadsPageState { ... void attachToPage(...) override; };

#include "features/downloads/downloads_view.h"
#include "toolkit/router/router.h"
#include "toolkit/scope/provider_scope.h"

#include <QtCore/QPointer>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <memory>
#include <vector>

namespace tavirelo::downloads {

class DownloadsPageState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ANONYMOUS
    // The item the questions and sheets are shown over, and the router it navigates with.
    Q_PROPERTY(QQuickItem* view MEMBER viewItem_)
    Q_PROPERTY(QObject* router MEMBER router_)

public:
    void classBegin() override {}
    void componentComplete() override;

protected:
    explicit DownloadsPageState(QObject* parent) : QObject(parent) {}

    // Starts the page over the view's scope and router.
    virtual void attachToPage(ProviderScope& scope, router::Router* router) = 0;
    // Takes the scope and the view once; false when the state was attached already.
    bool begin(ProviderScope& scope, std::shared_ptr<DownloadsView> view);
    template <typename P, typename F>
    void follow(const P& provider, F onChange) {
        subscriptions_.push_back(scope_->listen(provider, std::move(onChange), true));
    }

    ProviderScope* scope_ = nullptr;
    std::shared_ptr<DownloadsView> view_;
    QPointer<QQuickItem> viewItem_;

private:
    QPointer<QObject> router_;
    std::vector<ProviderSubscription> subscriptions_;
};

}  // namespace tavirelo::downloads
