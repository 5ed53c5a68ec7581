#include "platform/child_process_tie.h"

#include <windows.h>

namespace tavirelo::platform {

namespace {

// The job of this process's children, made once; its handle is never closed by hand: the system closes it as
// this process ends, and the job then kills what is in it.
HANDLE ChildrenJob() {
    static const HANDLE job = [] {
        const HANDLE made = CreateJobObjectW(nullptr, nullptr);
        if (made == nullptr) return HANDLE(nullptr);
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (!SetInformationJobObject(made, JobObjectExtendedLimitInformation, &limits, sizeof(limits))) {
            CloseHandle(made);
            return HANDLE(nullptr);
        }
        return made;
    }();
    return job;
}

}  // namespace

void endWithParentInChild(long long) {}

bool endWithThisProcess(long long childId) {
    const HANDLE job = ChildrenJob();
    if (job == nullptr) return false;
    const HANDLE child = OpenProcess(PROCESS_SET_QUOTA | PROCESS_TERMINATE, FALSE, static_cast<DWORD>(childId));
    if (child == nullptr) return false;
    const bool joined = AssignProcessToJobObject(job, child) != 0;
    CloseHandle(child);
    return joined;
}

}  // namespace tavirelo::platform
