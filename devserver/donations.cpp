/*
 * Runs donations from the offer of an order to the credit once it is paid, all in memory on top of
 * what the fixture loads. create() checks the request and opens a bank order whose details carry
 * the goal and the linhthach; no total changes yet. When the order is settled, the callback hands
 * it to receive(), which is the one place that raises a goal or the unassigned sum, credits the
 * user and updates the donor list. progress() works the totals out from that state at each call,
 * so GET /donate and status() agree.
 */
#include "donations.h"

#include "fixtures.h"
#include "signed_in.h"

#include <algorithm>
#include <cmath>

namespace tavirelo::devserver {

namespace {

// In seconds: an order stays payable for 900 seconds, and create() reports the end as expiresAt.
constexpr qint64 orderTtlSec = 15 * 60;
// create() opens orders under this prefix and status() polls with it, so the two have to stay the
// same.
const QString orderPrefix = QStringLiteral("DN");

// A missing key, or a value that is not a whole number, reads as 0, so a goal without raisedVnd
// counts as having raised nothing.
qint64 numberOf(const QJsonObject& object, const char* key) {
    return object.value(QLatin1String(key)).toInteger();
}

// A percentage with one decimal, as the service rounds it.
double percentOf(qint64 part, qint64 whole) {
    // Scaling by 1000 before rounding keeps one decimal: 1 of 3 gives 333.3, rounded to 333, then
    // 33.3. A whole of zero gives 0 instead of a division by zero, and the result is not capped,
    // so 150 of 100 gives 150.
    return whole > 0 ? std::round(1000.0 * double(part) / double(whole)) / 10.0 : 0.0;
}

// A goal without an "open" field counts as open. It also closes by itself once raisedVnd reaches
// goalVnd, with the flag left as it was.
bool goalOpen(const QJsonObject& goal) {
    return goal.value(QStringLiteral("open")).toBool(true) && numberOf(goal, "raisedVnd") < numberOf(goal, "goalVnd");
}

}  // namespace

Donations::Donations(Accounts& accounts, BankOrders& orders) : accounts_(accounts), orders_(orders) {
    const QJsonObject fixture = loadFixture(QStringLiteral("donations.json")).object();
    fund_ = fixture.value(QStringLiteral("fund")).toObject();
    // take() removes the goals from fund_, which leaves goals_ as the only copy. receive() updates
    // that copy, and progress() puts a fresh list back into its answer.
    goals_ = fund_.take(QStringLiteral("goals")).toArray();
    for (const QJsonValue& donor : fixture.value(QStringLiteral("donors")).toArray())
        donors_.append(donor.toObject());
    unassignedRaisedVnd_ = numberOf(fixture, "unassignedRaisedVnd");
}

void Donations::registerRoutes(Router& api) {
    api.get(QStringLiteral("/api/v1/donate"), [this](const HttpRequest&) { return HttpResponse::json(progress()); });
    api.post(QStringLiteral("/api/v1/donate/create"),
             signedIn(accounts_, [this](const HttpRequest& request, const Accounts::Caller& caller) {
                 return create(request, caller);
             }));
    api.get(QStringLiteral("/api/v1/donate/status"),
            signedIn(accounts_, [this](const HttpRequest& request, const Accounts::Caller& caller) {
                return status(request, caller);
            }));
    api.get(QStringLiteral("/api/v1/donate/donors"), [this](const HttpRequest&) { return donors(); });
}

// Reads any whole figure of the fund, so besides the donation limits it also serves the overall
// goalVnd and the linhthachPer1000 rate.
qint64 Donations::limit(const char* key) const {
    return numberOf(fund_, key);
}

QJsonObject Donations::progress() const {
    QJsonArray goals;
    // The total starts from the money given without a goal, and the loop adds what each goal has
    // raised. No total is stored, so none can drift from its parts.
    qint64 raised = unassignedRaisedVnd_;
    for (const QJsonValue& value : goals_) {
        const QJsonObject goal = value.toObject();
        raised += numberOf(goal, "raisedVnd");
        goals.append(QJsonObject{{QStringLiteral("key"), goal.value(QStringLiteral("key"))},
                                 {QStringLiteral("name"), goal.value(QStringLiteral("name"))},
                                 {QStringLiteral("goalUsd"), goal.value(QStringLiteral("goalUsd"))},
                                 {QStringLiteral("goalVnd"), goal.value(QStringLiteral("goalVnd"))},
                                 {QStringLiteral("raisedVnd"), goal.value(QStringLiteral("raisedVnd"))},
                                 {QStringLiteral("percent"), percentOf(numberOf(goal, "raisedVnd"), numberOf(goal, "goalVnd"))},
                                 {QStringLiteral("done"), numberOf(goal, "raisedVnd") >= numberOf(goal, "goalVnd")},
                                 {QStringLiteral("open"), goalOpen(goal)}});
    }
    QJsonObject answer = fund_;
    answer.insert(QStringLiteral("goals"), goals);
    answer.insert(QStringLiteral("raisedVnd"), raised);
    // The remainder stops at 0 while the percentage goes on: with a goal of 1000 and 1200 raised,
    // remainingVnd is 0 and percent is 120.
    answer.insert(QStringLiteral("remainingVnd"), qMax<qint64>(0, limit("goalVnd") - raised));
    answer.insert(QStringLiteral("percent"), percentOf(raised, limit("goalVnd")));
    // Counts entries of the list, not payments: receive() merges repeated donations of one user
    // into one entry.
    answer.insert(QStringLiteral("donors"), donors_.size());
    return answer;
}

// The checks run from the fund to the amount to the goal, and the order is opened only after the
// last of them, so a refused request leaves nothing behind.
HttpResponse Donations::create(const HttpRequest& request, const Accounts::Caller& caller) {
    if (!fund_.value(QStringLiteral("open")).toBool()) {
        return apiError(403, QStringLiteral("DONATE_CLOSED"),
                        fund_.value(QStringLiteral("closedReason")).toString(QStringLiteral("Quỹ đang tạm đóng.")));
    }
    const QJsonObject body = request.jsonBody();
    const QJsonValue amountValue = body.value(QStringLiteral("amount"));
    const double number = amountValue.toDouble(-1);
    const qint64 amount = qint64(number);
    // Comparing the number with its whole part refuses fractions: 10000.5 becomes 10000 and no
    // longer matches. The type test also refuses an amount sent as text.
    if (!amountValue.isDouble() || double(amount) != number || amount < limit("minAmount") ||
        amount > limit("maxAmount") || amount % limit("step") != 0) {
        return apiError(400, QStringLiteral("INVALID_AMOUNT"),
                        QStringLiteral("Số tiền ủng hộ phải từ %1 đến %2 và chia hết cho %3.")
                            .arg(vndText(limit("minAmount")), vndText(limit("maxAmount")), vndText(limit("step"))));
    }
    const QJsonValue goalKey = body.value(QStringLiteral("goal"));
    // Leaving the field out gives to the fund as a whole. A field that is present has to equal a
    // goal's key in type as well as value, so null does not match a text key.
    if (!goalKey.isUndefined()) {
        const auto goal = std::find_if(goals_.cbegin(), goals_.cend(), [&](const QJsonValue& value) {
            return value.toObject().value(QStringLiteral("key")) == goalKey;
        });
        if (goal == goals_.cend())
            return apiError(400, QStringLiteral("GOAL_NOT_FOUND"), QStringLiteral("Không tìm thấy mục tiêu ủng hộ."));
        if (!goalOpen((*goal).toObject()))
            return apiError(400, QStringLiteral("GOAL_CLOSED"), QStringLiteral("Mục tiêu này đã đóng."));
    }
    // The division comes first and drops the remainder, so only full thousands earn: 25500 counts
    // as 25, which at a rate of 10 gives 250. The figure is fixed here, and receive() credits it
    // as stored.
    const qint64 linhthach = amount / 1000 * limit("linhthachPer1000");
    BankOrder& order = orders_.open(orderPrefix, caller.user->id(), amount, QStringLiteral("TAVIRELO UNG HO"),
                                    orderTtlSec, [this](BankOrder& paid) { receive(paid); });
    // The callback gets only the order, so what receive() needs beyond the amount and the user has
    // to be in details before the order is paid.
    order.details.insert(QStringLiteral("linhthach"), linhthach);
    // Without a goal the key stays out of details, and receive() reads that as an empty text.
    if (goalKey.isString())
        order.details.insert(QStringLiteral("goal"), goalKey);
    return HttpResponse::json({{QStringLiteral("orderCode"), order.code},
                               {QStringLiteral("amount"), amount},
                               {QStringLiteral("linhthach"), linhthach},
                               {QStringLiteral("qrCode"), orders_.qrCode(order)},
                               {QStringLiteral("checkoutUrl"), orders_.checkoutUrl(order)},
                               {QStringLiteral("expiresAt"), isoTime(order.expiresAt)}});
}

// Applies a paid order. Each call adds the amount again, so it must run once for an order. The
// goal is not tested for being open here: one that filled up after create() still takes the money.
void Donations::receive(const BankOrder& order) {
    const QString goalKey = order.details.value(QStringLiteral("goal")).toString();
    bool toGoal = false;
    for (QJsonValueRef value : goals_) {
        QJsonObject goal = value.toObject();
        if (!goalKey.isEmpty() && goal.value(QStringLiteral("key")).toString() == goalKey) {
            goal.insert(QStringLiteral("raisedVnd"), numberOf(goal, "raisedVnd") + order.amount);
            // goal is a copy of the array element, so the new sum reaches goals_ only through this
            // assignment to the reference.
            value = goal;
            toGoal = true;
        }
    }
    // Money whose goal is not found in goals_ goes to the unassigned sum, so the fund's total
    // rises by the amount either way.
    if (!toGoal)
        unassignedRaisedVnd_ += order.amount;
    User& donor = *accounts_.mutableUser(order.userId);
    donor.fixture.insert(QStringLiteral("linhthach"),
                         numberOf(donor.fixture, "linhthach") + numberOf(order.details, "linhthach"));
    // Matching is by user id, not name. A fixture donor without a userId reads as an empty text
    // and so is not merged with a signed-in user's donations.
    const auto entry = std::find_if(donors_.begin(), donors_.end(), [&](const QJsonObject& d) {
        return d.value(QStringLiteral("userId")).toString() == order.userId;
    });
    if (entry != donors_.end())
        entry->insert(QStringLiteral("amountVnd"), numberOf(*entry, "amountVnd") + order.amount);
    else
        donors_.append({{QStringLiteral("name"), donor.name()},
                        {QStringLiteral("userId"), order.userId},
                        {QStringLiteral("amountVnd"), order.amount}});
}

HttpResponse Donations::status(const HttpRequest& request, const Accounts::Caller& caller) {
    // The poll settles whether this caller may see the order. A refusal is passed on unchanged,
    // and order is used only when there is none.
    const BankOrders::Poll polled = orders_.poll(request, caller.user->id(), orderPrefix);
    if (polled.refusal)
        return *polled.refusal;
    BankOrder* order = polled.order;
    const bool paid = order->status == u"PAID";
    // linhthach stays 0 until the order is paid, although the amount is already in its details.
    // The progress sent along lets a client refresh the fund without a second request.
    QJsonObject answer{{QStringLiteral("orderCode"), order->code},
                       {QStringLiteral("status"), order->status},
                       {QStringLiteral("paid"), paid},
                       {QStringLiteral("linhthach"), paid ? numberOf(order->details, "linhthach") : 0},
                       {QStringLiteral("progress"), progress()}};
    if (paid)
        answer.insert(QStringLiteral("thanks"),
                      QStringLiteral("Cảm ơn %1 đã chung tay xây dựng tông môn!").arg(caller.user->name()));
    return HttpResponse::json(answer);
}

HttpResponse Donations::donors() const {
    // Sorting a copy leaves donors_ in the order of arrival. The stable sort keeps that order
    // between equal amounts, and ranks are plain positions, so two donors of 500 each get ranks 1
    // and 2.
    QList<QJsonObject> sorted = donors_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return numberOf(a, "amountVnd") > numberOf(b, "amountVnd");
    });
    QJsonArray donors;
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        QJsonObject entry{{QStringLiteral("rank"), i + 1}, {QStringLiteral("amountVnd"), sorted[i].value(QStringLiteral("amountVnd"))}};
        // An entry without a name is sent without the field, not with an empty one. The userId is
        // left out of the answer for named donors too.
        if (sorted[i].contains(QStringLiteral("name")))
            entry.insert(QStringLiteral("name"), sorted[i].value(QStringLiteral("name")));
        donors.append(entry);
    }
    return HttpResponse::json({{QStringLiteral("donors"), donors}});
}

}  // namespace tavirelo::devserver
