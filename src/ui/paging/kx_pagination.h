#pragma once

// The run of page numbers that the numbered pager shows: the first page, the pages within a window (two) of
// the current one, the last page, and a gap where pages are left out (one left-out page is shown as its number).
//
//     kxPaginationItems(7, 12);   // 1 … 5 6 7 8 9 … 12  (a gap is none)

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tavirelo::ui {

// Page numbers in display order, a gap as none; empty for a total below 1. current is clamped into 1..total;
// window is how many pages stand on each side of it.
QList<std::optional<int>> kxPaginationItems(int current, int total, int window = 2);

// QML: KxPaging.items(current, total), a gap as null.
class KxPaging : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE QVariantList items(int current, int total, int window = 2) const;
};

}  // namespace tavirelo::ui
