// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "platform/running_marker.h"

#include <windows.h>

namespace tolmark::platform {

// A second calculator opens the same mutex; the marker stands while either runs. A failure
// (the name taken by an object of another kind) leaves the program running without it.
RunningMarker::RunningMarker() : handle_(CreateMutexW(nullptr, FALSE, kRunningMarkerName)) {}

RunningMarker::~RunningMarker() {
    if (handle_) CloseHandle(handle_);
}

}  // namespace tolmark::platform
