#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>

namespace tavirelo::network {

// The shared state behind a CancelToken; its signal tells the transport to abort.
class CancelState : public QObject {
    Q_OBJECT
public:
    bool isCancelled() const { return cancelled_; }
    QString reason() const { return reason_; }
    void cancel(const QString& reason);

signals:
    void cancelled();

private:
    bool cancelled_ = false;
    QString reason_;
};

// Cancels the requests that carry a copy of it. Copies share one state; cancelling twice does nothing more.
class CancelToken {
public:
    CancelToken() : state_(std::make_shared<CancelState>()) {}

    void cancel(const QString& reason = {}) const { state_->cancel(reason); }
    bool isCancelled() const { return state_->isCancelled(); }
    QString reason() const { return state_->reason(); }
    CancelState* state() const { return state_.get(); }

private:
    std::shared_ptr<CancelState> state_;
};

}  // namespace tavirelo::network
