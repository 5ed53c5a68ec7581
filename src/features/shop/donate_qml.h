#pragma once

// What the donation views read from C++: the donor ranking's provider and the fund's texts.
//
//     Watch { provider: "donateDonorsProvider" }          // the donor list, read afresh by each watcher
//     DonateTexts.percent(goal.percent)                   // "33.3"

#include "data/account/account_providers.h"
#include "toolkit/scope/scope.h"

#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

namespace tavirelo::donate {

// GET /donate/donors in the service's order; dropped when its dialog closes, so each opening reads afresh.
inline const auto donateDonorsProvider = FutureProvider<QList<DonorEntry>>(
    QStringLiteral("donateDonorsProvider"),
    [](Ref& ref) -> QCoro::Task<QList<DonorEntry>> {
        DonateRepository* repository = ref.watch(donateRepositoryProvider);
        co_return co_await repository->donors();
    },
    AutoDispose);

class DonateTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QString percent(double percent) const;
    // A view's failure as Watch.failure gives it ({code, message, isNetwork}, or {message}).
    Q_INVOKABLE QString errorMessage(const QVariant& failure) const;
    // The bar's share: percent / 100 kept within 0..1.
    Q_INVOKABLE double fraction(double percent) const;
};

// Makes donateDonorsProvider reachable by name from QML Watch items; call once before the views load.
void registerDonateQmlProviders();

}  // namespace tavirelo::donate
