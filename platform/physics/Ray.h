#pragma once

// Physics casts the engine's shared world-space half-line.
#include "platform/core/Ray.h"
