#include "engine/component/thread_priority.h"

#include <sys/resource.h>
#include <unistd.h>

namespace zarvex {

int NiceValueOf(TThreadPriority priority) {
    switch (priority) {
        case tpIdle:
            return 19;
        case tpLowest:
            return 10;
        case tpLower:
            return 5;
        default:
            return 0;
    }
}

void ApplyThreadPriority(TThreadPriority priority) {
    // On Linux PRIO_PROCESS with a thread id sets that one thread's nice value.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), NiceValueOf(priority));
}

}  // namespace zarvex
