#pragma once

// What the security-question page needs below its view: the questions to offer, whether the current
// password must be typed (not when the sign-in, the device replacement or the forced password change just
// before left it here), and the save. The remembered password never reaches the view, and is forgotten
// once the page has gone.
//
//     SecurityQuestionModel { id: model }
//     model.save(question, answer, passwordText).then(result => {
//         // result.field: "password", "answer" or "" (general); result.message: "" once saved
//     })

#include "toolkit/scope/provider_scope.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>
#include <QCoro/QCoroQmlTask>

#include <optional>

namespace tavirelo::auth {

class RecentPasswordNotifier;

class SecurityQuestionModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool passwordShown READ passwordShown NOTIFY changed)
    Q_PROPERTY(QStringList questions READ questions NOTIFY changed)

public:
    explicit SecurityQuestionModel(QObject* parent = nullptr);
    ~SecurityQuestionModel() override;

    bool passwordShown() const { return passwordShown_; }
    // The service's suggestions; the built-in ones while they load or when they cannot be had.
    QStringList questions() const { return questions_; }

    // Takes the password left for this step and follows the questions of `scope`. A view attaches itself
    // to its engine's scope when complete.
    void attach(ProviderScope& scope);

    // Sets the question with the remembered password, or `typedPassword` while the field is shown.
    // Resolves with {field, message}: message "" once saved; WRONG_PASSWORD shows the password field from
    // now on and names "password", ANSWER_TOO_SHORT names "answer", anything else is general ("").
    Q_INVOKABLE QCoro::QmlTask save(const QString& question, const QString& answer, const QString& typedPassword);

    void classBegin() override {}
    void componentComplete() override;

signals:
    void changed();

private:
    static QCoro::Task<QVariantMap> run(QPointer<SecurityQuestionModel> self, ProviderScope* scope,
                                        QString password, QString question, QString answer);
    void forgetPassword();

    QPointer<ProviderScope> scope_;
    QPointer<RecentPasswordNotifier> recent_;
    ProviderSubscription questionsSubscription_;
    ProviderSubscription recentSubscription_;
    std::optional<QString> handedOver_;
    bool passwordShown_ = true;
    // The service refused a remembered password: the field stays from then on.
    bool refused_ = false;
    QStringList questions_;
};

}  // namespace tavirelo::auth
