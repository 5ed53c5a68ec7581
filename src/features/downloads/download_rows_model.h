#pragma once

// The rows of a downloads list as plain maps keyed by "key": a new set of rows changes only the rows that
// differ, so a progress tick updates the running row in place and never resets the list.

#include "data/paging/diffed_rows_model.h"

#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tavirelo::downloads {

class DownloadRowsModel : public DiffedRowsModel<QVariantMap> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("given by the downloads page")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role { RowRole = Qt::UserRole + 1 };
    using DiffedRowsModel::DiffedRowsModel;

    void setRows(const QList<QVariantMap>& next);
    // The row of that key, empty when there is none.
    QVariantMap row(const QString& key) const;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override { return {{RowRole, "row"}}; }

signals:
    void countChanged();
};

}  // namespace tavirelo::downloads
