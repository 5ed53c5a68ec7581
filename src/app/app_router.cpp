#include "app/app_router.h"

#include "features/auth/auth_redirect.h"
#include "data/session/session_controller.h"
#include "features/downloads/windows/win_offline_player_page.h"
#include "features/free_hd/free_hd_player.h"
#include "features/player/apple/presented_player_route.h"

namespace tavirelo {

using namespace Qt::StringLiterals;
using router::Route;
using router::RouteState;

namespace {

Route shell(const QString& path, const QString& screen, std::function<QVariantMap(const RouteState&)> arguments = {},
            QList<Route> children = {}) {
    return Route{.path = path, .screen = screen, .inShell = true, .arguments = std::move(arguments),
                 .children = std::move(children)};
}

Route full(const QString& path, const QString& screen, std::function<QVariantMap(const RouteState&)> arguments = {}) {
    return Route{.path = path, .screen = screen, .inShell = false, .arguments = std::move(arguments)};
}

QString queryText(const RouteState& state, const QString& key) { return state.queryValue(key).value_or(QString()); }

// An integer literal: optional sign, then decimal digits or "0x" and hexadecimal digits; white space
// around it is ignored.
std::optional<int> parseIntLiteral(const QString& text) {
    QString digits = text.trimmed();
    bool negative = false;
    if (digits.startsWith(QLatin1Char('-')) || digits.startsWith(QLatin1Char('+'))) {
        negative = digits.front() == QLatin1Char('-');
        digits.remove(0, 1);
    }
    int base = 10;
    if (digits.startsWith(u"0x"_s, Qt::CaseInsensitive)) {
        base = 16;
        digits.remove(0, 2);
    }
    if (digits.isEmpty() || digits.front() == QLatin1Char('+') || digits.front() == QLatin1Char('-')) return std::nullopt;
    bool ok = false;
    const qlonglong value = digits.toLongLong(&ok, base);
    if (!ok) return std::nullopt;
    const qlonglong signedValue = negative ? -value : value;
    if (signedValue < std::numeric_limits<int>::min() || signedValue > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(signedValue);
}

QVariant optionalText(const std::optional<QString>& value) { return value ? QVariant(*value) : QVariant(); }

QVariantMap titleAlias(const RouteState& state) { return {{u"titleAlias"_s, state.param(u"alias"_s)}}; }
QVariantMap slug(const RouteState& state) { return {{u"slug"_s, state.param(u"slug"_s)}}; }

}  // namespace

QList<Route> appRoutes() {
    return {
        shell(u"/"_s, u"HomeScreen"_s),
        shell(u"/tim-kiem"_s, u"SearchScreen"_s),
        shell(u"/the-loai"_s, u"GenresScreen"_s),
        shell(u"/lich-chieu"_s, u"ScheduleScreen"_s),
        shell(u"/bang-xep-hang"_s, u"RankingScreen"_s),
        shell(u"/tu-bao-cac"_s, u"ShopScreen"_s),
        shell(u"/thong-bao"_s, u"NotificationsScreen"_s),
        shell(u"/yeu-thich"_s, u"FavoritesScreen"_s),
        shell(u"/lich-su-xem"_s, u"HistoryScreen"_s),
        shell(u"/da-tai"_s, u"DownloadsScreen"_s),
        shell(u"/tai-khoan"_s, u"AccountScreen"_s),
        shell(u"/ho-so"_s, u"ProfileScreen"_s),
        shell(u"/cai-dat"_s, u"SettingsScreen"_s),
        shell(u"/bao-mat"_s, u"SecurityScreen"_s),
        shell(u"/thiet-bi"_s, u"DevicesScreen"_s),
        shell(u"/donate"_s, u"DonateScreen"_s),
        shell(u"/mua-vip"_s, u"BuyVipScreen"_s),
        shell(u"/lich-su-thanh-toan"_s, u"PaymentHistoryScreen"_s),
        shell(u"/do-toc-do"_s, u"SpeedTestScreen"_s,
              [](const RouteState&) {
                  return QVariantMap{{u"rates"_s, QVariantList{QVariantMap{{u"variant"_s, u"4K"_s}, {u"kbps"_s, 26000}}}}};
              }),
        shell(u"/cap-nhat"_s, u"AppUpdateScreen"_s),
        shell(u"/xac-nhan-tv"_s, u"ApproveTvScreen"_s,
              [](const RouteState& state) { return QVariantMap{{u"code"_s, queryText(state, u"code"_s)}}; }),
        shell(u"/phim/:alias"_s, u"MovieDetailScreen"_s, titleAlias,
              {shell(u"anh"_s, u"MovieGalleryScreen"_s,
                     [](const RouteState& state) {
                         QVariantMap args = titleAlias(state);
                         args.insert(u"index"_s, parseIntLiteral(queryText(state, u"i"_s)).value_or(0));
                         return args;
                     }),
               shell(u"binh-luan"_s, u"CommentsScreen"_s, [](const RouteState& state) {
                   QVariantMap args = titleAlias(state);
                   args.insert(u"thread"_s, optionalText(state.queryValue(u"luong"_s)));
                   args.insert(u"highlight"_s, optionalText(state.queryValue(u"bl"_s)));
                   return args;
               })}),
        shell(u"/truyen"_s, u"StoryListScreen"_s,
              [](const RouteState& state) { return QVariantMap{{u"author"_s, queryText(state, u"tacgia"_s)}}; },
              {shell(u"cua-toi"_s, u"StoryLibraryScreen"_s,
                     [](const RouteState& state) {
                         return QVariantMap{{u"favoritesTab"_s, state.queryValue(u"tab"_s) == u"yeu-thich"_s}};
                     }),
               shell(u":slug"_s, u"StoryDetailScreen"_s, slug,
                     {shell(u":n"_s, u"StoryReaderScreen"_s, [](const RouteState& state) {
                         QVariantMap args = slug(state);
                         args.insert(u"chapter"_s, parseIntLiteral(state.param(u"n"_s)).value_or(1));
                         args.insert(u"listen"_s, state.queryValue(u"nghe"_s) == u"1"_s);
                         return args;
                     })})}),
        shell(u"/hoat-hinh"_s, u"FreeHdListScreen"_s, {},
              {shell(u":slug"_s, u"FreeHdDetailScreen"_s, slug, {shell(u"xem"_s, u"FreeHdWatchScreen"_s, slug)})}),

        full(u"/dang-nhap"_s, u"LoginScreen"_s),
        full(u"/dang-ky"_s, u"RegisterScreen"_s),
        full(u"/quen-mat-khau"_s, u"ForgotPasswordScreen"_s),
        full(u"/cau-hoi-bi-mat"_s, u"SecurityQuestionScreen"_s),
        full(u"/gioi-han-thiet-bi"_s, u"DeviceLimitScreen"_s),
        full(u"/doi-mat-khau"_s, u"ForcePasswordChangeScreen"_s),
        full(u"/dang-nhap-tv"_s, u"TvLoginScreen"_s),
        full(u"/dang-nhap-tai-khoan-tv"_s, u"TvAccountLoginScreen"_s),
        full(u"/thanh-toan"_s, u"PaymentScreen"_s,
             [](const RouteState& state) { return QVariantMap{{u"order"_s, queryText(state, u"order"_s)}}; }),
        full(u"/xem"_s, u"WatchScreen"_s,
             [](const RouteState& state) {
                 return QVariantMap{{u"episodeId"_s, queryText(state, u"tap"_s)}, {u"titleAlias"_s, queryText(state, u"phim"_s)},
                                    {u"embedded"_s, false}, {u"fullscreen"_s, false}, {u"serial"_s, 0}};
             }),
        full(u"/dang-xem-may-khac"_s, u"OtherDeviceScreen"_s),
        full(kFreeHdPlayerPath, u"FreeHdDesktopPlayerPage"_s),
        full(player::PresentedPlayerRoute::kPath, player::PresentedPlayerRoute::kScreen),
        full(downloads::win::kWinOfflinePlayerPath, u"WinOfflinePlayerPage"_s),
    };
}

std::unique_ptr<router::Router> createAppRouter(Ref& ref) {
    auto redirect = [ref](const RouteState& state) {
        return auth::authRedirect(auth::presentSession(ref.read(auth::sessionControllerProvider)), state.location);
    };
    auto appRouter = std::make_unique<router::Router>(appRoutes(), redirect);
    router::Router* raw = appRouter.get();
    ref.listen(auth::sessionControllerProvider, [raw](const AsyncValue<auth::SessionState>&) { raw->refresh(); });
    appRouter->go(u"/"_s);
    return appRouter;
}

}  // namespace tavirelo
