/*
 * Opens libmpv at run time and defines the C functions the players link against, each passing its
 * call to the pointer of the same name in one OpenLibrary. loadMpvLibrary fills that table under a
 * mutex and publishes it through an atomic pointer, after which forwarded calls need no lock. It
 * has to succeed before any of the forwarding functions is called. A further libmpv function needs
 * both an entry in TAVIRELO_MPV_FUNCTIONS and a definition in the extern "C" block.
 */
#include "core/player/mpv_library.h"

#include "core/player/mpv_player.h"

#include <QtCore/QDebug>
#include <QtCore/QLibrary>
#include <QtCore/QMutex>
#include <QtCore/QStringList>

#include <mpv/client.h>
#include <mpv/render.h>

#include <atomic>
#include <memory>

namespace tavirelo::player {

namespace {

// Every libmpv function the players call. Each is defined at the end of this file under its own name.
#define TAVIRELO_MPV_FUNCTIONS(X)                                                                                 \
    X(mpv_error_string)                                                                                           \
    X(mpv_free)                                                                                                   \
    X(mpv_create)                                                                                                 \
    X(mpv_initialize)                                                                                             \
    X(mpv_terminate_destroy)                                                                                      \
    X(mpv_set_option_string)                                                                                      \
    X(mpv_request_log_messages)                                                                                   \
    X(mpv_observe_property)                                                                                       \
    X(mpv_unobserve_property)                                                                                     \
    X(mpv_set_wakeup_callback)                                                                                    \
    X(mpv_command)                                                                                                \
    X(mpv_command_async)                                                                                          \
    X(mpv_set_property)                                                                                           \
    X(mpv_set_property_string)                                                                                    \
    X(mpv_get_property_string)                                                                                    \
    X(mpv_wait_event)                                                                                             \
    X(mpv_render_context_create)                                                                                  \
    X(mpv_render_context_set_update_callback)                                                                     \
    X(mpv_render_context_render)                                                                                  \
    X(mpv_render_context_update)                                                                                  \
    X(mpv_render_context_free)

// The open library and its functions; made once and kept for the run (players may outlive any owner).
struct OpenLibrary {
    QLibrary library;
// The type is taken from the declaration in libmpv's headers, so pointer and forwarder cannot
// drift apart in their signatures. The leading :: names the global function, not the member being
// declared.
#define TAVIRELO_MPV_POINTER(name) decltype(&::name) name = nullptr;
    TAVIRELO_MPV_FUNCTIONS(TAVIRELO_MPV_POINTER)
#undef TAVIRELO_MPV_POINTER
};

QString defaultFileName() {
    // The client API version keeps its major number above the low 16 bits: 0x20003 >> 16 is 2,
    // which gives "libmpv.so.2" on Linux.
    constexpr unsigned long major = MPV_CLIENT_API_VERSION >> 16;
#if defined(Q_OS_WIN)
    return QStringLiteral("libmpv-%1.dll").arg(major);
#elif defined(Q_OS_MACOS)
    return QStringLiteral("libmpv.%1.dylib").arg(major);
#else
    return QStringLiteral("libmpv.so.%1").arg(major);
#endif
}

// Held through the whole opening, so two threads making their first player cannot both load the
// library.
QMutex loading;
QString fileName = defaultFileName();  // guarded by `loading`
// Published whole once every function is found: the render thread reads it without the lock.
std::atomic<const OpenLibrary*> opened{nullptr};

// Hands out the published table. The acquire pairs with the release store in loadMpvLibrary, so a
// thread that sees the pointer also sees every function pointer in it. The assertion is active
// only in builds that keep Qt's assertions; loading first is a duty of the caller.
const OpenLibrary& library() {
    const OpenLibrary* open = opened.load(std::memory_order_acquire);
    // Only players call libmpv, and every player loads it first.
    Q_ASSERT_X(open, "libmpv", "called before loadMpvLibrary()");
    return *open;
}

// Writes the technical reason to the log and throws a text that names only the library. It does
// not return, and loadMpvLibrary relies on that to stop after a failed step. Unwinding releases
// the mutex and deletes the unfinished table.
[[noreturn]] void fail(const QString& name, const QString& reason) {
    qWarning().noquote() << "mpv: không tải được" << name + QStringLiteral(":") << reason;
    throw MpvFailure(QStringLiteral("Không tải được thư viện phát video (%1). Hãy cài đặt lại ứng dụng.").arg(name));
}

}  // namespace

void loadMpvLibrary() {
    if (opened.load(std::memory_order_acquire)) return;
    const QMutexLocker lock(&loading);
    // Another thread may have finished opening while this one waited for the lock. Relaxed order
    // is enough because the mutex already orders the two.
    if (opened.load(std::memory_order_relaxed)) return;
    auto open = std::make_unique<OpenLibrary>();
    open->library.setFileName(fileName);
    if (!open->library.load()) fail(fileName, open->library.errorString());
    // Missing names are gathered first, so the log lists all of them at once instead of only the
    // first.
    QStringList missing;
// For mpv_free this looks up the symbol "mpv_free" and stores it in the member of that name, cast
// to the declared type. A null result puts the name on the list.
#define TAVIRELO_MPV_RESOLVE(name)                                                                                \
    open->name = reinterpret_cast<decltype(&::name)>(open->library.resolve(#name));                               \
    if (!open->name) missing << QStringLiteral(#name);
    TAVIRELO_MPV_FUNCTIONS(TAVIRELO_MPV_RESOLVE)
#undef TAVIRELO_MPV_RESOLVE
    if (!missing.isEmpty()) {
        // Destroying a QLibrary does not unload it, so this is needed to leave nothing open and
        // let the next attempt start afresh.
        open->library.unload();
        fail(fileName, QStringLiteral("thiếu ") + missing.join(QStringLiteral(", ")));
    }
    // Ownership ends here: the table is never deleted, so a reference from library() stays valid
    // until the process ends.
    opened.store(open.release(), std::memory_order_release);
}

// Stays false while another thread is still resolving functions, since the pointer is published
// last.
bool isMpvLibraryLoaded() {
    return opened.load(std::memory_order_acquire) != nullptr;
}

QString mpvLibraryFileName() {
    const QMutexLocker lock(&loading);
    return fileName;
}

// Takes effect at the next attempt to open. Once a library is open, a new name changes only what
// mpvLibraryFileName returns, not the library in use.
void setMpvLibraryFileName(const QString& name) {
    const QMutexLocker lock(&loading);
    fileName = name;
}

}  // namespace tavirelo::player

using tavirelo::player::library;

extern "C" {

// Here and in the functions below the member call goes through the resolved pointer, not back into
// the global function of the same name, so there is no recursion.
const char* mpv_error_string(int error) {
    return library().mpv_error_string(error);
}

// Memory that libmpv allocated has to go back to libmpv's own allocator, which is why this is
// forwarded and not replaced by free().
void mpv_free(void* data) {
    library().mpv_free(data);
}

mpv_handle* mpv_create(void) {
    return library().mpv_create();
}

int mpv_initialize(mpv_handle* ctx) {
    return library().mpv_initialize(ctx);
}

void mpv_terminate_destroy(mpv_handle* ctx) {
    library().mpv_terminate_destroy(ctx);
}

int mpv_set_option_string(mpv_handle* ctx, const char* name, const char* data) {
    return library().mpv_set_option_string(ctx, name, data);
}

int mpv_request_log_messages(mpv_handle* ctx, const char* min_level) {
    return library().mpv_request_log_messages(ctx, min_level);
}

int mpv_observe_property(mpv_handle* mpv, uint64_t reply_userdata, const char* name, mpv_format format) {
    return library().mpv_observe_property(mpv, reply_userdata, name, format);
}

int mpv_unobserve_property(mpv_handle* mpv, uint64_t registered_reply_userdata) {
    return library().mpv_unobserve_property(mpv, registered_reply_userdata);
}

// The callback is handed on unchanged, so libmpv may call it from its own threads.
void mpv_set_wakeup_callback(mpv_handle* ctx, void (*cb)(void* d), void* d) {
    library().mpv_set_wakeup_callback(ctx, cb, d);
}

int mpv_command(mpv_handle* ctx, const char** args) {
    return library().mpv_command(ctx, args);
}

int mpv_command_async(mpv_handle* ctx, uint64_t reply_userdata, const char** args) {
    return library().mpv_command_async(ctx, reply_userdata, args);
}

int mpv_set_property(mpv_handle* ctx, const char* name, mpv_format format, void* data) {
    return library().mpv_set_property(ctx, name, format, data);
}

int mpv_set_property_string(mpv_handle* ctx, const char* name, const char* data) {
    return library().mpv_set_property_string(ctx, name, data);
}

char* mpv_get_property_string(mpv_handle* ctx, const char* name) {
    return library().mpv_get_property_string(ctx, name);
}

// The event returned belongs to the handle and is valid only until the next wait on the same
// handle.
mpv_event* mpv_wait_event(mpv_handle* ctx, double timeout) {
    return library().mpv_wait_event(ctx, timeout);
}

int mpv_render_context_create(mpv_render_context** res, mpv_handle* mpv, mpv_render_param* params) {
    return library().mpv_render_context_create(res, mpv, params);
}

// As with the wakeup callback, callback_ctx has to stay valid until the callback is replaced or
// the context is freed.
void mpv_render_context_set_update_callback(mpv_render_context* ctx, mpv_render_update_fn callback,
                                            void* callback_ctx) {
    library().mpv_render_context_set_update_callback(ctx, callback, callback_ctx);
}

int mpv_render_context_render(mpv_render_context* ctx, mpv_render_param* params) {
    return library().mpv_render_context_render(ctx, params);
}

uint64_t mpv_render_context_update(mpv_render_context* ctx) {
    return library().mpv_render_context_update(ctx);
}

void mpv_render_context_free(mpv_render_context* ctx) {
    library().mpv_render_context_free(ctx);
}

}  // extern "C"
