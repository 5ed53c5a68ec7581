#include "features/library/library_rows_model.h"

namespace tavirelo::library {

void LibraryRowsModel::setRows(const QVariantList& rows) {
    const qsizetype oldCount = rows_.size();
    qsizetype head = 0;
    while (head < oldCount && head < rows.size() && rows_.at(head) == rows.at(head)) ++head;
    qsizetype tail = 0;
    while (tail < oldCount - head && tail < rows.size() - head &&
           rows_.at(oldCount - 1 - tail) == rows.at(rows.size() - 1 - tail))
        ++tail;
    const qsizetype removed = oldCount - head - tail;
    const qsizetype added = rows.size() - head - tail;
    if (removed > 0) {
        beginRemoveRows({}, int(head), int(head + removed - 1));
        rows_.remove(head, removed);
        endRemoveRows();
    }
    if (added > 0) {
        beginInsertRows({}, int(head), int(head + added - 1));
        for (qsizetype i = 0; i < added; ++i) rows_.insert(head + i, rows.at(head + i));
        endInsertRows();
    }
    if (removed != added) emit countChanged();
}

QVariant LibraryRowsModel::data(const QModelIndex& index, int role) const {
    if (role != RowRole || !index.isValid() || index.row() >= rows_.size()) return {};
    return rows_.at(index.row());
}

}  // namespace tavirelo::library
