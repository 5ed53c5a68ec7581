#pragma once

// The texts of the TV title page that its shared view data does not already hold: the tag line, an
// episode's cell title and the hint under the buttons. Pure functions; the view data carries their results
// as "tvTags", "tvHint" and each episode's "tvTitle".

#include "data/catalog/movie_detail.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace tavirelo::movie {

// The quality tag when there is one, every language tag, then the episode count when there is one.
QStringList tvDetailTags(const MovieDetail& detail);
// The trimmed title; "Tập " before a title of digits only; "Tập " and the position from 1 for an empty one
// (`index` is the episode's place in the title's whole list).
QString tvEpisodeTitle(const Episode& episode, int index);
// The gold line under the buttons: the free 1080p line for a signed-in viewer without VIP while "freeHls" is
// on, else "Đăng nhập để xem phim" signed out, "Cần VIP để xem và tải phim" without VIP, nothing with it.
QString tvHintLine(bool signedIn, bool vipOrAdmin, bool freeHls);

}  // namespace tavirelo::movie
