#include "toolkit/channel/messenger_link.h"

#include <QtCore/QHash>
#include <QtCore/QLoggingCategory>
#include <QtCore/QObject>

#include <array>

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
            post([&core, target, channel, message, onReply = std::move(onReply)]() mutable {
                core.deliver(target, channel, message, std::move(onReply));
            });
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

private:
    // One message's answer. It posts the reply back once; dropped unanswered, it answers empty bytes.
    class PendingReply {
    public:
        PendingReply(std::weak_ptr<Core> core, QString channel, BinaryReply onReply)
            : core_(std::move(core)), channel_(std::move(channel)), onReply_(std::move(onReply)) {}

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
            if (!core || !onReply_) return;
            QMetaObject::invokeMethod(
                &core->context_, [onReply = std::move(onReply_), reply] { onReply(reply); }, Qt::QueuedConnection);
        }

        std::weak_ptr<Core> core_;
        QString channel_;
        BinaryReply onReply_;
        bool answered_ = false;
    };

    void deliver(int side, const QString& channel, const QByteArray& message, BinaryReply onReply) {
        auto pending = std::make_shared<PendingReply>(weak_from_this(), channel, std::move(onReply));
        // A copy: the handler may replace or remove itself while it runs.
        const BinaryMessageHandler handler = ends[side].handler(channel);
        if (!handler) {
            pending->answer({});
            return;
        }
        handler(message, [pending](const QByteArray& reply) { pending->answer(reply); });
    }

    // Queued deliveries are posted to it; destroyed first, it drops those not yet delivered.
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
