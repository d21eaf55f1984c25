// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// What the program sets once for all of its windows.
#pragma once

namespace tolmark {

// The application's name, version, style and window icon: every window and message box of
// the program carries the program's icon. Call once, after the QApplication exists and before
// the first window is made.
void setUpApplication();

}  // namespace tolmark
