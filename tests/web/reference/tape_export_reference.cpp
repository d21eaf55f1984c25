// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// Writes the bytes the desktop's Save Tape As... would write after a line of keys in
// tolmark-calc's notation, so that the page's download can be compared with them.
//   tape_export_reference text|csv KEYS
#include <cstdio>
#include <string>
#include <string_view>

#include "calculator.h"
#include "notation.h"
#include "tape_export.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: tape_export_reference text|csv KEYS\n", stderr);
        return 2;
    }
    const std::string_view kind = argv[1];
    if (kind != "text" && kind != "csv") {
        std::fputs("tape_export_reference: the format is text or csv\n", stderr);
        return 2;
    }
    const std::string_view keys = argv[2];
    if (const auto unknown = tolmark::cli::firstUnknownKey(keys)) {
        std::fprintf(stderr, "tape_export_reference: unknown key at position %zu\n",
                     unknown->position + 1);
        return 2;
    }
    tolmark::Calculator calculator;
    tolmark::cli::runLine(calculator, keys);
    const std::string bytes = tolmark::renderTape(
        calculator.tape(), kind == "csv" ? tolmark::TapeFormat::Csv : tolmark::TapeFormat::Text);
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() &&
                   std::fflush(stdout) == 0
               ? 0
               : 1;
}
