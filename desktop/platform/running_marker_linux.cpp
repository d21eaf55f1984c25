// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// No installer asks elsewhere: the package manager replaces files in use safely.
#include "platform/running_marker.h"

namespace tolmark::platform {

RunningMarker::RunningMarker() = default;
RunningMarker::~RunningMarker() = default;

}  // namespace tolmark::platform
