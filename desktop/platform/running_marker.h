// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The sign that the calculator is running, for its installer and uninstaller: while one is
// held, they ask for the program to be closed (or, run silently, stop and change nothing)
// instead of replacing or removing files that are in use.
#pragma once

namespace tolmark::platform {

// The name both sides use. Global: a calculator in another user's session counts as well.
inline constexpr wchar_t kRunningMarkerName[] = L"Global\\TolmarkCalculator.Running";

// Held from construction to destruction. Windows: a named mutex, which the system closes
// with the process however it ends. Elsewhere: nothing.
class RunningMarker {
  public:
    RunningMarker();
    ~RunningMarker();
    RunningMarker(const RunningMarker&) = delete;
    RunningMarker& operator=(const RunningMarker&) = delete;

  private:
    [[maybe_unused]] void* handle_ = nullptr;  // used by the Windows implementation alone
};

}  // namespace tolmark::platform
