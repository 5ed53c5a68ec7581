/*
 * Offers the account's VIP lines to QML: a provider computes them from the signed-in session, and
 * a converter turns them into a map.
 */
#include "features/vip/tv/tv_pay_qml.h"

#include "data/session/signed_in_provider.h"
#include "features/vip/tv/tv_vip_texts.h"
#include "toolkit/scope/qml_provider_registry.h"

#include <QtCore/QVariantMap>

namespace tavirelo::vip {

void registerTvPayQmlProviders() {
    // The signed-in user's two VIP lines (those of no VIP while signed out): {title, detail, active}.
    static const auto tvVipLinesProvider = Provider<TvVipLines>("tvVipLinesProvider", [](Ref& ref) {
        // Watched, not just read, so the lines are computed again when the session changes.
        const std::optional<auth::SignedIn> signedIn = ref.watch(auth::signedInProvider);
        return tvVipLines(signedIn ? signedIn->vip : VipStatus());
    });
    // QML finds the lines under these key names, so renaming one here breaks the views that read
    // it.
    registerQmlProvider(QStringLiteral("tvVipLinesProvider"), tvVipLinesProvider, [](const TvVipLines& lines) {
        return QVariant(QVariantMap{{QStringLiteral("title"), lines.title},
                                    {QStringLiteral("detail"), lines.detail},
                                    {QStringLiteral("active"), lines.active}});
    });
}

}  // namespace tavirelo::vip
