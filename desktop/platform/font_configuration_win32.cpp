// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "font_configuration.h"

namespace tolmark::platform {

// Windows keeps its fonts in the system; there is nothing to read ahead.
FontConfigurationReader::FontConfigurationReader() = default;

void FontConfigurationReader::finish() {}

}  // namespace tolmark::platform
