// A thread that used OpenSSL and ends while the process exits, as a network manager's thread can when the
// manager goes just before exit, frees its OpenSSL state. The test's teeth are the asan build's leak check
// (scripts/check-asan): that state is reported lost when OpenSSL's own exit handler has run first.

#include <QtTest/QtTest>

#include <openssl/err.h>
#include <openssl/rand.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

namespace {

std::atomic<bool> used{false};
std::atomic<bool> released{false};
std::optional<std::thread> worker;

}  // namespace

class TestOpenSslAtExit : public QObject {
    Q_OBJECT

private slots:
    void aThreadEndingDuringExitFreesItsState() {
        // Exit handlers run last registered first: this one runs after any that OpenSSL registers when the
        // thread below starts it. It lets the thread end and waits until it is gone, its own clean-up done.
        std::atexit([] {
            released = true;
            worker->join();
        });
        worker.emplace([] {
            unsigned char bytes[16];
            const bool drawn = RAND_bytes(bytes, sizeof bytes) == 1;  // the thread's own random generators
            ERR_raise(ERR_LIB_SSL, ERR_R_INTERNAL_ERROR);              // and its error queue
            used = drawn;
            while (!released)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        QTRY_VERIFY(used);
    }
};

QTEST_GUILESS_MAIN(TestOpenSslAtExit)
#include "tst_openssl_at_exit.moc"
