#pragma once
#include "platform/Desktop.h"

// Pulls a saved window position back onto the work area so that at least
// kGrip pixels of the form stay reachable, and its top never hides above it.
platform::Rect KeepOnWorkArea(platform::Rect bounds, const platform::Rect& workArea);

inline constexpr int kFormGrip = 16;
