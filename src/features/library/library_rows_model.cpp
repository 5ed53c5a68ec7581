/*
 * Hands a view its rows whole, through a single role, and announces the count only when a new set
 * of rows really changed it.
 */
#include "features/library/library_rows_model.h"

#include <functional>

namespace tavirelo::library {

void LibraryRowsModel::setRows(const QVariantList& next) {
    const qsizetype oldCount = rows().size();
    replaceRows(next, std::equal_to<>());
    if (rows().size() != oldCount) emit countChanged();
}

QVariant LibraryRowsModel::data(const QModelIndex& index, int role) const {
    if (role != RowRole || !index.isValid() || index.row() >= rows().size()) return {};
    return rows().at(index.row());
}

}  // namespace tavirelo::library
