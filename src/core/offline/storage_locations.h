#pragma once

// The places downloads can go: each root folder of the device with an "offline" folder inside, the first one
// the internal storage and the others cards, each with the free space of its folder. On Windows there is one
// root, the application-support folder; a folder the user picks comes in through the download settings.

#include "core/offline/offline_providers.h"
#include "toolkit/scope/scope.h"

#include <QtCore/QList>

#include <functional>

namespace tavirelo::offline {

enum class StorageKind { internal, sdCard };
// "StorageKind.internal", "StorageKind.sdCard".
QString storageKindText(StorageKind kind);

struct StorageLocation {
    QString id;    // "internal", or "sd:" followed by the root
    StorageKind kind = StorageKind::internal;
    QString name;  // "Bộ nhớ trong", "Thẻ nhớ", "Thẻ nhớ 2"...
    QString path;  // the root with "offline" appended
    std::optional<qint64> freeBytes;

    // "<name> · còn 5,0 GB", or the name alone when the free space is not known.
    QString label() const;

    bool operator==(const StorageLocation&) const = default;
};

struct StorageStatResult {
    std::optional<qint64> freeBytes;
};

class StorageStat {
public:
    virtual ~StorageStat() = default;
    virtual QCoro::Task<StorageStatResult> stat(QString path) const = 0;
};

class FreeSpaceStat final : public StorageStat {
public:
    explicit FreeSpaceStat(std::shared_ptr<const FreeSpaceProvider> space) : space_(std::move(space)) {}
    QCoro::Task<StorageStatResult> stat(QString path) const override;

private:
    std::shared_ptr<const FreeSpaceProvider> space_;
};

class StorageLocator {
public:
    virtual ~StorageLocator() = default;
    virtual QCoro::Task<QList<StorageLocation>> list() const = 0;
};

// Roots of the device; fails when the application-support folder cannot be had.
using StorageRoots = std::function<QStringList()>;
QStringList defaultStorageRoots();

class DeviceStorageLocator final : public StorageLocator {
public:
    DeviceStorageLocator(std::shared_ptr<const StorageStat> stat, StorageRoots roots)
        : stat_(std::move(stat)), roots_(std::move(roots)) {}
    // The locations of the roots (of the application-support folder alone when the roots give none), each
    // measured in turn.
    QCoro::Task<QList<StorageLocation>> list() const override;

private:
    std::shared_ptr<const StorageStat> stat_;
    StorageRoots roots_;
};

// The locations of the non-empty roots, without free space.
QList<StorageLocation> locationsFromRoots(const QStringList& roots);
// The location whose path is the saved folder, else the one of the saved id, else the first; none for none.
std::optional<StorageLocation> pickLocation(const QList<StorageLocation>& locations,
                                            const std::optional<QString>& folder,
                                            const std::optional<QString>& storageId);

inline const auto storageStatProvider = Provider<std::shared_ptr<const StorageStat>>(
    "storageStatProvider", [](Ref& ref) -> std::shared_ptr<const StorageStat> {
        return std::make_shared<FreeSpaceStat>(ref.watch(freeSpaceProvider));
    });

inline const auto storageLocatorProvider = Provider<std::shared_ptr<const StorageLocator>>(
    "storageLocatorProvider", [](Ref& ref) -> std::shared_ptr<const StorageLocator> {
        return std::make_shared<DeviceStorageLocator>(ref.watch(storageStatProvider), defaultStorageRoots);
    });

// The measured list; invalidate or refresh it to measure again.
inline const auto storageLocationsProvider =
    FutureProvider<QList<StorageLocation>>("storageLocationsProvider", [](Ref& ref) -> QCoro::Task<QList<StorageLocation>> {
        const std::shared_ptr<const StorageLocator> locator = ref.watch(storageLocatorProvider);
        co_return co_await locator->list();
    });

}  // namespace tavirelo::offline
