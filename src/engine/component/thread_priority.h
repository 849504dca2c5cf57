#pragma once

#include "engine/component/component_events.h"

namespace zarvex {

// The nice value of a worker thread at this priority.
int NiceValueOf(TThreadPriority priority);

// Sets the calling thread's nice value. A value the process may not take (below its own, which
// needs privileges) leaves the thread as it is.
void ApplyThreadPriority(TThreadPriority priority);

}  // namespace zarvex
