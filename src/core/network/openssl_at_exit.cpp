// OpenSSL is left in place when the process exits. By default it tears itself down in an exit handler, but a
// network manager waits for its thread only until that thread says it has finished, before the thread's own
// clean-up (where OpenSSL frees the thread's state) has run: a manager destroyed just before exit leaves that
// clean-up racing the exit handler, which then frees the library under the thread or makes it skip its state.
// Asking for no exit handler, when this library is loaded and before anything starts OpenSSL, lets every
// thread free its own state, and leaves the rest to the end of the process.

#include <openssl/crypto.h>

namespace tavirelo::network {
namespace {

[[maybe_unused]] const bool kOpenSslKeptUntilExit = OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr) == 1;

}  // namespace
}  // namespace tavirelo::network
