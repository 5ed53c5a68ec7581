#pragma once

// The episode list of a title page as a list model for QML: a session header or an episode a row, each the
// view data's entry map. A new list keeps the rows of the same entries (a header by its label, an episode
// by its id) and changes the others in place, so a rebuilt view data keeps the list's scroll and its tiles.
//
//     TitleEntryRows { id: rows; entries: page.visibleEntries }
//     ListView { model: rows; delegate: Tile { required property var entry } }

#include "data/paging/diffed_rows_model.h"

#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tavirelo::movie {

class TitleEntryRows : public DiffedRowsModel<QVariantMap> {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList entries READ entries WRITE setEntries NOTIFY entriesChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

public:
    enum Role { EntryRole = Qt::UserRole + 1 };
    using DiffedRowsModel::DiffedRowsModel;

    QVariantList entries() const;
    void setEntries(const QVariantList& next);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override { return {{EntryRole, "entry"}}; }

signals:
    void entriesChanged();
    void countChanged();
};

}  // namespace tavirelo::movie
