// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "announcement.h"

#include <variant>

#include "window_data.h"

namespace tolmark {

SpokenOperation spokenOperation(const KeyCommand& command) {
    const KeyAction* action = std::get_if<KeyAction>(&command);
    if (!action) return SpokenOperation::Typing;  // a digit
    switch (*action) {
        case KeyAction::Equals:
        case KeyAction::CloseParenthesis:
        case KeyAction::MemoryRecall:
            return SpokenOperation::Result;
        case KeyAction::MemoryAdd:
            return SpokenOperation::MemoryAdd;
        case KeyAction::MemoryStore:
            return SpokenOperation::MemoryStore;
        case KeyAction::Clear:
        case KeyAction::ClearEntry:
            return SpokenOperation::Cleared;
        default:
            return SpokenOperation::Other;
    }
}

std::string panelSpokenName(Panel panel, std::string_view text) {
    for (const PanelRow& item : panelTable()) {
        if (static_cast<Panel>(item.index) != panel) continue;
        std::string name = item.description;
        if (text.empty()) return name;
        if (panel == Panel::Memory) {
            // The panel's letters in words, then the letters as they are shown.
            std::string words;
            for (char letter : text) {
                if (!words.empty()) words += ", ";
                words += letter == 'M'   ? "an amount in memory"
                         : letter == 'P' ? "a parenthesis open"
                                         : std::string(1, letter);
            }
            return name + ": " + words + " (" + std::string(text) + ")";
        }
        // A message is a sentence of its own; the other panels read as a value of the name.
        name += panel == Panel::Message ? ": " : " ";
        name += text;
        return name;
    }
    return std::string(text);
}

std::string keepOnTopPhrase(bool on) {
    return on ? "Keep window on top on" : "Keep window on top off";
}

Announcer::Announcer(const Calculator& calculator)
    : calc_(calculator),
      memorySet_(calculator.showsMemoryIndicator()),
      rate_(calculator.exchangeRate()) {}

void Announcer::takeAsTold() {
    memorySet_ = calc_.showsMemoryIndicator();
    rate_ = calc_.exchangeRate();
}

std::string Announcer::after(SpokenOperation kind, ChangeSet changed, bool performed) {
    if (!performed && !changed) return {};
    std::string phrase;
    auto add = [&phrase](std::string_view part) {
        if (!phrase.empty()) phrase += ". ";
        phrase += part;
    };
    if (calc_.lastOperationRefused()) {
        add(kOverflowMessage);  // said again when shown again
    } else {
        // The new amount, never the one it replaced; a typed number is echoed key by key.
        // C and CE say it also when it stayed: what they cleared was a message or nothing.
        const bool amount = kind == SpokenOperation::Result || kind == SpokenOperation::Cleared ||
                            ((changed & kTextResults) && kind != SpokenOperation::Typing);
        if (amount) add(calc_.entryLine());
        // A new exchange rate shows in the dollar value alone.
        const double rate = calc_.exchangeRate();
        if ((changed & kPanelDollar) && !(changed & kTextResults) && rate != rate_)
            add(panelSpokenName(Panel::Dollar, calc_.panel(Panel::Dollar)));
        if (changed & kPanelDollar) rate_ = rate;
        if ((changed & kPanelMessage) && !calc_.panel(Panel::Message).empty())
            add(calc_.panel(Panel::Message));
    }
    const bool memory = calc_.showsMemoryIndicator();
    if (memory != memorySet_)
        add(memory ? "Memory set" : "Memory cleared");
    else if (memory && kind == SpokenOperation::MemoryAdd)
        add("Memory added");
    else if (memory && kind == SpokenOperation::MemoryStore)
        add("Memory set");
    memorySet_ = memory;
    return phrase;
}

}  // namespace tolmark
