#include "app/app_router.h"
#include "core/device/host_os.h"
#include "core/netquality/data_meter_providers.h"
#include "core/network/api_exception.h"
#include "data/auth/auth_providers.h"
#include "features/account/account_qml.h"
#include "features/account/profile/profile_qml.h"
#include "features/account/tv/tv_account.h"
#include "features/announcement/announcement_state.h"
#include "features/comments/comment_composer_state.h"
#include "features/shop/donate_qml.h"
#include "features/auth/sign_out_notice.h"
#include "features/free_hd/free_hd_enabled.h"
#include "features/free_hd/free_hd_qml.h"
#include "features/genres/genre_list.h"
#include "features/home/home_qml.h"
#include "features/movie/title_qml.h"
#include "features/notifications/notifications_controller.h"
#include "features/player/shared_player/shared_player_qml.h"
#include "features/ranking/ranking_rules.h"
#include "features/schedule/schedule_providers.h"
#include "features/search/search_qml_providers.h"
#include "features/settings/settings_qml_providers.h"
#include "features/shop/shop_qml.h"
#include "features/support/support_channels.h"
#include "features/tv_login/tv_login_switch.h"
#include "features/update/update_qml.h"
#include "features/vip/purchase/purchase_providers.h"
#include "features/vip/purchase/purchase_qml.h"
#include "features/vip/history/payment_history_providers.h"
#include "features/vip/tv/tv_pay_qml.h"
#include "toolkit/scope/qml_provider_registry.h"

namespace tavirelo {

void registerAppQmlProviders() {
    registerQmlProvider(QStringLiteral("routerProvider"), routerProvider);
    registerQmlProvider(QStringLiteral("shopEnabledProvider"), vip::shopEnabledProvider);
    registerQmlProvider(QStringLiteral("freeHdEnabledProvider"), freeHdEnabledProvider);
    registerQmlProvider(QStringLiteral("commentsEnabledProvider"), comments::commentsEnabledProvider);
    registerQmlProvider(QStringLiteral("signOutNoticeProvider"), auth::signOutNoticeProvider);
    registerQmlProvider(QStringLiteral("suggestedQuestionsProvider"), auth::suggestedQuestionsProvider);
    registerQmlProvider(QStringLiteral("configSupportProvider"), support::configSupportProvider,
                        support::supportChannelsForViews);
    announcement::registerAnnouncementQmlProviders();
    settings::registerSettingsQmlProviders();
    home::registerHomeQmlProviders();
    movie::registerTitleQmlProviders();
    registerQmlProvider(QStringLiteral("tvLoginSwitchProvider"), tv::tvLoginSwitchProvider);
    update::registerUpdateQmlProviders();
    player::registerSharedPlayerQmlProviders();
    genres::registerGenreQmlProviders();
    search::registerSearchQmlProviders();
    vip::registerPurchaseQmlProviders();
    vip::registerPaymentHistoryQmlProviders();
    vip::registerTvPayQmlProviders();
    network::installApiFailureDetails();
    schedule::registerScheduleQmlProviders();
    ranking::registerRankingQmlProviders();
    registerFreeHdQmlProviders();
    notifications::registerNotificationsQmlProviders();
    registerQmlProvider(QStringLiteral("playbackDataMeterProvider"), netquality::playbackDataMeterProvider,
                        [](const std::shared_ptr<netquality::PlaybackDataMeter>& meter) {
                            return QVariant::fromValue<QObject*>(meter.get());
                        });
    registerQmlProvider(QStringLiteral("hostOsProvider"), device::hostOsProvider, [](device::HostOs os) {
        switch (os) {
        case device::HostOs::windows: return QStringLiteral("windows");
        case device::HostOs::macos: return QStringLiteral("macos");
        case device::HostOs::linux: return QStringLiteral("linux");
        case device::HostOs::ios: return QStringLiteral("ios");
        }
        return QString();
    });
    account::registerAccountQmlProviders();
    account::profile::registerProfileQmlProviders();
    account::registerTvAccountQmlProviders();
    shop::registerShopQmlProviders();
    donate::registerDonateQmlProviders();
}

}  // namespace tavirelo
