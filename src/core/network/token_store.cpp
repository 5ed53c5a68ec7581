/*
 * Keeps one pair of tokens in memory and mirrors it as compact JSON under one key of the secure
 * store. Memory leads: saving and clearing change pair_ and set read_ before they first wait, so a
 * load still waiting for the store then finds read_ set and returns the newer state instead of the
 * text it read. The conditional clear goes through the plain one, which also queues the sign-out
 * signal.
 */
#include "core/network/token_store.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QMetaObject>

namespace tavirelo::network {

namespace {

// A missing key comes in as an undefined value, which is no string, so it ends as none just like a
// number or a malformed date.
std::optional<QDateTime> dateOf(const QJsonValue& value) {
    if (!value.isString()) return std::nullopt;
    const QDateTime date = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    if (!date.isValid()) return std::nullopt;
    return date;
}

QJsonValue utcText(const std::optional<QDateTime>& date) {
    if (!date) return QJsonValue::Null;
    return date->toUTC().toString(Qt::ISODateWithMs);
}

}  // namespace

// A bad expiry costs only that expiry, while a missing, non-string or empty token rejects the
// whole pair.
std::optional<TokenPair> TokenPair::fromApi(const QJsonObject& json) {
    const QJsonValue access = json.value(QLatin1String("accessToken"));
    const QJsonValue refresh = json.value(QLatin1String("refreshToken"));
    if (!access.isString() || !refresh.isString() || access.toString().isEmpty() || refresh.toString().isEmpty()) {
        return std::nullopt;
    }
    return TokenPair{access.toString(), refresh.toString(), dateOf(json.value(QLatin1String("accessExpiresAt"))),
                     dateOf(json.value(QLatin1String("refreshExpiresAt")))};
}

QJsonObject TokenPair::toJson() const {
    return {{QStringLiteral("accessToken"), accessToken},
            {QStringLiteral("refreshToken"), refreshToken},
            {QStringLiteral("accessExpiresAt"), utcText(accessExpiresAt)},
            {QStringLiteral("refreshExpiresAt"), utcText(refreshExpiresAt)}};
}

// The bound is inclusive: with an expiry of 12:00:30 the answer turns true at 12:00:00 and stays
// true once the expiry has passed.
bool TokenPair::accessExpiringSoon(const QDateTime& nowUtc) const {
    return accessExpiresAt && *accessExpiresAt <= nowUtc.addSecs(30);
}

QString toString(SignOutReason reason) {
    switch (reason) {
        case SignOutReason::manual:
            return QStringLiteral("SignOutReason.manual");
        case SignOutReason::revoked:
            return QStringLiteral("SignOutReason.revoked");
        case SignOutReason::locked:
            return QStringLiteral("SignOutReason.locked");
    }
    return {};
}

TokenStore::TokenStore(storage::SecureStore& store) : store_(store) {}

// Each co_return hands over a copy: QCoro moves from a plain lvalue that is co_returned.
QCoro::Task<std::optional<TokenPair>> TokenStore::load() {
    if (read_) co_return std::optional<TokenPair>(pair_);
    // Taken before the wait, because this object may be gone when the read ends and its members
    // must not be touched then.
    const AliveToken alive = life_.alive();
    const std::optional<QString> stored = co_await store_.read(kStorageKey);
    if (!alive) co_return std::nullopt;
    // A save() or clear() while the store was being read is newer than what was read.
    if (!read_) {
        if (stored) {
            const QJsonDocument document = QJsonDocument::fromJson(stored->toUtf8());
            if (document.isObject()) pair_ = TokenPair::fromApi(document.object());
        }
        // Set even when nothing usable was stored, so later calls answer from memory; a read that
        // throws never gets here.
        read_ = true;
    }
    co_return std::optional<TokenPair>(pair_);
}

QCoro::Task<> TokenStore::save(TokenPair pair) {
    pair_ = std::move(pair);
    read_ = true;
    const QString json = QString::fromUtf8(QJsonDocument(pair_->toJson()).toJson(QJsonDocument::Compact));
    co_await store_.write(kStorageKey, json);
}

QCoro::Task<> TokenStore::clear(std::optional<SignOutReason> reason) {
    // Noted before the reset, so of two clears in a row only the first can report. Before the
    // first load nothing is held, and nothing is reported.
    const bool hadPair = pair_.has_value();
    pair_.reset();
    read_ = true;
    if (hadPair && reason && !disposed_) {
        // Reported even if the delete below fails: the pair is gone from memory either way, and the session
        // must end on screen too.
        QMetaObject::invokeMethod(
            this,
            [this, reason = *reason] {
                // Asked again on delivery, since dispose() may have come after the signal was
                // queued.
                if (!disposed_) emit signedOut(reason);
            },
            Qt::QueuedConnection);
    }
    co_await store_.remove(kStorageKey);
}

// A token left out matches whatever is held. No wait lies between the comparisons and the reset
// inside clear(), so the pair compared is the pair dropped.
QCoro::Task<bool> TokenStore::clearIfCurrent(std::optional<QString> accessToken, std::optional<QString> refreshToken,
                                             std::optional<SignOutReason> reason) {
    if (!pair_) co_return false;
    if (accessToken && *accessToken != pair_->accessToken) co_return false;
    if (refreshToken && *refreshToken != pair_->refreshToken) co_return false;
    co_await clear(reason);
    co_return true;
}

}  // namespace tavirelo::network
