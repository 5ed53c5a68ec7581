#pragma once

#include <QCoro/QCoroTask>

namespace tavirelo {

// Resumes on a later turn of the event loop, from a call that no object of the run receives, so that the
// caller may then destroy what woke it (a request or reply still inside its own signal) and whatever the
// loop had queued before (deferred deletions among them) has run.
QCoro::Task<> nextTurn();

}  // namespace tavirelo
