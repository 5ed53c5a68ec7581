#pragma once

// The three steps of password recovery behind the recovery page: the e-mail (the service answers the
// account's security question), the answer (checked here only for its form; the service checks it at the
// reset) and the new password, after which the user is signed in with it. It holds the page's texts,
// messages and busy state; the views show them and call its steps.
//
//     ForgotPasswordFlow { id: flow; view: page; router: routerWatch.value }
//     KxTextField { text: flow.email; error: flow.fieldErrors.email || ""; onChanged: v => flow.edit("email", v) }
//     KxPrimaryButton { label: "Tiếp tục"; loading: flow.busy; action: () => flow.continueFromEmail() }

#include "features/auth/view_context.h"
#include "toolkit/async/life_guard.h"
#include "toolkit/scope/scope.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QQuickItem;

namespace tavirelo::auth {

class ForgotPasswordFlow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int step READ step NOTIFY stateChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
    Q_PROPERTY(QString question READ question NOTIFY stateChanged)
    Q_PROPERTY(QVariantMap fieldErrors READ fieldErrorsForViews NOTIFY stateChanged)
    Q_PROPERTY(QString answerError READ answerError NOTIFY stateChanged)
    Q_PROPERTY(QString generalError READ generalError NOTIFY stateChanged)
    Q_PROPERTY(QString email READ email NOTIFY textsChanged)
    Q_PROPERTY(QString answer READ answer NOTIFY textsChanged)
    Q_PROPERTY(QString password READ password NOTIFY textsChanged)
    Q_PROPERTY(QString password2 READ password2 NOTIFY textsChanged)
    // The page item that shows the flow and the app's router; the flow navigates from them.
    Q_PROPERTY(QQuickItem* view MEMBER view_)
    Q_PROPERTY(QObject* router MEMBER router_)

public:
    static inline const QString kWrongAnswerText =
        QStringLiteral("Câu trả lời không đúng. Sai 5 lần trong 1 giờ sẽ bị tạm khóa 1 giờ.");

    explicit ForgotPasswordFlow(QObject* parent = nullptr);
    ~ForgotPasswordFlow() override;

    // Works through this scope and view instead of the QML engine's scope and the `view` item.
    void attach(ProviderScope* scope, std::shared_ptr<ViewContext> view);

    int step() const { return step_; }
    bool busy() const { return busy_; }
    QString question() const { return question_; }
    const QHash<QString, QString>& fieldErrors() const { return fieldErrors_; }
    QVariantMap fieldErrorsForViews() const;
    QString answerError() const { return answerError_; }
    QString generalError() const { return generalError_; }
    QString email() const { return email_; }
    QString answer() const { return answer_; }
    QString password() const { return password_; }
    QString password2() const { return password2_; }

    // A change of the input "email", "answer", "password" or "password2": removes that key's message and
    // the general error (and, for the answer, the service's verdict on it).
    Q_INVOKABLE void edit(const QString& key, const QString& text);
    // Step 1: asks the service for the account's question and moves to step 2.
    Q_INVOKABLE void continueFromEmail();
    // Step 2: checks the answer's form and moves to step 3; nothing is sent.
    Q_INVOKABLE void continueFromAnswer();
    // Step 3: resets the password, then signs in with the new one.
    Q_INVOKABLE void reset();
    // Back to step 1 with only the e-mail kept.
    Q_INVOKABLE void restart();
    // Goes one step back; true when the page should be left instead (at step 1, or while busy).
    Q_INVOKABLE bool back();

signals:
    void stateChanged();
    void textsChanged();

private:
    QCoro::Task<> askQuestion(AliveToken alive);
    QCoro::Task<> resetAndSignIn(AliveToken alive);
    ProviderScope* scope() const;
    std::shared_ptr<ViewContext> viewContext() const;

    int step_ = 1;
    bool busy_ = false;
    QString question_;
    QHash<QString, QString> fieldErrors_;
    QString answerError_;
    QString generalError_;
    QString email_;
    QString answer_;
    QString password_;
    QString password2_;
    QPointer<QQuickItem> view_;
    QPointer<QObject> router_;
    ProviderScope* attachedScope_ = nullptr;
    std::shared_ptr<ViewContext> attachedView_;
    LifeGuard life_;
};

}  // namespace tavirelo::auth
