/*
 * Turns a stored priority number into the engine's thread priority; 1 and every unlisted value
 * give normal.
 */
#include "workflow/run_priority.h"

namespace zarvex {

TThreadPriority RunPriority(int setting) {
    switch (setting) {
        case 0:
            return tpIdle;
        case 2:
            return tpLower;
        case 3:
            return tpLowest;
        default:
            return tpNormal;
    }
}

}  // namespace zarvex
