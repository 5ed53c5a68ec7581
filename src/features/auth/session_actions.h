#pragma once

// The session operations the forced-step pages (password change, security question) offer besides their
// form, signing out and asking the service again, and the account page's sign-out. Both resolve once done
// and never leave a view waiting.
//
//     SessionActions.logout(root).then(error => { busy = false; generalError = error })

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>
#include <QCoro/QCoroQmlTask>

class QQuickItem;

namespace tavirelo::auth {

class SessionActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Signs out; resolves with "" or, when the sign-out itself failed, the text to show. The sign-in
    // redirect then leaves the page.
    Q_INVOKABLE QCoro::QmlTask logout(QQuickItem* view);
    // Reads the signed-in user again and publishes it; resolves when done, whatever the outcome.
    Q_INVOKABLE QCoro::QmlTask revalidate(QQuickItem* view);
};

}  // namespace tavirelo::auth
