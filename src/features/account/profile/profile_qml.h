#pragma once

// The profile page as its view reads it: the signed-in user and the page's actions.
//
//     Watch { provider: "profileUserProvider" }   // null, or { id, name, email, avatar, initials }
//     ProfileActions.saveName(root, text).then(result => ...)      // { name, message } or { error }
//     ProfileActions.prepareAvatar(root).then(result => ...)       // { bytes, preview }, { cancelled } or { error }
//     ProfileActions.uploadAvatar(root, bytes).then(result => ...) // { message } or { error }

#include <QCoro/QCoroQmlTask>
#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

namespace tavirelo::account::profile {

void registerProfileQmlProviders();

class ProfileActions : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ProfileActions)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QString cleanName(const QString& text) const;
    // The message for a name that may not be saved, "" for a valid one.
    Q_INVOKABLE QString nameError(const QString& text) const;

    // Sends the cleaned name and puts the user the service answers into the session; resolves with the name
    // kept and the message to show, or the error under the field.
    Q_INVOKABLE QCoro::QmlTask saveName(QObject* context, const QString& text);
    // Asks for a picture and shrinks it: { bytes (the PNG to upload), preview (its data address) },
    // { cancelled: true } when the user chose none, or { error }.
    Q_INVOKABLE QCoro::QmlTask prepareAvatar(QObject* context);
    // Uploads the prepared picture and puts its address into the session (an answer without one changes
    // nothing there); resolves with the message to show, or the error under the avatar.
    Q_INVOKABLE QCoro::QmlTask uploadAvatar(QObject* context, const QByteArray& bytes);
};

}  // namespace tavirelo::account::profile
