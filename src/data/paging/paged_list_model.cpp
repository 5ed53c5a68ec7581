/*
 * Exposes the pages held by a notifier as rows of a Qt item model, with one role that gives the
 * whole item. Attaching a notifier saves its row count and revision; after that its stateChanged
 * signal runs sync, which compares the saved values with the current ones to choose between a
 * reset and an insertion. Item reads and load commands go through source(), so they have no effect
 * once the notifier is disposed or gone.
 */
#include "paged_list_model.h"

namespace tavirelo {

PagedListModel::PagedListModel(QObject* parent) : QAbstractListModel(parent) {}

PagedListSource* PagedListModel::source() const {
    auto* base = qobject_cast<NotifierBase*>(notifier_.data());
    return base && !base->isDisposed() ? source_ : nullptr;
}

void PagedListModel::setNotifier(QObject* notifier) {
    if (notifier == notifier_) return;
    disconnect(stateConnection_);
    disconnect(destroyedConnection_);
    auto* paged = dynamic_cast<PagedListSource*>(notifier);
    auto* base = qobject_cast<NotifierBase*>(notifier);
    beginResetModel();
    // Both casts must succeed: PagedListSource is no QObject, so the notifier base supplies the
    // signals and the lifetime that guards the raw source_ pointer.
    notifier_ = paged && base ? notifier : nullptr;
    source_ = notifier_ ? paged : nullptr;
    rows_ = 0;
    if (PagedListSource* list = source()) {
        rows_ = int(list->itemCount());
        revision_ = list->itemsRevision();
        stateConnection_ = connect(base, &NotifierBase::stateChanged, this, &PagedListModel::sync);
        destroyedConnection_ = connect(base, &QObject::destroyed, this, &PagedListModel::clear);
    }
    endResetModel();
    emit notifierChanged();
    emit stateChanged();
}

void PagedListModel::clear() {
    beginResetModel();
    notifier_ = nullptr;
    source_ = nullptr;
    rows_ = 0;
    endResetModel();
    emit notifierChanged();
    emit stateChanged();
}

void PagedListModel::sync() {
    PagedListSource* list = source();
    if (!list) return;
    const int next = int(list->itemCount());
    // A shorter list resets even under an unchanged revision, since only growth counts as an
    // append.
    if (list->itemsRevision() != revision_ || next < rows_) {
        beginResetModel();
        rows_ = next;
        revision_ = list->itemsRevision();
        endResetModel();
    } else if (next > rows_) {
        // Growing from 20 to 40 rows announces rows 20 to 39; rows_ must still hold the old count
        // at this call.
        beginInsertRows({}, rows_, next - 1);
        rows_ = next;
        endInsertRows();
    }
    // Sent even when no row changed, because the loading flags and error texts notify through it
    // too.
    emit stateChanged();
}

int PagedListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

QVariant PagedListModel::data(const QModelIndex& index, int role) const {
    PagedListSource* list = source();
    if (!list || role != ItemRole || !index.isValid() || index.row() >= rows_) return {};
    return list->itemAt(index.row());
}

QHash<int, QByteArray> PagedListModel::roleNames() const {
    return {{ItemRole, "item"}};
}

void PagedListModel::loadMore() {
    if (PagedListSource* list = source()) list->loadMore();
}

void PagedListModel::retry() {
    if (PagedListSource* list = source()) list->retry();
}

void PagedListModel::retryPage() {
    if (PagedListSource* list = source()) list->retryPage();
}

void PagedListModel::goToPage(qint64 page) {
    if (PagedListSource* list = source()) list->goToPage(page);
}

}  // namespace tavirelo
