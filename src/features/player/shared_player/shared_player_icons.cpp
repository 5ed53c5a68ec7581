/*
 * Serves two SVG drawings as strings, each built once on the first call and returned by value from
 * a function-local static; both paint with currentColor inside a 24 by 24 view box, so the
 * renderer picks colour and size.
 */
#include "features/player/shared_player/shared_player_icons.h"

namespace tavirelo::player {

using namespace Qt::StringLiterals;

QString SharedPlayerIcons::pause() {
    static const QString svg =
        uR"(<svg viewBox="0 0 24 24" fill="currentColor" xmlns="http://www.w3.org/2000/svg"><rect x="6" y="4" width="4" height="16" rx="1"/><rect x="14" y="4" width="4" height="16" rx="1"/></svg>)"_s;
    return svg;
}

QString SharedPlayerIcons::subtitles() {
    static const QString svg =
        uR"(<svg viewBox="0 0 24 24" fill="none" stroke="currentColor" stroke-width="2" stroke-linecap="round" xmlns="http://www.w3.org/2000/svg"><rect x="3" y="5" width="18" height="14" rx="2"/><path d="M10 10.5a2 2 0 100 3M17 10.5a2 2 0 100 3"/></svg>)"_s;
    return svg;
}

}  // namespace tavirelo::player
