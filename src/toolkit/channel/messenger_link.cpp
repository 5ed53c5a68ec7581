#include "toolkit/channel/messenger_link.h"

#include "toolkit/channel/standard_method_codec.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QHash>
#include <QtCore/QLoggingCategory>
#include <QtCore/QObject>

#include <array>
#include <map>

namespace tavirelo::channel {

namespace {
Q_LOGGING_CATEGORY(channelLog, "tavirelo.channel")
}

class MessengerLink::Core : public std::enable_shared_from_this<Core> {
public:
    class End final : public BinaryMessenger {
    public:
        End(Core& core, int side) : core_(core), side_(side) {}

        void send(const QString& channel, const QByteArray& message, BinaryReply onReply) override {
            Core& core = core_;
            const int target = 1 - side_;
            const quint64 waiter = core.wait(std::move(onReply));
            post([&core, target, channel, message, waiter] { core.deliver(target, channel, message, waiter); });
        }

        void setMessageHandler(const QString& channel, BinaryMessageHandler handler) override {
            if (handler) {
                handlers_.insert(channel, std::move(handler));
            } else {
                handlers_.remove(channel);
            }
        }

        BinaryMessageHandler handler(const QString& channel) const { return handlers_.value(channel); }

    private:
        template <typename Function>
        void post(Function&& function) {
            QMetaObject::invokeMethod(&core_.context_, std::forward<Function>(function), Qt::QueuedConnection);
        }

        Core& core_;
        const int side_;
        QHash<QString, BinaryMessageHandler> handlers_;
    };

    std::array<End, 2> ends{End(*this, 0), End(*this, 1)};

    // The senders still waiting get an error from the event loop: the messages queued for delivery and the
    // replies not yet given or not yet delivered die with the link.
    ~Core() {
        // Without an application left, no event loop runs that a sender could be waiting in.
        if (waiting_.empty() || !QCoreApplication::instance()) return;
        qCWarning(channelLog) << "liên kết kênh đóng khi" << waiting_.size() << "lời gọi còn chờ trả lời";
        const QByteArray closed = linkClosedReply();
        for (auto& [id, onReply] : waiting_) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [onReply = std::move(onReply), closed] { onReply(closed); },
                Qt::QueuedConnection);
        }
    }

private:
    // One message's answer. It posts the reply back once; dropped unanswered, it answers empty bytes.
    class PendingReply {
    public:
        PendingReply(std::weak_ptr<Core> core, QString channel, quint64 waiter)
            : core_(std::move(core)), channel_(std::move(channel)), waiter_(waiter) {}

        ~PendingReply() {
            if (answered_) return;
            qCWarning(channelLog) << "kênh" << channel_ << ": trình phục vụ không trả lời, coi như chưa hỗ trợ";
            deliver({});
        }

        void answer(const QByteArray& reply) {
            if (answered_) {
                qCWarning(channelLog) << "kênh" << channel_ << ": đã trả lời rồi, bỏ qua lần trả lời sau";
                return;
            }
            answered_ = true;
            deliver(reply);
        }

    private:
        void deliver(const QByteArray& reply) {
            const std::shared_ptr<Core> core = core_.lock();
            if (!core || !waiter_) return;
            Core* const link = core.get();
            QMetaObject::invokeMethod(
                &core->context_, [link, waiter = waiter_, reply] { link->answer(waiter, reply); },
                Qt::QueuedConnection);
        }

        std::weak_ptr<Core> core_;
        QString channel_;
        quint64 waiter_;
        bool answered_ = false;
    };

    // Keeps a sender's reply callback until its answer; 0 for a sender that wants none.
    quint64 wait(BinaryReply onReply) {
        if (!onReply) return 0;
        waiting_.emplace(++lastWaiter_, std::move(onReply));
        return lastWaiter_;
    }

    void answer(quint64 waiter, const QByteArray& reply) {
        const auto found = waiting_.find(waiter);
        if (found == waiting_.end()) return;
        const BinaryReply onReply = std::move(found->second);
        waiting_.erase(found);
        onReply(reply);
    }

    // An error envelope of the standard method codec, which every channel of the program speaks.
    static QByteArray linkClosedReply() {
        return StandardMethodCodec::instance()
            .encodeErrorEnvelope({QStringLiteral("CHANNEL_CLOSED"), QStringLiteral("Kênh đã đóng."), {}})
            .value();
    }

    void deliver(int side, const QString& channel, const QByteArray& message, quint64 waiter) {
        auto pending = std::make_shared<PendingReply>(weak_from_this(), channel, waiter);
        // A copy: the handler may replace or remove itself while it runs.
        const BinaryMessageHandler handler = ends[side].handler(channel);
        if (!handler) {
            pending->answer({});
            return;
        }
        handler(message, [pending](const QByteArray& reply) { pending->answer(reply); });
    }

    std::map<quint64, BinaryReply> waiting_;
    quint64 lastWaiter_ = 0;
    // Queued deliveries are posted to it; destroyed with the link, it drops those not yet delivered (their
    // senders are answered by ~Core).
    QObject context_;
};

MessengerLink::MessengerLink() : core_(std::make_shared<Core>()) {}

MessengerLink::~MessengerLink() = default;

BinaryMessenger& MessengerLink::hostEnd() {
    return core_->ends[0];
}

BinaryMessenger& MessengerLink::moduleEnd() {
    return core_->ends[1];
}

}  // namespace tavirelo::channel
