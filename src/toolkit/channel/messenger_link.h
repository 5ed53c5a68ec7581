#pragma once

#include "toolkit/channel/channel_export.h"

#include "toolkit/channel/binary_messenger.h"

#include <memory>

namespace tavirelo::channel {

// Two messengers joined back to back in one process: what one end sends reaches the handlers of the other end.
// The host serves its channels on hostEnd() and hands moduleEnd() to the application module; tests use both.
// Create it on the UI thread and use it there; both ends live as long as the link. A handler that drops its
// reply without answering answers empty bytes ("not implemented") so that no sender waits forever; a second
// answer is ignored. A sender still waiting when the link goes is answered, from the event loop, with the
// standard method codec's error envelope "CHANNEL_CLOSED"; the handlers of the link's messages are not called
// any more.
class TAVIRELO_CHANNEL_EXPORT MessengerLink {
public:
    MessengerLink();
    ~MessengerLink();
    MessengerLink(const MessengerLink&) = delete;
    MessengerLink& operator=(const MessengerLink&) = delete;

    BinaryMessenger& hostEnd();
    BinaryMessenger& moduleEnd();

private:
    class Core;
    std::shared_ptr<Core> core_;
};

}  // namespace tavirelo::channel
