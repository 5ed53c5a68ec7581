/*
 * Gives the whole process one stateless control, built on the first call.
 */
#include "features/player/apple/system_chrome_control.h"

namespace tavirelo::player {

DefaultSystemChromeControl& DefaultSystemChromeControl::instance() {
    static DefaultSystemChromeControl control;
    return control;
}

}  // namespace tavirelo::player
