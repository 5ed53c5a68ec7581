#pragma once

// The state behind one comment box: whether a box shows at all, and the sending of its text as a root
// comment or a reply, with the cultivation points it earns and a comment ban the service reports. The ban
// belongs to this box: a box made later knows nothing of it until the service reports it again.
//
//     CommentComposerState { id: box; titleId: root.titleId; parentId: ""; view: root; router: routerWatch.value
//                            onSent: { field.text = ""; root.posted() } }
//     box.submit(field.text)

#include "toolkit/async/life_guard.h"
#include "toolkit/scope/scope.h"

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <optional>

namespace tavirelo::comments {

// The comments switch of the configuration; off while no configuration has loaded.
bool commentsEnabledOf(Ref& ref);
inline const auto commentsEnabledProvider = Provider<bool>(QStringLiteral("commentsEnabledProvider"), commentsEnabledOf);

class CommentComposerState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString titleId READ titleId WRITE setTitleId NOTIFY inputsChanged)
    // The root comment replied to; "" for a root comment.
    Q_PROPERTY(QString parentId READ parentId WRITE setParentId NOTIFY inputsChanged)
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY inputsChanged)
    Q_PROPERTY(QObject* router READ router WRITE setRouter NOTIFY inputsChanged)
    // "hidden" (comments switched off, or no configuration), "signIn" (nobody signed in) or "composer".
    Q_PROPERTY(QString areaMode READ areaMode NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // The line under the box; "" for none.
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(int maxLength READ maxLength CONSTANT)

public:
    explicit CommentComposerState(QObject* parent = nullptr) : QObject(parent) {}

    void attach(ProviderScope& scope);
    void classBegin() override {}
    void componentComplete() override;

    QString titleId() const { return titleId_; }
    void setTitleId(const QString& titleId);
    QString parentId() const { return parentId_; }
    void setParentId(const QString& parentId);
    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);
    QObject* router() const { return router_; }
    void setRouter(QObject* router);

    QString areaMode() const;
    bool busy() const { return busy_; }
    QString error() const { return error_; }
    int maxLength() const;

    Q_INVOKABLE bool canSend(const QString& text) const;
    // Sends the text trimmed, unless busy, unsendable or banned (the ban's message shows instead).
    Q_INVOKABLE void submit(const QString& text);
    Q_INVOKABLE void signIn();

signals:
    void inputsChanged();
    void changed();
    // Posted: the field clears and the box's after-post action runs.
    void sent();

private:
    QCoro::Task<> send(QString text);
    void setBusy(bool busy, const QString& error);

    ProviderScope* scope_ = nullptr;
    QString titleId_;
    QString parentId_;
    QPointer<QQuickItem> view_;
    QPointer<QObject> router_;

    bool enabled_ = false;
    bool signedIn_ = false;
    bool busy_ = false;
    QString error_;
    std::optional<QDateTime> bannedUntil_;
    QString banMessage_;

    ProviderSubscription enabledListener_;
    ProviderSubscription viewerListener_;
    LifeGuard life_;
};

}  // namespace tavirelo::comments
