#pragma once

#include "engine/component/component_events.h"

namespace zarvex {

// The engine's thread priority for a stored "priority": 0 idle, 1 normal, 2 lower, 3 lowest;
// anything else normal.
TThreadPriority RunPriority(int setting);

}  // namespace zarvex
