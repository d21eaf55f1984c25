// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "display.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

#include "calculator.h"
#include "conversions.h"
#include "exchange_rate.h"
#include "json_text.h"

namespace tolmark::cli {
namespace {

void appendBool(std::string& out, bool value) {
    out += value ? "true" : "false";
}

template <class T>
void appendNumber(std::string& out, T value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, ec == std::errc() ? end : buffer);
}

// The dollar panel's value as a JSON number, to the cent as the panel shows it; null when
// the panel shows "Overflow" or nothing.
void appendDollarValue(std::string& out, const DollarValue& value) {
    if (value.kind != DollarValue::Kind::Dollars) {
        out += "null";
        return;
    }
    const std::string cents = twoDecimalText(value.dollars);
    out += cents == "-0.00" ? "0.00" : cents;
}

// Calls `f` with each line of a piece of the tape, without its CR LF; a last line without a
// line end counts.
template <class F>
void forEachTapeLine(std::string_view tape, F&& f) {
    while (!tape.empty()) {
        const std::size_t end = tape.find('\n');
        std::string_view line = tape.substr(0, end);
        tape.remove_prefix(end == std::string_view::npos ? tape.size() : end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        f(line, end != std::string_view::npos);
    }
}

// The lines of a piece of the tape as a JSON array.
void appendTapeLines(std::string& out, std::string_view tape) {
    out += '[';
    bool first = true;
    forEachTapeLine(tape, [&](std::string_view line, bool) {
        if (!first) out += ',';
        first = false;
        appendJsonString(out, line);
    });
    out += ']';
}

}  // namespace

std::string panelsText(const Calculator& calculator) {
    std::string out = calculator.entryLine();
    out += '\n';
    out += calculator.panel(Panel::Dollar);
    out += '\n';
    out += calculator.panel(Panel::Message);
    out += '\n';
    return out;
}

std::string tapeText(std::string_view tape) {
    std::string out;
    out.reserve(tape.size());
    forEachTapeLine(tape, [&](std::string_view line, bool ended) {
        out += line;
        if (ended) out += '\n';
    });
    return out;
}

TapeChange TapeFollower::follow(Calculator& calculator) {
    const TapeDelta delta = calculator.takeTapeDelta();
    const SharedText& tape = calculator.sharedTape();
    TapeChange change;
    change.keptLines = told_.lines();
    if (!delta.changed) return change;
    std::size_t kept = told_.size();
    if (delta.line < told_.lines()) {
        // Some lines told are gone: those before the first that differs stay. The delta
        // vouches for its first characters, and a tape put back from the one told shares
        // its text, so neither is read again.
        const std::size_t same = tape.commonPrefix(told_, delta.position);
        const std::size_t lineEnd = told_.view().substr(0, same).rfind('\n');
        kept = lineEnd == std::string_view::npos ? 0 : lineEnd + 1;
        if (kept < told_.size()) {
            // Counted from the end: the lines gone, not the lines kept.
            const std::string_view gone = told_.view().substr(kept);
            change.rewritten = true;
            change.keptLines = told_.lines() -
                               static_cast<std::size_t>(std::count(gone.begin(), gone.end(), '\n'));
        }
    }
    change.text = tape.view().substr(kept);
    told_ = tape;
    return change;
}

std::string tapeChangeText(const TapeChange& change) {
    std::string out;
    if (change.rewritten) {
        out = change.keptLines == 0
                  ? std::string("[tape rewritten]\n")
                  : "[tape rewritten after line " + std::to_string(change.keptLines) + "]\n";
    }
    out += tapeText(change.text);
    return out;
}

std::string jsonText(const Calculator& calculator, std::size_t line, const TapeChange& tape,
                     std::span<const RefusalReport> refused, std::size_t moreRefused) {
    static constexpr struct {
        const char* name;
        CoinBox box;
    } kBoxes[] = {
        {"galleons", CoinBox::Galleons}, {"sickles", CoinBox::Sickles}, {"knuts", CoinBox::Knuts}};
    static constexpr const char* kPanelNames[] = {"dollar", "operator", "memory", "message"};

    std::string out = "{\"line\":";
    appendNumber(out, line);
    out += ",\"skipped\":false,\"coins\":{";
    for (const auto& b : kBoxes) {
        if (b.box != CoinBox::Galleons) out += ',';
        out += '"';
        out += b.name;
        out += "\":{\"text\":";
        appendJsonString(out, calculator.text(b.box));
        out += ",\"sorted\":";
        appendJsonString(out, calculator.tag(b.box));
        out += ",\"button\":";
        appendBool(out, calculator.coinButtonEnabled(b.box));
        out += '}';
    }
    out += "},\"equalsButton\":";
    appendBool(out, calculator.equalsButtonEnabled());
    out += ",\"entry\":";
    appendJsonString(out, calculator.entryLine());
    out += ",\"panels\":{";
    for (int i = 0; i < 4; ++i) {
        if (i > 0) out += ',';
        out += '"';
        out += kPanelNames[i];
        out += "\":";
        appendJsonString(out, calculator.panel(kPanels[i]));
    }

    // The amount the entry line shows, in knuts and in each coin.
    out += "},\"amount\":";
    if (const auto amount = calculator.shownAmount()) {
        out += "{\"inKnuts\":";
        appendNumber(out, amount->inKnuts());
        out += ",\"galleons\":";
        appendNumber(out, amount->galleons);
        out += ",\"sickles\":";
        appendNumber(out, amount->sickles);
        out += ",\"knuts\":";
        appendNumber(out, amount->knuts);
        out += '}';
    } else {
        out += "null";
    }
    out += ",\"dollarValue\":";
    appendDollarValue(out, calculator.dollarValue());
    out += ",\"remainderKnuts\":";
    appendNumber(out, calculator.divisionRemainder().value_or(0));

    out += ",\"tape\":{\"rewritten\":";
    appendBool(out, tape.rewritten);
    out += ",\"keptLines\":";
    appendNumber(out, tape.keptLines);
    out += ",\"lines\":";
    appendTapeLines(out, tape.text);
    out += "},\"memoryIndicator\":";
    appendBool(out, calculator.showsMemoryIndicator());
    out += ",\"parenthesisIndicator\":";
    appendBool(out, calculator.showsParenthesisIndicator());
    out += ",\"rate\":";
    appendJsonString(out, rateBoxText(calculator.exchangeRate()));
    out += ",\"rateValue\":";
    const double rate = calculator.exchangeRate();
    if (std::isfinite(rate)) {
        appendNumber(out, rate);
    } else {
        out += "null";
    }
    out += ",\"refused\":[";
    for (std::size_t i = 0; i < refused.size(); ++i) {
        if (i > 0) out += ',';
        out += "{\"position\":";
        appendNumber(out, refused[i].position);
        out += ",\"message\":";
        appendJsonString(out, refused[i].message);
        out += '}';
    }
    out += "],\"moreRefused\":";
    appendNumber(out, moreRefused);
    out += "}\n";
    return out;
}

std::string skippedJsonText(std::size_t line, std::optional<std::size_t> position,
                            std::string_view message) {
    std::string out = "{\"line\":";
    appendNumber(out, line);
    out += ",\"skipped\":true,\"error\":{\"position\":";
    if (position) {
        appendNumber(out, *position);
    } else {
        out += "null";
    }
    out += ",\"message\":";
    appendJsonString(out, message);
    out += "}}\n";
    return out;
}

}  // namespace tolmark::cli
