#pragma once

// libmpv is opened when the first player is made, not when the program starts: the library and the media
// libraries under it cost the first frame tens of milliseconds, and most runs start without playing. The
// module does not link libmpv; the libmpv functions the players call keep their names (mpv/client.h,
// mpv/render.h) and are defined in mpv_library.cpp, forwarding to the library's own once it is open. A call
// to libmpv that the list there does not name fails to link.

#include <QtCore/QString>

namespace tavirelo::player {

// Opens libmpv and finds every function the players call, once a process; later calls return at once. When
// the library is missing, cannot be opened or lacks a function, throws MpvFailure with a text to show (the
// reason goes to the log) and leaves nothing open; the next call tries again.
void loadMpvLibrary();

bool isMpvLibraryLoaded();

// The library opened: libmpv's name for the client API version the module is built against
// ("libmpv.so.2", "libmpv-2.dll"). Tests name another before the first load.
QString mpvLibraryFileName();
void setMpvLibraryFileName(const QString& fileName);

}  // namespace tavirelo::player
