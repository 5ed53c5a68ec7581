#include "platform/child_process_tie.h"

#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>

namespace tavirelo::platform {

void endWithParentInChild(long long parentId) {
    // Only async-signal-safe calls here: this runs between fork and exec.
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != pid_t(parentId)) ::_exit(127);
}

bool endWithThisProcess(long long) { return true; }

}  // namespace tavirelo::platform
