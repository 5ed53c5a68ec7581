/*
 * Turns a session into one JSON text and back, and keeps that text under a single database key.
 * Writing joins the members by hand around compactly written values, while reading parses the
 * whole text and rebuilds the record member by member. A failed read ends as no session, whereas
 * the errors of writing and clearing are left to the caller.
 */
#include "data/session/session_cache.h"

#include "data/account/account_json.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

namespace tavirelo::auth {

namespace {

// The compact JSON of one value, which QJsonDocument only writes inside an array or an object.
QString compact(const QJsonValue& value) {
    // The value 5 is written as [5], and dropping the first and last byte leaves 5. The brackets
    // are one byte each in UTF-8, so the cut cannot split a character.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

// A missing text is stored as JSON null, which textOrNone() turns back into none, so the optional
// survives the round trip.
QJsonValue textOrNull(const std::optional<QString>& text) {
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

std::optional<QString> textOrNone(const QJsonValue& value) {
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

}  // namespace

QString CachedSession::toJsonText() const {
    // QJsonObject sorts its members; the stored form keeps the order of the record.
    QString text = QStringLiteral("{\"user\":") + compact(user.toJson()) + QStringLiteral(",\"vip\":") +
                   compact(vip.toJson()) + QStringLiteral(",\"needsSecurityQuestion\":") + compact(needsSecurityQuestion);
    if (mustChangePassword) text += QStringLiteral(",\"mustChangePassword\":true");
    const QJsonObject device{{QStringLiteral("id"), textOrNull(deviceRowId)}, {QStringLiteral("type"), textOrNull(deviceType)}};
    text += QStringLiteral(",\"device\":") + compact(device) + QStringLiteral(",\"savedAt\":") +
            compact(account_json::dateToJson(savedAt.value_or(QDateTime()))) + QLatin1Char('}');
    return text;
}

std::optional<CachedSession> CachedSession::tryParse(const QString& text) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonObject json = document.object();
    CachedSession session;
    session.user = AppUser::fromJson(json.value(QLatin1String("user")));
    // Without an id the record cannot be tied to a user, so the rest is not even read.
    if (session.user.id.isEmpty()) return std::nullopt;
    const QJsonObject device = account_json::jMap(json.value(QLatin1String("device")));
    session.deviceRowId = textOrNone(device.value(QLatin1String("id")));
    session.deviceType = textOrNone(device.value(QLatin1String("type")));
    session.vip = VipStatus::fromJson(json.value(QLatin1String("vip")));
    session.needsSecurityQuestion = account_json::jFlag(json.value(QLatin1String("needsSecurityQuestion")));
    session.mustChangePassword = account_json::jFlag(json.value(QLatin1String("mustChangePassword")));
    const QDateTime savedAt = account_json::jDate(json.value(QLatin1String("savedAt")));
    // A bad date costs only savedAt; the session itself is still returned.
    if (savedAt.isValid()) session.savedAt = savedAt.toUTC();
    return session;
}

QCoro::Task<std::optional<CachedSession>> SessionCache::read() {
    // After the await only local data is used, so the coroutine does not need the cache object any
    // more once the database answers.
    db::AppDatabase* db = db_;
    try {
        const std::optional<QString> stored = co_await db->getValue(kKey);
        if (stored) co_return CachedSession::tryParse(*stored);
    } catch (...) {
        // An unreadable cache is no cache.
    }
    co_return std::nullopt;
}

QCoro::Task<> SessionCache::write(CachedSession session) {
    co_await db_->setValue(kKey, session.toJsonText());
}

QCoro::Task<> SessionCache::clear() {
    co_await db_->removeValue(kKey);
}

}  // namespace tavirelo::auth
