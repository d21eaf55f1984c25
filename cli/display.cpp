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
#include "tape_export.h"

namespace tolmark::cli {
namespace {

// A double as the shortest JSON number that reads back as it; null where JSON has none.
void writeNumber(JsonWriter& json, double value) {
    if (!std::isfinite(value)) {
        json.null();
        return;
    }
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    json.raw(std::string_view(buffer, ec == std::errc() ? end : buffer));
}

// The dollar panel's value as a JSON number, to the cent as the panel shows it; null when
// the panel shows "Overflow" or nothing.
void writeDollarValue(JsonWriter& json, const DollarValue& value) {
    if (value.kind != DollarValue::Kind::Dollars) {
        json.null();
        return;
    }
    const std::string cents = twoDecimalText(value.dollars);
    json.raw(cents == "-0.00" ? "0.00" : cents);
}

// Calls `f` with each line of a piece of the tape, without its CR LF; a last line without a
// line end counts.
template <class F>
void forEachTapeLine(std::string_view tape, F&& f) {
    // "a\r\nb" gives f("a", true) and then f("b", false). A final line end adds no empty line
    // after it, and an empty tape gives no call.
    while (!tape.empty()) {
        const std::size_t end = tape.find('\n');
        std::string_view line = tape.substr(0, end);
        tape.remove_prefix(end == std::string_view::npos ? tape.size() : end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        f(line, end != std::string_view::npos);
    }
}

// The lines of a piece of the tape as a JSON array.
void writeTapeLines(JsonWriter& json, std::string_view tape) {
    json.array();
    forEachTapeLine(tape, [&](std::string_view line, bool) { json.value(line); });
    json.end();
}

}  // namespace

std::string panelsText(const Calculator& calculator) {
    // Each part ends in its own line feed even when it is empty, so an empty message still leaves
    // a blank line in its place.
    std::string out = calculator.entryLine();
    out += '\n';
    out += calculator.panel(Panel::Dollar);
    out += '\n';
    out += calculator.panel(Panel::Message);
    out += '\n';
    return out;
}

std::string tapeText(std::string_view tape) {
    return tapeWithLineFeeds(tape);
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
        const std::size_t same = told_.commonPrefix(tape, delta.position);
        const std::size_t lineEnd = tape.view().substr(0, same).rfind('\n');
        kept = lineEnd == std::string_view::npos ? 0 : lineEnd + 1;
        if (kept < told_.size()) {
            // Counted from the end: the lines written, not the lines kept.
            const std::string_view written = tape.view().substr(kept);
            change.rewritten = true;
            change.keptLines = tape.lines() - static_cast<std::size_t>(
                                                  std::count(written.begin(), written.end(), '\n'));
        }
    }
    change.text = tape.view().substr(kept);
    told_ = tape.watch();
    return change;
}

std::string tapeChangeText(const TapeChange& change) {
    std::string out;
    // The notice appears only when lines already told were taken back; for an addition the text
    // stands alone.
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

    std::string out;
    JsonWriter json(out);
    json.object().field("line", line).field("skipped", false).key("coins").object();
    for (const auto& b : kBoxes)
        json.key(b.name)
            .object()
            .field("text", calculator.text(b.box))
            .field("sorted", calculator.tag(b.box))
            .field("button", calculator.coinButtonEnabled(b.box))
            .end();
    json.end()
        .field("equalsButton", calculator.equalsButtonEnabled())
        .field("entry", calculator.entryLine())
        .key("panels")
        .object();
    for (int i = 0; i < 4; ++i) json.field(kPanelNames[i], calculator.panel(kPanels[i]));
    json.end();

    // The amount the entry line shows, in knuts and in each coin.
    json.key("amount");
    if (const auto amount = calculator.shownAmount()) {
        json.object()
            .field("inKnuts", amount->inKnuts())
            .field("galleons", amount->galleons)
            .field("sickles", amount->sickles)
            .field("knuts", amount->knuts)
            .end();
    } else {
        json.null();
    }
    json.key("dollarValue");
    writeDollarValue(json, calculator.dollarValue());
    json.field("remainderKnuts", calculator.divisionRemainder().value_or(0));

    json.key("tape")
        .object()
        .field("rewritten", tape.rewritten)
        .field("keptLines", tape.keptLines)
        .key("lines");
    writeTapeLines(json, tape.text);
    json.end()
        .field("memoryIndicator", calculator.showsMemoryIndicator())
        .field("parenthesisIndicator", calculator.showsParenthesisIndicator())
        .field("rate", rateBoxText(calculator.exchangeRate()))
        .key("rateValue");
    writeNumber(json, calculator.exchangeRate());
    json.key("refused").array();
    for (const RefusalReport& report : refused)
        json.object().field("position", report.position).field("message", report.message).end();
    json.end().field("moreRefused", moreRefused).end();
    out += '\n';
    return out;
}

std::string skippedJsonText(std::size_t line, std::optional<std::size_t> position,
                            std::string_view message) {
    std::string out;
    JsonWriter json(out);
    json.object().field("line", line).field("skipped", true).key("error").object().key("position");
    if (position) {
        json.value(*position);
    } else {
        json.null();
    }
    json.field("message", message).end().end();
    out += '\n';
    return out;
}

}  // namespace tolmark::cli
