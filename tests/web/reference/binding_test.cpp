// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The page's entry points into the engine, built natively: whatever a caller hands them, the
// calculator goes on; and a journal replayed on a fresh calculator gives the same state.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <string_view>

#include "binding.h"
#include "control_id.h"
#include "touch_layout.h"

namespace {

using tolmark::ControlId;
using tolmark::web::Page;

constexpr int kShift = 1;

struct PageFixture : testing::Test {
    Page* page = tolmark_create();
    ~PageFixture() override { tolmark_destroy(page); }

    std::string rateSet(std::string_view text) {
        return tolmark_rate_set(page, text.data(), text.size());
    }
    std::string click(ControlId id) { return tolmark_click(page, static_cast<int>(id)); }
    // A key of the touch layout, by its place among them.
    std::string touchKey(int index) { return tolmark_touch_key(page, index); }
    std::string touchKey(std::string_view name) {
        const auto keys = tolmark::touchKeys();
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (name == keys[i].name) return touchKey(static_cast<int>(i));
        ADD_FAILURE() << "no touch key " << name;
        return {};
    }
    // The entry line, as the full mirror gives it.
    std::string entry() {
        const std::string all = tolmark_everything(page);
        const auto start = all.find("\"entry\":\"");
        return start == std::string::npos
                   ? "?"
                   : all.substr(start + 9, all.find('"', start + 9) - start - 9);
    }
    // 5 G + 3 S = by keys: the calculator still calculates.
    void expectStillCalculates() {
        for (const int code : {int{'5'}, int{'G'}, 107, int{'3'}, int{'S'}, 187})
            tolmark_key(page, code, 0);
        EXPECT_EQ(entry(), "5 Galleons, 3 Sickles, 0 Knuts");
    }
};

std::string repeated(std::string_view unit, std::size_t bytes) {
    std::string text;
    text.reserve(bytes + unit.size());
    while (text.size() < bytes) text += unit;
    text.resize(bytes);
    return text;
}

struct OddText {
    const char* name;
    std::string text;
};

const std::vector<OddText>& oddTexts() {
    static const std::vector<OddText> texts = {
        {"empty", ""},
        {"32 KB of digits", repeated("7", 32 * 1024)},
        {"16 MB: a rate and spaces", "7.33" + repeated(" ", 16 * 1024 * 1024)},
        {"16 MB of invalid UTF-8", repeated("\xff\xfe\xc0", 16 * 1024 * 1024)},
        {"invalid UTF-8 around a number",
         "\xc3\x28"
         "8.5\xa0\xe2\x82"},
        {"NULs", std::string("8\0.5\0\0cmdKeyOP", 14)},
    };
    return texts;
}

TEST_F(PageFixture, EveryTextEntryPointTakesAnyBytesAndTheCalculatorGoesOn) {
    for (const auto& [name, text] : oddTexts()) {
        SCOPED_TRACE(name);
        const std::string set = rateSet(text);
        EXPECT_EQ(set.front(), '{');
        tolmark_rate_answer(page, 0);
        tolmark_rate_closed(page);
        EXPECT_EQ(tolmark_replay(page, text.data(), text.size()), text.empty() ? 1 : 0);
        // The page's own room for a text takes it, as far as it goes.
        const std::size_t room = std::min(text.size(), tolmark_text_capacity());
        std::memcpy(tolmark_text_buffer(page), text.data(), room);
        tolmark_rate_set(page, tolmark_text_buffer(page), room);
    }
    EXPECT_EQ(std::string(tolmark_rate_box(page)), "7.33") << "every question was answered No";
    expectStillCalculates();
}

TEST_F(PageFixture, ArgumentsOutOfRangeDoNothing) {
    for (int code : {-1, 256, INT_MAX, INT_MIN}) tolmark_key(page, code, 0);
    for (int mask : {-1, 8, INT_MIN}) tolmark_entry_key(page, mask);
    for (int index : {0, 5, -1, INT_MAX}) tolmark_panel(page, index);
    // Ids of no control, and of controls whose click does nothing.
    for (int id : {-1, static_cast<int>(tolmark::kControlCount), INT_MAX, INT_MIN,
                   static_cast<int>(ControlId::TextResults), static_cast<int>(ControlId::Label1)})
        EXPECT_NE(std::string(tolmark_click(page, id)).find("\"ok\":false"), std::string::npos);
    for (int index : {-1, 5, INT_MAX, INT_MIN}) touchKey(index);
    tolmark_rate_answer(page, 12345);  // no question asked
    tolmark_tape_file(page, 7);
    EXPECT_EQ(entry(), "0 Galleons, 0 Sickles, 0 Knuts");
    EXPECT_EQ(tolmark_replay(page, nullptr, 0), 1);
    expectStillCalculates();
}

// A rate box holds 32,767 characters, as the desktop's: the rest of a longer text is not read.
TEST_F(PageFixture, TheRateIsReadFromTheFirst32767Characters) {
    const std::string fits = std::string(32766, '0') + "8";
    EXPECT_NE(rateSet(fits + "9").find("Set exhange rate to $8.00"), std::string::npos);
    EXPECT_NE(rateSet(std::string(32765, '0') + "89").find("Set exhange rate to $89.00"),
              std::string::npos);
    // Characters of several bytes count as the desktop counts them: one, or two beyond U+FFFF.
    const std::string euros = repeated("\xe2\x82\xac", 3 * 32766);
    EXPECT_NE(rateSet("9" + euros + "9").find("\"decision\":\"ask\""), std::string::npos);
}

// The "log" entries of the replies, in turn.
std::string logOf(const std::string& reply) {
    const auto start = reply.find("\"log\":\"");
    if (start == std::string::npos) return "";
    return reply.substr(start + 7, reply.find('"', start + 7) - start - 7);
}

TEST_F(PageFixture, AJournalReplayedOnAFreshCalculatorGivesTheSameState) {
    std::string journal;
    auto keep = [&journal](const std::string& reply) { journal += logOf(reply); };
    // Digits, coins and operators by keys and clicks, the memory, a division by zero, an open
    // parenthesis, the memory panel's double-click, a confirmed rate and a refused one.
    for (const int code : {int{'5'}, int{'G'}, 107, int{'3'}, int{'S'}, 187})
        keep(tolmark_key(page, code, 0));
    keep(tolmark_key(page, 'M', 2));
    keep(click(ControlId::cmdNumericKey_3));
    keep(click(ControlId::CommandKnuts));
    keep(click(ControlId::cmdKeyOP_4));
    keep(click(ControlId::cmdNumericKey_9));
    keep(click(ControlId::cmdKeyOP_0));
    keep(tolmark_key(page, '9', kShift));
    keep(touchKey("cmdParenOpen"));  // the touch layout's keys
    keep(click(ControlId::cmdNumericKey_0));
    keep(touchKey("cmdParenClose"));
    keep(touchKey("cmdTapeWhole"));
    keep(touchKey("cmdMemoryClear"));
    keep(click(ControlId::cmdNumericKey_1));
    keep(tolmark_key(page, 'G', 0));
    keep(tolmark_key(page, 'M', 4));
    keep(tolmark_entry_key(page, 0));
    keep(tolmark_panel(page, 3));
    keep(tolmark_panel(page, 1));
    rateSet("8.5");
    tolmark_rate_answer(page, 1);
    keep(tolmark_rate_closed(page));
    keep(tolmark_panel(page, 1));
    rateSet("0");
    tolmark_rate_answer(page, 1);
    keep(tolmark_rate_closed(page));
    keep(tolmark_key(page, '2', 0));
    ASSERT_EQ(std::string(tolmark_rate_box(page)), "8.50");
    const std::string before = tolmark_everything(page);

    Page* again = tolmark_create();
    // In pieces, as the page keeps it.
    const std::size_t half = journal.find('C');
    EXPECT_EQ(tolmark_replay(again, journal.data(), half), 1);
    EXPECT_EQ(tolmark_replay(again, journal.data() + half, journal.size() - half), 1) << journal;
    EXPECT_EQ(std::string(tolmark_everything(again)), before);
    EXPECT_EQ(std::string(tolmark_rate_box(again)), "8.50");
    // A journal cut inside an entry replays what comes before the cut.
    EXPECT_EQ(tolmark_replay(again, "a3", 2), 0);
    tolmark_destroy(again);
}

}  // namespace
