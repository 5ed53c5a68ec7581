// For the benchmarks that draw: without a display, the benchmark starts itself again under Xvfb with
// Mesa's software OpenGL, as the gui tests run.
#pragma once

#include <QtCore/QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace tavirelo::bench {

// Returns when a display is there; otherwise runs the benchmark again under Xvfb (or ends with 1).
inline void restartUnderXvfbWithoutDisplay(int argc, char** argv) {
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("TAVIRELO_BENCH_UNDER_XVFB"))
        return;
    setenv("TAVIRELO_BENCH_UNDER_XVFB", "1", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    std::vector<char*> args{const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), const_cast<char*>("-s"),
                            const_cast<char*>("-screen 0 1920x1080x24 +extension GLX")};
    for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    execvp("xvfb-run", args.data());
    std::perror("xvfb-run");
    std::exit(1);
}

}  // namespace tavirelo::bench
