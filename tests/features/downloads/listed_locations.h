// Storage locations the test lists, in place of the device's.
#pragma once

#include "core/offline/storage_locations.h"

namespace tavirelo::test {

struct ListedLocations final : offline::StorageLocator {
    QList<offline::StorageLocation> locations;
    QCoro::Task<QList<offline::StorageLocation>> list() const override { co_return locations; }
};

}  // namespace tavirelo::test
