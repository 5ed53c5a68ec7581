/*
 * Puts together the TV texts of a title page from the shared title rules, so that its gates and
 * tag labels follow the same rules.
 */
#include "features/movie/tv/tv_movie_detail_logic.h"

#include "features/movie/title_rules.h"

#include <QtCore/QRegularExpression>

namespace tavirelo::movie {

using namespace Qt::StringLiterals;

QStringList tvDetailTags(const MovieDetail& detail) {
    QStringList tags;
    if (const std::optional<QString> quality = qualityTagLabel(detail)) tags.append(*quality);
    tags.append(languageTagLabels(detail));
    if (const std::optional<QString> count = episodeCountLabel(detail)) tags.append(*count);
    return tags;
}

QString tvEpisodeTitle(const Episode& episode, int index) {
    static const QRegularExpression digitsOnly(u"^\\d+$"_s);
    const QString title = episode.title.trimmed();
    // `index` counts from 0, so an untitled first episode is called "Tập 1".
    if (title.isEmpty()) return u"Tập "_s + QString::number(index + 1);
    if (digitsOnly.match(title).hasMatch()) return u"Tập "_s + title;
    return title;
}

QString tvHintLine(bool signedIn, bool vipOrAdmin, bool freeHls) {
    // Has to come before the gate: downloadGate knows no "freeHls" exception and would answer vip
    // for this viewer.
    if (signedIn && !vipOrAdmin && freeHls)
        return u"Chưa VIP: xem miễn phí bản 1080p (tập có sẵn). Lên VIP để xem 4K và tải phim"_s;
    switch (downloadGate(vipOrAdmin, signedIn)) {
    case PlayGate::login: return u"Đăng nhập để xem phim"_s;
    case PlayGate::vip: return u"Cần VIP để xem và tải phim"_s;
    case PlayGate::allowed: break;
    }
    return {};
}

}  // namespace tavirelo::movie
