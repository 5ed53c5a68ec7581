#pragma once

// Approving a TV's sign-in from this signed-in phone or computer: what the service says about a code, the
// words of the approval page, and the calls for views.

#include "core/network/api_exception.h"
#include "toolkit/scope/scope.h"

#include <QtCore/QJsonObject>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/QJSValue>
#include <QtQml/qqmlregistration.h>
#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>

#include <exception>
#include <optional>

class QQuickItem;

namespace tavirelo {
namespace network {
class ApiClient;
}

namespace tv {

// The TV that is signed in to the account now.
struct ExistingTv {
    QString name;

    // The trimmed name, or "TV cũ" when it has none.
    QString label() const;

    friend bool operator==(const ExistingTv&, const ExistingTv&) = default;
};

// What the service says about a code: the asking TV's name (may be empty) and the account's current TV.
struct TvLookup {
    QString name;
    std::optional<ExistingTv> currentTv;

    static TvLookup fromJson(const QJsonObject& json);

    friend bool operator==(const TvLookup&, const TvLookup&) = default;
};

// GET "/tv/approve?code=" for the signed-in user. Holds only the client, which outlives it.
class TvLookupApi {
public:
    explicit TvLookupApi(network::ApiClient& api) : api_(&api) {}

    // A code that does not normalise fails at once with CODE_NOT_FOUND (404). CODE_NOT_FOUND and
    // APPROVER_NOT_ALLOWED are passed on; any other refusal of the service gives none, so that the page goes
    // on without details.
    QCoro::Task<std::optional<TvLookup>> lookup(QString code);

private:
    network::ApiClient* api_;
};

extern const Provider<TvLookupApi*> tvLookupProvider;

// The TV that a DEVICE_LIMIT refusal names; none for any other error.
std::optional<ExistingTv> existingTvOf(const network::ApiException& error);

// The words for a failed approval or look-up; a failure that is not the service's gets the generic words.
QString approveErrorMessage(const std::exception_ptr& error);

// The confirmation's title: with the asking TV's name when the look-up gave one.
QString confirmTitle(const std::optional<TvLookup>& lookup);

// The approval page's calls. Both answer, never fail, with a plain object; a look-up whose page has gone
// by the time the service answers calls nothing:
//
//     TvApproval.lookup(page, code, found => {
//         // {} without details; {name, currentTv} where currentTv is the current TV's label or "";
//         // {notFound: true, error} when the service does not know the code
//     })
//     TvApproval.approve(page, code, replaceDevice).then(answer => {
//         // {approved: true, name}; {existingTv: label} at the device limit;
//         // {notFound: true, error}; {error}
//     })
class TvApproval : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(TvApproval)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE void lookup(QQuickItem* view, const QString& code, const QJSValue& onFound);
    Q_INVOKABLE QCoro::QmlTask approve(QQuickItem* view, const QString& code, bool replaceDevice);
    // confirmTitle for a look-up answer as `lookup` gives it (anything without a name counts as none).
    Q_INVOKABLE QString confirmTitle(const QVariantMap& lookup) const;
};

}  // namespace tv
}  // namespace tavirelo
