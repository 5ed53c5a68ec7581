#pragma once

#include "data/donations/donation.h"

#include <QCoro/QCoroTask>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace tavirelo {

namespace network {
class ApiClient;
}

// The donation fund: its progress, donation orders paid by a QR bank transfer and their status, the donor
// list; and buying VIP with linh thạch. Holds only the client, which outlives it; every failure is the
// call's ApiException. The amount limits are the donation page's to enforce.
class DonateRepository {
public:
    explicit DonateRepository(network::ApiClient& api) : api_(&api) {}

    // Sent without a token even when a user is signed in.
    QCoro::Task<DonateProgress> progress();
    // Signed-in user required; "goal" is sent only when a goal key is given.
    QCoro::Task<DonateCreateResult> create(qint64 amount, std::optional<QString> goal = std::nullopt);
    // Signed-in user required.
    QCoro::Task<DonateStatusResult> status(QString orderCode);
    // Sent without a token; in the service's order.
    QCoro::Task<QList<DonorEntry>> donors();
    // Signed-in user required. Gives the answer's "linhthach" (the user's linh thạch afterwards). Too few
    // linh thạch fail with the code "INSUFFICIENT_LINHTHACH".
    QCoro::Task<qint64> buyVipWithLinhthach(int months);

private:
    network::ApiClient* api_;
};

}  // namespace tavirelo
