#pragma once

// The pictures' cache on disk (the folder the network-image cache writes) and in memory: its size and its
// clearing. Neither ever follows a symbolic link or a junction: a link inside the folder is neither counted
// nor entered, and clearing removes the link itself, so nothing outside the folder is read or deleted.

#include "toolkit/scope/scope.h"
#include "ui/images/network_images.h"

#include <functional>
#include <memory>

namespace tavirelo::settings {

class ImageCacheService {
public:
    virtual ~ImageCacheService() = default;
    // The bytes of the files in the folder; fails when a folder cannot be listed.
    virtual QCoro::Task<qint64> sizeBytes() const = 0;
    // Deletes everything inside the folder (entries that cannot be deleted stay), then empties the
    // in-memory picture cache; fails when the folder cannot be listed.
    virtual QCoro::Task<> clear() const = 0;
};

class DiskImageCacheService final : public ImageCacheService {
public:
    DiskImageCacheService(QString folder, std::function<void()> purgeMemory);

    QCoro::Task<qint64> sizeBytes() const override;
    QCoro::Task<> clear() const override;

private:
    const QString folder_;
    const std::function<void()> purgeMemory_;
};

// The network-image cache of this user.
inline const auto imageCacheServiceProvider = Provider<std::shared_ptr<const ImageCacheService>>(
    "imageCacheServiceProvider", [](Ref&) -> std::shared_ptr<const ImageCacheService> {
        return std::make_shared<DiskImageCacheService>(ui::defaultImageCacheDirectory(), ui::purgeMemoryImages);
    });

inline const auto imageCacheSizeProvider = FutureProvider<qint64>(
    "imageCacheSizeProvider",
    [](Ref& ref) -> QCoro::Task<qint64> {
        const std::shared_ptr<const ImageCacheService> service = ref.watch(imageCacheServiceProvider);
        co_return co_await service->sizeBytes();
    },
    AutoDispose);

}  // namespace tavirelo::settings
