#pragma once

#include <QtCore/QAbstractListModel>
#include <QtCore/QList>

namespace tavirelo {

// A list model whose rows change in place: a new set of rows keeps the rows before and after the run that
// differs and removes and inserts only that run, so a view keeps its scroll position and its other
// delegates. Subclasses give data() and roleNames() and call replaceRows().
template <typename Row>
class DiffedRowsModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    const QList<Row>& rows() const { return rows_; }

protected:
    // `same(a, b)` tells whether two rows stand for one entry; kept rows that are no longer equal are
    // replaced in place (dataChanged).
    template <typename Same>
    void replaceRows(const QList<Row>& next, Same same) {
        const qsizetype oldCount = rows_.size();
        qsizetype head = 0;
        while (head < oldCount && head < next.size() && same(rows_.at(head), next.at(head))) ++head;
        qsizetype tail = 0;
        while (tail < oldCount - head && tail < next.size() - head &&
               same(rows_.at(oldCount - 1 - tail), next.at(next.size() - 1 - tail)))
            ++tail;
        const qsizetype removed = oldCount - head - tail;
        const qsizetype added = next.size() - head - tail;
        if (removed > 0) {
            beginRemoveRows({}, int(head), int(head + removed - 1));
            rows_.remove(head, removed);
            endRemoveRows();
        }
        if (added > 0) {
            beginInsertRows({}, int(head), int(head + added - 1));
            for (qsizetype i = 0; i < added; ++i) rows_.insert(head + i, next.at(head + i));
            endInsertRows();
        }
        for (qsizetype row = 0; row < rows_.size(); ++row) {
            if (rows_.at(row) == next.at(row)) continue;
            rows_[row] = next.at(row);
            emit dataChanged(index(int(row)), index(int(row)));
        }
    }

private:
    QList<Row> rows_;
};

}  // namespace tavirelo
