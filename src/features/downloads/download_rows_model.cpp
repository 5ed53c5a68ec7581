/*
 * Replaces rows through the inherited diffing, which pairs old and new maps by their "key" entry,
 * and hands each whole map out under a single role.
 */
#include "features/downloads/download_rows_model.h"

namespace tavirelo::downloads {

void DownloadRowsModel::setRows(const QList<QVariantMap>& next) {
    const int before = rowCount();
    replaceRows(next, [](const QVariantMap& a, const QVariantMap& b) {
        return a.value(QStringLiteral("key")) == b.value(QStringLiteral("key"));
    });
    // Compared after the replacement, so new contents under an unchanged count emit nothing here.
    if (rowCount() != before) emit countChanged();
}

QVariantMap DownloadRowsModel::row(const QString& key) const {
    for (const QVariantMap& each : rows())
        if (each.value(QStringLiteral("key")).toString() == key) return each;
    return {};
}

QVariant DownloadRowsModel::data(const QModelIndex& index, int role) const {
    if (role != RowRole || index.row() < 0 || index.row() >= rowCount()) return {};
    return rows().at(index.row());
}

}  // namespace tavirelo::downloads
