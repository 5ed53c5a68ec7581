/*
 * Decides whether the session state sends a location elsewhere. authRedirect reduces the location
 * to a comparable path, matches it against the page lists and tests the states in a fixed order:
 * unknown, signed out, forced password change, forced security question, settled. The place the
 * user wanted travels in the query item "from", which isSafeReturnLocation checks both when
 * pathWithFrom writes it and when safeFromQuery reads it back.
 */
#include "features/auth/auth_redirect.h"

#include "toolkit/router/route_path.h"

#include <QtCore/QUrl>

namespace tavirelo::auth {

using namespace Qt::StringLiterals;

namespace {

const QString loginPath = u"/dang-nhap"_s;
const QString changePasswordPath = u"/doi-mat-khau"_s;
const QString securityQuestionPath = u"/cau-hoi-bi-mat"_s;

// The path of a location as every rule compares it: normalised and lower-cased.
QString comparablePath(const QString& location) {
    return router::normalizePath(router::splitLocation(location).path).toLower();
}

// The added slash limits the match to whole segments: "/xem/1" is below "/xem", but "/xem-them" is
// not.
bool isAtOrBelow(const QString& path, const QString& prefix) {
    return path == prefix || path.startsWith(prefix + QLatin1Char('/'));
}

bool isAtOrBelowAny(const QString& path, const QStringList& prefixes) {
    return std::any_of(prefixes.cbegin(), prefixes.cend(), [&](const QString& p) { return isAtOrBelow(path, p); });
}

bool isForcedPage(const QString& path) {
    return isAtOrBelow(path, changePasswordPath) || isAtOrBelow(path, securityQuestionPath);
}

std::optional<QString> safeFromQuery(const QString& location) {
    const router::QueryItems query = router::parseQuery(router::splitLocation(location).query);
    for (const auto& [key, value] : query) {
        // The first "from" decides alone: when it is unsafe the result is none, even if a later
        // one would pass.
        if (key == u"from"_s) return isSafeReturnLocation(value) ? std::optional(value) : std::nullopt;
    }
    return std::nullopt;
}

// The "from" of a forced page sent to from the current location: a sign-in page or the other forced page
// hands on its own (`carried`), an ordinary page gives itself (pathWithFrom drops it when unsafe).
std::optional<QString> forcedFrom(const QString& location, const QString& path, const QString& otherForcedPath,
                                  const std::optional<QString>& carried) {
    // Handing on the carried value avoids nesting one "from" inside another:
    // "/dang-nhap?from=%2Fda-tai" leads to "/doi-mat-khau?from=%2Fda-tai".
    if (isAtOrBelowAny(path, signInPages()) || isAtOrBelow(path, otherForcedPath)) return carried;
    return location;
}

}  // namespace

const QStringList& signInRequiredPaths() {
    static const QStringList paths{u"/tai-khoan"_s, u"/ho-so"_s,     u"/bao-mat"_s,           u"/thiet-bi"_s,
                                   u"/thong-bao"_s, u"/yeu-thich"_s, u"/lich-su-xem"_s,       u"/da-tai"_s,
                                   u"/mua-vip"_s,   u"/thanh-toan"_s, u"/lich-su-thanh-toan"_s, u"/nhac-gia-han"_s,
                                   u"/xac-nhan-tv"_s, u"/xem"_s,     u"/do-toc-do"_s};
    return paths;
}

const QStringList& signInPages() {
    static const QStringList pages{loginPath, u"/dang-ky"_s, u"/quen-mat-khau"_s, u"/gioi-han-thiet-bi"_s,
                                   u"/dang-nhap-tai-khoan-tv"_s};
    return pages;
}

QString pathWithFrom(const QString& path, const std::optional<QString>& from) {
    return from && isSafeReturnLocation(*from) ? path + u"?from="_s + router::encodeQueryValue(*from) : path;
}

bool isSafeReturnLocation(const QString& location) {
    // A leading "//" would be read as a host name rather than a path, so one slash is required and
    // two are refused.
    if (location.size() > 2048 || !location.startsWith(QLatin1Char('/')) || location.startsWith(u"//"_s)) return false;
    for (const QChar c : location) {
        if (c == QLatin1Char('\\') || c.unicode() < 32 || c.unicode() == 127) return false;
    }
    const QUrl url(location, QUrl::StrictMode);
    if (!url.isValid() || !url.scheme().isEmpty() || !url.authority().isEmpty()) return false;
    // Compared in lower case, so "/Dang-Nhap" is refused as well. Returning to a sign-in or forced
    // page would only set off another redirect.
    const QString path = comparablePath(location);
    return !isAtOrBelowAny(path, signInPages()) && !isForcedPage(path);
}

std::optional<QString> authRedirect(const std::optional<SessionState>& state, const QString& location) {
    // Until the state is known, neither the signed-out nor the signed-in rules can apply, so the
    // location stays.
    if (!state) return std::nullopt;
    const QString path = comparablePath(location);

    if (std::holds_alternative<SignedOut>(*state)) {
        if (isAtOrBelowAny(path, signInRequiredPaths())) {
            return pathWithFrom(loginPath, location);
        }
        // A forced page needs a session. It is no valid return location either, so the sign-in
        // page gets no "from".
        if (isForcedPage(path)) return loginPath;
        return std::nullopt;
    }

    const SignedIn& signedIn = std::get<SignedIn>(*state);
    const bool onSignInPage = isAtOrBelowAny(path, signInPages());
    // Only sign-in and forced pages have their "from" read; on an ordinary page such a query item
    // has no meaning here.
    const std::optional<QString> carried = onSignInPage || isForcedPage(path) ? safeFromQuery(location) : std::nullopt;
    // The password comes before the question: a session that needs both is sent from the question
    // page to the password page first. Offline sessions skip both forced steps.
    if (!signedIn.offline && signedIn.mustChangePassword) {
        if (isAtOrBelow(path, changePasswordPath)) return std::nullopt;
        return pathWithFrom(changePasswordPath, forcedFrom(location, path, securityQuestionPath, carried));
    }
    if (!signedIn.offline && signedIn.needsSecurityQuestion) {
        if (isAtOrBelow(path, securityQuestionPath)) return std::nullopt;
        return pathWithFrom(securityQuestionPath, forcedFrom(location, path, changePasswordPath, carried));
    }
    // Online sessions with a forced step have returned above, so a question still needed here
    // means an offline session, which may stay on the question page. Otherwise the user leaves for
    // the carried location, or "/" without one.
    if (onSignInPage || isAtOrBelow(path, changePasswordPath)
        || (isAtOrBelow(path, securityQuestionPath) && !signedIn.needsSecurityQuestion)) {
        return carried.value_or(u"/"_s);
    }
    return std::nullopt;
}

}  // namespace tavirelo::auth
