/*
 * Joins the label, seconds and clock into the Vietnamese card texts; the seconds are used as
 * given, without clamping or counting down.
 */
#include "features/player/shared/player_card_text.h"

#include "data/format/formatting.h"

namespace tavirelo::player {

QString upNextText(const QString& label, int seconds) {
    return QStringLiteral("Tập kế: ") + label + QStringLiteral(" sau ") + QString::number(seconds) +
           QStringLiteral(" giây");
}

QString resumeNoticeText(int seconds) { return QStringLiteral("Đang xem tiếp từ ") + formatClock(seconds); }

}  // namespace tavirelo::player
