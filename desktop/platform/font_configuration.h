// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The desktop's font configuration, read on a second thread at start-up.
#pragma once

#ifndef _WIN32
#include <thread>
#endif

namespace tolmark::platform {

// Made at the start of main: reads the font configuration (fontconfig's files and caches, the
// largest single cost of a start) on a second thread while the application object connects to
// the display, instead of after it at the first font the window asks for. finish() waits for
// it; call it before the first font is used. Without fontconfig (Windows) it does nothing.
// With Qt 6.4, whose fontconfig font database reads the configuration at the first font, the
// first frame comes about 3 ms earlier; no instructions are saved, the work only overlaps.
class FontConfigurationReader {
  public:
    FontConfigurationReader();
    ~FontConfigurationReader() { finish(); }
    FontConfigurationReader(const FontConfigurationReader&) = delete;
    FontConfigurationReader& operator=(const FontConfigurationReader&) = delete;

    void finish();

  private:
#ifndef _WIN32
    std::thread reader_;
#endif
};

}  // namespace tolmark::platform
