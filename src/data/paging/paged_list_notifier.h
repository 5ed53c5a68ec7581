#pragma once

#include "core/network/api_exception.h"
#include "core/network/outcome.h"
#include "data/paging/paged.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/errors.h"
#include "toolkit/scope/notifier.h"

#include <QCoro/QCoroTask>
#include <QtCore/QTimer>
#include <QtCore/QVariant>

#include <optional>

namespace tavirelo {

// What views need of any paged list, whatever its items: the QML model adaptor works through it.
class PagedListSource {
public:
    virtual ~PagedListSource() = default;

    virtual qsizetype itemCount() const = 0;
    virtual QVariant itemAt(qsizetype row) const = 0;
    // Raised whenever the items are replaced rather than appended to, so a view can tell the two apart.
    virtual quint64 itemsRevision() const = 0;
    virtual bool loading() const = 0;
    virtual bool loadingMore() const = 0;
    virtual QString errorText() const = 0;
    // For views: the service's code and message of the failure (empty for any other failure), and whether no
    // answer came at all.
    virtual QString errorCode() const = 0;
    virtual QString errorMessage() const = 0;
    virtual bool networkError() const = 0;
    virtual bool isEmpty() const = 0;
    virtual qint64 page() const = 0;
    virtual qint64 limit() const = 0;
    virtual qint64 total() const = 0;

    virtual void loadMore() = 0;
    virtual void retry() = 0;
    virtual void retryPage() = 0;
    virtual void goToPage(qint64 page) = 0;
};

// A notifier that loads a list page by page: the first page when built, further pages appended for endless
// lists (loadMore, retry) or replacing the items for paged views (goToPage, retryPage). The last load started
// decides the state: the answer or failure of an older load is dropped whenever it arrives, and nothing is
// touched once the notifier was disposed or rebuilt. Subclasses say how one page is fetched.
template <typename T>
class PagedListNotifier : public Notifier<PagedState<T>>, public PagedListSource {
public:
    using Notifier<PagedState<T>>::Notifier;

    PagedState<T> build(Ref&) override {
        const quint64 built = ++generation_;
        ++itemsRevision_;
        QTimer::singleShot(0, this, [this, built] {
            if (!this->isDisposed() && generation_ == built) start(1, true);
        });
        return PagedState<T>();
    }

    // The next page, appended, when nothing loads and the list has more.
    void loadMore() override {
        const PagedState<T>& state = this->state();
        if (state.loading || state.loadingMore || state.limit <= 0 || state.page * state.limit >= state.total) return;
        start(state.page + 1, false);
    }
    // After a failure: the first page again when nothing is loaded, else the next page, appended.
    void retry() override {
        const PagedState<T>& state = this->state();
        if (state.items.isEmpty()) {
            start(1, true);
        } else {
            start(state.page + 1, false);
        }
    }
    // The page that the last replacing load asked for, again, unless a replacing load runs.
    void retryPage() override {
        if (this->state().loading) return;
        start(lastReplacingPage_, true);
    }
    // A page of a paged view, kept within the pages that the last answer reported.
    void goToPage(qint64 page) override {
        const PagedState<T>& state = this->state();
        const qint64 pages = state.limit >= 1 ? (state.total + state.limit - 1) / state.limit : 0;
        qint64 target = std::max<qint64>(page, 1);
        if (pages > 0 && target > pages) target = pages;
        if (state.loading) return;
        start(target, true);
    }

    qsizetype itemCount() const override { return this->state().items.size(); }
    QVariant itemAt(qsizetype row) const override { return QVariant::fromValue(this->state().items.at(row)); }
    quint64 itemsRevision() const override { return itemsRevision_; }
    bool loading() const override { return this->state().loading; }
    bool loadingMore() const override { return this->state().loadingMore; }
    QString errorText() const override { return describeError(this->state().error); }
    QString errorCode() const override {
        const std::optional<network::ApiException> failure = network::ApiException::of(this->state().error);
        return failure ? failure->code() : QString();
    }
    QString errorMessage() const override {
        const std::optional<network::ApiException> failure = network::ApiException::of(this->state().error);
        return failure ? failure->message() : QString();
    }
    bool networkError() const override {
        const std::optional<network::ApiException> failure = network::ApiException::of(this->state().error);
        return failure && failure->isNetwork();
    }
    bool isEmpty() const override { return this->state().isEmpty(); }
    qint64 page() const override { return this->state().page; }
    qint64 limit() const override { return this->state().limit; }
    qint64 total() const override { return this->state().total; }

protected:
    // One page (1-based) of the list; a failure is kept in the state as thrown.
    virtual QCoro::Task<Paged<T>> fetchPage(qint64 page) = 0;

private:
    void start(qint64 page, bool replace) { runDetached(load(page, replace)); }

    QCoro::Task<> load(qint64 page, bool replace) {
        const quint64 ticket = ++generation_;
        if (replace) lastReplacingPage_ = page;
        this->setState(this->state().copyWith({.loading = replace, .loadingMore = !replace, .clearError = true}));

        const AliveToken alive = this->alive();
        network::Outcome<Paged<T>> answer = co_await network::outcomeOf(fetchPage(page));
        if (!alive || generation_ != ticket) co_return;  // disposed, rebuilt or superseded

        if (answer.error) {
            this->setState(this->state().copyWith({.loading = false, .loadingMore = false, .error = answer.error}));
            co_return;
        }
        QList<T> items;
        if (replace) {
            items = std::move(answer.value->items);
            ++itemsRevision_;
        } else {
            items = this->state().items + answer.value->items;
        }
        const Paged<T>& paged = *answer.value;
        this->setState(PagedState<T>{std::move(items), paged.page, paged.limit, paged.total, false, false, nullptr});
    }

    quint64 generation_ = 0;
    quint64 itemsRevision_ = 0;
    qint64 lastReplacingPage_ = 1;
};

}  // namespace tavirelo
