// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "session.h"

#include <vector>

#include "notation.h"
#include "text.h"

namespace tolmark::cli {

// Used both in the messages and in the refused list that the Json form is built from, so the two
// agree word for word.
constexpr std::string_view kInterrupted =
    "interrupted: this key and the rest of the line did not run";

namespace {

// "position N: " before a message about the key at N; nothing for a whole line.
void appendPosition(std::string& text, std::optional<std::size_t> position) {
    if (!position) return;
    text += "position ";
    text += std::to_string(*position);
    text += ": ";
}

}  // namespace

void Session::report(std::string& messages, std::optional<std::size_t> position,
                     std::string_view what) const {
    messages += "tolmark-calc: ";
    if (numberedLines_) {
        messages += "line ";
        messages += std::to_string(lineNumber_);
        // The comma leads on to the "position N: " that appendPosition adds; without a position
        // the colon has to end the prefix here.
        messages += position ? ", " : ": ";
    }
    appendPosition(messages, position);
    messages += what;
    messages += '\n';
}

// Runs no key, so the Panels form shows the state left by the line before. Each form still adds an
// answer, so a skipped line is not silently absent from the output.
void Session::skip(std::optional<std::size_t> position, std::string_view why, std::string& out,
                   std::string& messages) {
    report(messages, position, why);
    skippedLine_ = true;
    switch (format_) {
        case Format::Panels:
            // The calculator as it was, and the error where its message would be.
            out += calculator_.entryLine();
            out += '\n';
            out += calculator_.panel(Panel::Dollar);
            out += "\nskipped: ";
            appendPosition(out, position);
            out += why;
            out += '\n';
            break;
        case Format::Tape:
            out += "[line " + std::to_string(lineNumber_) + " skipped]\n";
            break;
        case Format::Json:
            out += skippedJsonText(lineNumber_, position, why);
            break;
    }
}

void Session::runLine(std::string_view line, std::string& out, std::string& messages,
                      const std::atomic<bool>* interrupted) {
    ++lineNumber_;
    if (const auto unknown = firstUnknownKey(line)) {
        skip(characterPosition(line, unknown->position), unknownKeyMessage(*unknown), out,
             messages);
        return;
    }
    const LineResult result = cli::runLine(calculator_, line, interrupted);
    std::vector<RefusalReport> refused;
    CharacterCounter counter(line);
    for (const RefusedKey& key : result.refused) {
        refused.push_back({counter.position(key.position), key.message});
        report(messages, refused.back().position, refused.back().message);
    }
    const std::size_t more = result.refusedCount - result.refused.size();
    if (more > 0)
        report(messages, std::nullopt,
               std::to_string(more) + (more == 1 ? " more refused key" : " more refused keys"));
    if (result.interruptedAt) {
        refused.push_back({counter.position(*result.interruptedAt), kInterrupted});
        report(messages, refused.back().position, kInterrupted);
    }
    refusedKey_ = refusedKey_ || !refused.empty();
    switch (format_) {
        case Format::Panels:
            out += panelsText(calculator_);
            break;
        case Format::Tape:
            out += tapeChangeText(tape_.follow(calculator_));
            // Lines of standard input end their answers with a mark, as a skipped line's
            // answer ends with its own, so that a program feeding them knows when an
            // answer of any number of lines, none included, is whole.
            if (numberedLines_) out += "[line " + std::to_string(lineNumber_) + "]\n";
            break;
        case Format::Json:
            out += jsonText(calculator_, lineNumber_, tape_.follow(calculator_), refused, more);
            break;
    }
}

void Session::refuseLine(std::string_view why, std::string& out, std::string& messages) {
    // The refused line is counted as well, so the numbers of the lines after it still match the
    // input.
    ++lineNumber_;
    skip(std::nullopt, why, out, messages);
}

}  // namespace tolmark::cli
