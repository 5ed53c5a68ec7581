#pragma once

namespace tavirelo::vip {

// Makes the TV purchase views' providers known to QML.
void registerTvPayQmlProviders();

}  // namespace tavirelo::vip
