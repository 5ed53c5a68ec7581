#pragma once

#include <QtCore/QList>
#include <QtCore/QMutex>

namespace tavirelo::player {

// Listeners that another thread calls (libmpv announces frames from its own). A listener's removal waits for
// a call in progress, so once remove() returns the listener is neither called nor still being called, and its
// owner may go.
template <typename Listener>
class ListenerList {
public:
    void add(Listener* listener) {
        const QMutexLocker lock(&mutex_);
        listeners_.append(listener);
    }

    void remove(Listener* listener) {
        const QMutexLocker lock(&mutex_);
        listeners_.removeAll(listener);
    }

    // Calls `call` with each listener, none of them removable meanwhile.
    template <typename Call>
    void forEach(Call call) {
        const QMutexLocker lock(&mutex_);
        for (Listener* listener : listeners_) call(listener);
    }

private:
    QMutex mutex_;
    QList<Listener*> listeners_;
};

}  // namespace tavirelo::player
