#pragma once

// The home page as its views read it: the providers registered by name with converters that give plain
// maps and lists, and the actions of the page.
//
//     Watch { id: feed; provider: "homeFeedProvider" }   // { hot: [card...], ..., fromCache, hero, empty }
//     Watch { id: hero; provider: "homeHeroProvider"; arg: feed.value.hero.alias }
//     HomeActions.refresh(root).then(() => ...)
//     HomeActions.toggleFavorite(root, card.id).then(outcome => ...)   // "", "signIn" or the notice
//
// A card is { id, alias, title, poster, badge, subtitle, typeLabel, views, country, hot }; the hero adds its
// tags, description, picture and its watch button's label and path (watchLabel, watchPath).

#include <QCoro/QCoroQmlTask>
#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace tavirelo::home {

// Registers homeFeedProvider, homeHeroProvider, homeSessionProvider, tvHomeRowsProvider,
// homeContinueProvider, homeFavoritesProvider, homeFreeHdProvider, homeStoriesProvider,
// donateProgressProvider, unreadNotificationsProvider and the page's switches.
void registerHomeQmlProviders();

class HomeActions : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(HomeActions)
    QML_SINGLETON

public:
    using QObject::QObject;

    // Runs refreshHome on the scope of the context's engine; resolves when it has ended (it never fails).
    Q_INVOKABLE QCoro::QmlTask refresh(QObject* context);
    // Resolves with "signIn" when no one is signed in, "" once saved, else the notice to show.
    Q_INVOKABLE QCoro::QmlTask toggleFavorite(QQuickItem* view, const QString& movieId);

    // What the error views say of the feed's failure: { network, message } (the service's message, empty
    // for a failure that is not the service's).
    Q_INVOKABLE QVariantMap failure(QObject* context) const;
    // The latest titles of the chip ("all", "china", "japan").
    Q_INVOKABLE QVariantList filterByCountry(const QVariantList& cards, const QString& tab) const;
    // [{ name, label }] in the order of the chips.
    Q_INVOKABLE QVariantList countryTabs() const;
    Q_INVOKABLE double desktopHeroHeight(double width, double screenHeight) const;
    Q_INVOKABLE double phoneHeroHeight(double width, double screenHeight) const;
    Q_INVOKABLE QString percentText(double percent) const;
};

// The home feed as the app shell sees it: refresh() runs refreshHome on the scope of its engine (the home
// destination chosen again) and announces it.
class HomeFeed : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(HomeFeed)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE void refresh();

signals:
    void refreshed();
};

}  // namespace tavirelo::home
