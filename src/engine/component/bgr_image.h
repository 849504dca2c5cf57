#pragma once

// The image class lives with the engine's services; this name stays for the windows that include it.
#include "engine/services/bgr_image.h"
