#pragma once

#include "toolkit/channel/channel_export.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <QCoroTask>

#include <functional>

namespace tavirelo::channel {

// Answers one message. Empty bytes mean "not implemented".
using BinaryReply = std::function<void(const QByteArray& reply)>;
// Serves the messages of one channel name; it must answer each through its reply exactly once.
using BinaryMessageHandler = std::function<void(const QByteArray& message, BinaryReply reply)>;

// Carries raw messages between the two sides of named channels. Messages and replies arrive on the UI thread,
// always from the event loop (never inside the send call that caused them), in the order they were sent.
class TAVIRELO_CHANNEL_EXPORT BinaryMessenger {
public:
    virtual ~BinaryMessenger() = default;

    // Sends to the other side's handler of the channel; onReply (may be empty) gets its answer, or empty
    // bytes when the channel has no handler there.
    virtual void send(const QString& channel, const QByteArray& message, BinaryReply onReply) = 0;

    // Serves a channel on this side. A new handler replaces the old one; an empty one removes it. A handler may
    // replace or remove itself while it runs.
    virtual void setMessageHandler(const QString& channel, BinaryMessageHandler handler) = 0;

    // send() for coroutines: the reply's bytes.
    QCoro::Task<QByteArray> request(QString channel, QByteArray message);
};

}  // namespace tavirelo::channel
