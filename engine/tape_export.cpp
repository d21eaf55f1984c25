// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "tape_export.h"

#include <algorithm>
#include <array>
#include <optional>

namespace tolmark {
namespace {

// An operand or result line: an optional marker of the operator and a blank, then three
// whole numbers separated by TABs.
struct AmountLine {
    // Empty for an unmarked line. Like the coins, it is a view into the parsed tape and must not
    // outlive that text.
    std::string_view op;
    std::array<std::string_view, 3> coins;
};

// Accepts one leading minus and needs a digit after it, so "-" and "--5" fail, as does an empty
// text.
bool isWholeNumber(std::string_view text) {
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Splits at exactly two TABs, then takes a marker off the first part. The tape's header also has
// two TABs but fails at the marker, the second character of "Galleon" being no blank.
std::optional<AmountLine> parseAmountLine(std::string_view line) {
    AmountLine parsed;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t tab = line.find('\t');
        // The first two parts must end at a TAB and the last must not: "1\t2" fails at i = 1,
        // "1\t2\t3\t4" at i = 2.
        if ((i < 2) == (tab == std::string_view::npos)) return std::nullopt;
        parsed.coins[i] = line.substr(0, tab);
        if (i < 2) line.remove_prefix(tab + 1);
    }
    std::string_view& galleons = parsed.coins[0];
    // A division by zero leaves its operand line without a marker.
    if (!isWholeNumber(galleons)) {
        // Marker, blank and at least one more character. "- -5" gives the operator "-" and the
        // amount -5, whereas a plain "-5" never gets here.
        if (galleons.size() < 3 || galleons[1] != ' ' ||
            std::string_view(" +-*/=").find(galleons[0]) == std::string_view::npos)
            return std::nullopt;
        if (galleons[0] != ' ') parsed.op = galleons.substr(0, 1);
        galleons.remove_prefix(2);
    }
    // Checks the galleons again, now without their marker.
    if (!std::all_of(parsed.coins.begin(), parsed.coins.end(), isWholeNumber)) return std::nullopt;
    return parsed;
}

void appendField(std::string& out, std::string_view field) {
    if (field.find_first_of(",\"\t\r\n") == std::string_view::npos) {
        out += field;
        return;
    }
    out += '"';
    for (char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

}  // namespace

std::string tapeAsText(std::string_view tape) {
    return std::string(tape);
}

std::string tapeAsCsv(std::string_view tape) {
    std::string out = "operator,galleons,sickles,knuts\r\n";
    while (!tape.empty()) {
        const std::size_t end = tape.find("\r\n");
        const std::string_view line = tape.substr(0, end);
        // A last line without CR LF takes all that is left; npos + 2 would wrap round to 1.
        tape.remove_prefix(end == std::string_view::npos ? tape.size() : end + 2);
        if (const auto amount = parseAmountLine(line)) {
            appendField(out, amount->op);
            for (std::string_view coin : amount->coins) {
                out += ',';
                appendField(out, coin);
            }
        } else {
            appendField(out, line);
        }
        out += "\r\n";
    }
    return out;
}

std::string renderTape(std::string_view tape, TapeFormat format) {
    return format == TapeFormat::Csv ? tapeAsCsv(tape) : tapeAsText(tape);
}

std::string tapeWithLineFeeds(std::string_view tape) {
    std::string out;
    out.reserve(tape.size());
    for (std::size_t i = 0; i < tape.size(); ++i) {
        // Drops a CR only in front of an LF; a lone CR stays.
        if (tape[i] == '\r' && i + 1 < tape.size() && tape[i + 1] == '\n') continue;
        out += tape[i];
    }
    return out;
}

// Must count the same CRs that tapeWithLineFeeds drops. In "a\r\nb", position 3 (the b) becomes 2,
// and position 2, between CR and LF, becomes 1.
std::size_t lineFeedPosition(std::string_view tape, std::size_t position) {
    position = std::min(position, tape.size());
    std::size_t crs = 0;
    for (std::size_t i = 0; i < position; ++i)
        if (tape[i] == '\r' && i + 1 < tape.size() && tape[i + 1] == '\n') ++crs;
    return position - crs;
}

}  // namespace tolmark
