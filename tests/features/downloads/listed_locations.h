// Storage locations the test lists, in place of the device's; each listing counted.
#pragma once

#include "core/offline/storage_locations.h"

namespace tavirelo::test {

struct ListedLocations final : offline::StorageLocator {
    QList<offline::StorageLocation> locations;
    mutable int reads = 0;
    QCoro::Task<QList<offline::StorageLocation>> list() const override {
        ++reads;
        co_return locations;
    }
};

}  // namespace tavirelo::test
