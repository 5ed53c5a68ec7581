/*
 * Builds location strings for titles, stories and search, and maps a path back to a title page or
 * a nav id. The builders pass ids and query values through the router's encoders, and sub-page
 * builders extend their parent's path. navPath and navIdFor search the same table in opposite
 * directions. The classifiers compare paths only, so a full location goes through pathOf first.
 */
#include "toolkit/router/routes.h"

#include "toolkit/router/route_path.h"

#include <QtCore/QRegularExpression>

#include <cctype>
#include <optional>

namespace tavirelo {

using namespace Qt::StringLiterals;

const QList<QPair<QString, QString>>& Routes::navPaths() {
    static const QList<QPair<QString, QString>> paths{
        {u"home"_s, u"/"_s},
        {u"search"_s, u"/tim-kiem"_s},
        {u"genres"_s, u"/the-loai"_s},
        {u"schedule"_s, u"/lich-chieu"_s},
        {u"ranking"_s, u"/bang-xep-hang"_s},
        {u"treasure"_s, u"/tu-bao-cac"_s},
        {u"freeHd"_s, u"/hoat-hinh"_s},
        {u"stories"_s, u"/truyen"_s},
        {u"notifications"_s, u"/thong-bao"_s},
        {u"favorites"_s, u"/yeu-thich"_s},
        {u"history"_s, u"/lich-su-xem"_s},
        {u"downloads"_s, u"/da-tai"_s},
        {u"account"_s, u"/tai-khoan"_s},
    };
    return paths;
}

std::optional<QString> Routes::navPath(const QString& navId) {
    for (const auto& [id, path] : navPaths()) {
        if (id == navId) return path;
    }
    return std::nullopt;
}

const QStringList& Routes::accountSubPages() {
    static const QStringList pages{u"/ho-so"_s,    u"/cai-dat"_s,            u"/bao-mat"_s,   u"/thiet-bi"_s,
                                   u"/mua-vip"_s,  u"/donate"_s,             u"/lich-su-thanh-toan"_s,
                                   u"/do-toc-do"_s, u"/cap-nhat"_s,          u"/xac-nhan-tv"_s};
    return pages;
}

QString Routes::movie(const QString& alias) { return u"/phim/"_s + router::encodePathComponent(alias); }

QString Routes::watchEpisode(const QString& alias, const QString& episodeId) {
    return u"/xem?phim="_s + router::encodeQueryValue(alias) + u"&tap="_s + router::encodeQueryValue(episodeId);
}

QString Routes::movieGallery(const QString& alias, int index) {
    QString path = movie(alias) + u"/anh"_s;
    // Zero, the default, or a negative index gives the bare gallery path.
    if (index >= 1) path += u"?i="_s + QString::number(index);
    return path;
}

QString Routes::movieComments(const QString& alias, const std::optional<QString>& thread,
                              const std::optional<QString>& highlight) {
    QStringList pairs;
    // An empty text counts as absent: RouteBuilders passes its omitted arguments on as empty
    // strings, which arrive here as optionals that do hold a value.
    if (thread && !thread->isEmpty()) pairs << u"luong="_s + router::encodeQueryValue(*thread);
    if (highlight && !highlight->isEmpty()) pairs << u"bl="_s + router::encodeQueryValue(*highlight);
    QString path = movie(alias) + u"/binh-luan"_s;
    // The "?" is added only when a pair exists; a highlight of "7" alone gives "/binh-luan?bl=7".
    if (!pairs.isEmpty()) path += QLatin1Char('?') + pairs.join(QLatin1Char('&'));
    return path;
}

QString Routes::story(const QString& slug) { return u"/truyen/"_s + router::encodePathComponent(slug); }

QString Routes::storyChapter(const QString& slug, int chapter) {
    return story(slug) + QLatin1Char('/') + QString::number(chapter);
}

QString Routes::storiesOfAuthor(const QString& authorSlug) { return u"/truyen?tacgia="_s + router::encodeQueryValue(authorSlug); }
QString Routes::storyLibrary(bool favorites) { return favorites ? u"/truyen/cua-toi?tab=yeu-thich"_s : u"/truyen/cua-toi"_s; }

QString Routes::freeHdDetail(const QString& slug) { return u"/hoat-hinh/"_s + router::encodePathComponent(slug); }

QString Routes::freeHdWatch(const QString& slug) { return freeHdDetail(slug) + u"/xem"_s; }

QString Routes::search(const QString& text) { return u"/tim-kiem?q="_s + router::encodeQueryValue(text); }

QString Routes::pathOf(const QString& location) { return router::splitLocation(location).path; }

bool Routes::isMovieDetail(const QString& path) {
    static const QRegularExpression pattern(u"^/phim/[^/]+/?$"_s);
    return pattern.match(path).hasMatch();
}

namespace {

// The percent-decoded text; none when an escape is malformed ("%2", "%zz") or the bytes are not UTF-8.
std::optional<QString> percentDecoded(const QString& text) {
    // Decoding works on bytes because one character may span several escapes: "%C3%A9" becomes the
    // two bytes of a single "é".
    const QByteArray bytes = text.toUtf8();
    QByteArray decoded;
    decoded.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '%') {
            decoded += bytes[i];
            continue;
        }
        // Both digits must lie inside the text: for "%2" the size is 2, so 0 + 2 is already out of
        // range. They are checked here because fromHex skips invalid characters instead of
        // failing.
        if (i + 2 >= bytes.size() || !std::isxdigit(uchar(bytes[i + 1])) || !std::isxdigit(uchar(bytes[i + 2])))
            return std::nullopt;
        decoded += QByteArray::fromHex(bytes.mid(i + 1, 2));
        // Skips the two digits; the loop's own step passes the "%".
        i += 2;
    }
    const QString result = QString::fromUtf8(decoded);
    // fromUtf8 replaces invalid bytes rather than failing, so encoding back exposes them: "%FF"
    // gives the byte FF, which returns as EF BF BD.
    if (result.toUtf8() != decoded) return std::nullopt;
    return result;
}

}  // namespace

bool Routes::isMoviePageOf(QString path, const QString& alias) {
    // The size check keeps the root "/" from becoming empty.
    if (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    // The builder's own spelling matches without decoding; other spellings go on to be decoded and
    // compared with the raw alias.
    if (path == movie(alias)) return true;
    if (!isMovieDetail(path)) return false;
    // The pattern has matched, so the first 6 characters are "/phim/". For "/phim/a//" one slash
    // is still left, and "a/" does not equal "a".
    const std::optional<QString> decoded = percentDecoded(path.mid(6));
    return decoded && *decoded == alias;
}

QString Routes::navIdFor(const QString& path) {
    // Exact destinations come first; the prefix tests below catch their sub-pages.
    for (const auto& [id, navPath] : navPaths()) {
        if (navPath == path) return id;
    }
    if (path.startsWith(u"/hoat-hinh"_s)) return u"freeHd"_s;
    // Requiring the slash keeps a path such as "/truyen-moi" out of "stories"; it falls through to
    // "home".
    if (path == u"/truyen"_s || path.startsWith(u"/truyen/"_s)) return u"stories"_s;
    if (path.startsWith(u"/tai-khoan"_s) || accountSubPages().contains(path)) return u"account"_s;
    return u"home"_s;
}

}  // namespace tavirelo
