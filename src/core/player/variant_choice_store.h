#pragma once

// The viewer's last explicit variant pick, kept per title and device-wide in the key-value database under
// "player.variant.<movieId>" and "player.variant._device".

#include "core/db/app_database_provider.h"
#include "core/player/variant_selection.h"

#include <QCoro/QCoroTask>

namespace tavirelo::player {

class VariantChoiceStore {
public:
    virtual ~VariantChoiceStore() = default;
    // The title's choice, else the device-wide one, else the empty choice.
    virtual QCoro::Task<VariantChoice> read(QString movieId) = 0;
    // Stores the choice for the title and as the device-wide one.
    virtual QCoro::Task<> write(QString movieId, VariantChoice choice) = 0;
};

// Stored text that is not JSON counts as absent; database failures reach the caller.
class KvVariantChoiceStore final : public VariantChoiceStore {
public:
    explicit KvVariantChoiceStore(db::AppDatabase& database) : database_(database) {}
    QCoro::Task<VariantChoice> read(QString movieId) override;
    QCoro::Task<> write(QString movieId, VariantChoice choice) override;

private:
    QCoro::Task<std::optional<VariantChoice>> readKey(QString key);

    db::AppDatabase& database_;
};

inline const auto variantChoiceStoreProvider = Provider<VariantChoiceStore*>(
    "variantChoiceStoreProvider", [](Ref& ref) -> std::unique_ptr<VariantChoiceStore> {
        return std::make_unique<KvVariantChoiceStore>(*ref.watch(db::appDatabaseProvider));
    });

}  // namespace tavirelo::player
