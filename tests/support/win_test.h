/*
 * Gathers test bodies in one shared list while static objects are being constructed, then runs
 * them in that order and turns the tally into the exit code. Each body gets a bool by reference: a
 * failed check sets it to false and lets the body go on, so one test can report several failures.
 * An exception is not caught, so it would end the whole run.
 */
#pragma once

// A minimal test runner for the pure Win32 files (no Qt under mingw-w64). Each TEST registers itself;
// main runs them all and prints "N passed, N failed".

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace wintest {

struct Case {
    const char* name;
    std::function<void(bool&)> body;
};

// A function-local static is built on first use, so a registrar in whichever source file
// initialises first finds the list ready.
inline std::vector<Case>& cases() {
    static std::vector<Case> all;
    return all;
}

struct Registrar {
    Registrar(const char* name, std::function<void(bool&)> body) { cases().push_back({name, std::move(body)}); }
};

inline int runAll() {
    int passed = 0, failed = 0;
    for (const Case& c : cases()) {
        bool ok = true;
        c.body(ok);
        std::printf("%s %s\n", ok ? "PASS" : "FAIL", c.name);
        (ok ? passed : failed) += 1;
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    std::fflush(stdout);
    return failed == 0 ? 0 : 1;
}

}  // namespace wintest

#define WIN_TEST(name)                                                                  \
    static void name(bool& wintest_ok);                                                 \
    static wintest::Registrar name##_registrar(#name, name);                            \
    static void name(bool& wintest_ok)

// Needs wintest_ok in scope, so a helper function that checks must take a bool& of that name.
#define WIN_CHECK(cond)                                                                 \
    do {                                                                                \
        if (!(cond)) {                                                                  \
            std::printf("  %s:%d: CHECK failed: %s\n", __FILE__, __LINE__, #cond);       \
            wintest_ok = false;                                                         \
        }                                                                               \
    } while (0)

#define WIN_TEST_MAIN() \
    int wmain() { return wintest::runAll(); }
