#pragma once

// Child processes that end with this one, however this one ends (a kill included), so that no helper program
// keeps writing after the app is gone. Linux: the parent-death signal (SIGKILL), set in the child before it runs
// its program. Windows: a job object of this process that kills its processes when its last handle closes,
// which the system does as this process ends. Plain C++ so that the Win32 implementation needs no Qt.
//
//     process.setChildProcessModifier([parent] { platform::endWithParentInChild(parent); });   // Linux
//     process.start(); ...; platform::endWithThisProcess(process.processId());                 // both

namespace tavirelo::platform {

// In the child, between its start and its program (Linux): it is killed when the process `parentId` ends, and
// ends at once when that process is already gone. Nothing on Windows.
void endWithParentInChild(long long parentId);

// After the child started (Windows): it joins this process's kill-on-close job; false when the system refused.
// Nothing to do on Linux (true).
bool endWithThisProcess(long long childId);

}  // namespace tavirelo::platform
