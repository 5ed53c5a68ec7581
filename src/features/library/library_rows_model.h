#pragma once

// Rows of plain maps for a list or grid view that change in place: a new set of rows removes and inserts
// only the run that differs from the last one, so the view keeps its scroll position and its other rows.

#include "data/paging/diffed_rows_model.h"

#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

namespace tavirelo::library {

class LibraryRowsModel : public DiffedRowsModel<QVariant> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("given by the library pages' states")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role { RowRole = Qt::UserRole + 1 };
    using DiffedRowsModel::DiffedRowsModel;

    void setRows(const QVariantList& next);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override { return {{RowRole, "row"}}; }

signals:
    void countChanged();
};

}  // namespace tavirelo::library
