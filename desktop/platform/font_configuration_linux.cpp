// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "font_configuration.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace tolmark::platform {

// Loading the configuration twice at once is safe (fontconfig keeps the first one to finish),
// but the window's first font waits in finish() so that it is read only once.
FontConfigurationReader::FontConfigurationReader() {
    try {
        reader_ = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No second thread: the first font reads the configuration, as it would anyway.
    }
}

void FontConfigurationReader::finish() {
    if (reader_.joinable()) reader_.join();
}

}  // namespace tolmark::platform
