// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "session.h"

#include <vector>

#include "notation.h"
#include "text.h"

namespace tolmark::cli {

void Session::report(std::string& messages, std::size_t position, std::string_view what) const {
    messages += "tolmark-calc: ";
    if (numberedLines_) {
        messages += "line ";
        messages += std::to_string(lineNumber_);
        messages += ", ";
    }
    messages += "position ";
    messages += std::to_string(position);
    messages += ": ";
    messages += what;
    messages += '\n';
}

void Session::runLine(std::string_view line, std::string& out, std::string& messages) {
    ++lineNumber_;
    if (const auto unknown = firstUnknownKey(line)) {
        report(messages, characterPosition(line, unknown->position),
               "unknown key " + quoted(unknown->text));
        skippedLine_ = true;
        return;
    }
    const LineResult result = cli::runLine(calculator_, line);
    std::vector<RefusalReport> refused;
    CharacterCounter counter(line);
    for (const RefusedKey& key : result.refused) {
        refused.push_back({counter.position(key.position), refusalMessage(key.refusal)});
        report(messages, refused.back().position, refused.back().message);
    }
    refusedKey_ = refusedKey_ || !refused.empty();
    switch (format_) {
        case Format::Panels:
            out += panelsText(calculator_);
            break;
        case Format::Tape: {
            const TapeChange tape = tape_.follow(calculator_);
            if (tape.rewritten) out += "[tape rewritten]\n";
            out += tapeText(tape.text);
            break;
        }
        case Format::Json:
            out += jsonText(calculator_, lineNumber_, tape_.follow(calculator_), refused);
            break;
    }
}

void Session::refuseLine(std::string_view why, std::string& messages) {
    ++lineNumber_;
    messages += "tolmark-calc: line ";
    messages += std::to_string(lineNumber_);
    messages += ": ";
    messages += why;
    messages += '\n';
    skippedLine_ = true;
}

}  // namespace tolmark::cli
