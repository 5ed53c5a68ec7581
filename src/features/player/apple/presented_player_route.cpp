/*
 * Keeps the inputs an engine chose and hands them to the page's screen model; a null model is
 * ignored.
 */
#include "features/player/apple/presented_player_route.h"

namespace tavirelo::player {

PresentedPlayerRoute::PresentedPlayerRoute(WinPlayerScreenInputs inputs, QObject* parent)
    : QObject(parent), inputs_(std::move(inputs)) {}

void PresentedPlayerRoute::attach(WinPlayerScreenModel* model) const {
    if (model)
        model->setInputs(inputs_);
}

}  // namespace tavirelo::player
