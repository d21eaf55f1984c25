// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The shared text under the tape: every copy keeps its own text whatever the others write,
// and a text no one else sees past is written in place.
#include "shared_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>

namespace {

using tolmark::SharedText;

// Random copies, moves, appends, rewrites of the tail, clears and watches over a few texts,
// each held against a plain string.
TEST(SharedText, EveryCopyKeepsItsOwnText) {
    constexpr int kTexts = 5;
    std::mt19937 random(40);
    for (int run = 0; run < 200; ++run) {
        SharedText texts[kTexts];
        std::string model[kTexts];
        // Watches of some of the texts, against the texts as they were.
        SharedText::Watch watches[2];
        std::string watched[2];
        for (int step = 0; step < 60; ++step) {
            const int a = static_cast<int>(random() % kTexts);
            const int b = static_cast<int>(random() % kTexts);
            const std::string piece(1 + random() % 4, static_cast<char>('a' + step % 26));
            switch (random() % 7) {
                case 6: {
                    const int w = a % 2;
                    watches[w] = texts[b].watch();
                    watched[w] = model[b];
                    break;
                }
                case 0:
                    texts[a] = texts[b];
                    model[a] = model[b];
                    break;
                case 1:
                    if (a != b) {
                        texts[a] = std::move(texts[b]);
                        model[a] = std::exchange(model[b], std::string());
                    }
                    break;
                case 2:
                    texts[a].append(piece + "\n");
                    model[a] += piece + "\n";
                    break;
                case 3: {
                    const std::size_t at = model[a].empty() ? 0 : random() % model[a].size();
                    const auto lines = static_cast<std::size_t>(
                        std::count(model[a].begin(), model[a].begin() + at, '\n'));
                    texts[a].replaceTail(at, lines, piece);
                    model[a].replace(at, std::string::npos, piece);
                    break;
                }
                case 4:
                    texts[a].clear();
                    model[a].clear();
                    break;
                case 5: {
                    SharedText moved(std::move(texts[a]));
                    texts[a] = moved;
                    break;
                }
            }
            auto common = [](const std::string& x, const std::string& y) {
                std::size_t n = 0;
                while (n < x.size() && n < y.size() && x[n] == y[n]) ++n;
                return n;
            };
            for (int w = 0; w < 2; ++w) {
                ASSERT_EQ(watches[w].size(), watched[w].size());
                for (int i = 0; i < kTexts; ++i) {
                    const std::size_t want = common(watched[w], model[i]);
                    ASSERT_EQ(watches[w].commonPrefix(texts[i]), want)
                        << "run " << run << ", step " << step;
                    ASSERT_EQ(watches[w].commonPrefix(texts[i], want / 2), want);
                }
            }
            for (int i = 0; i < kTexts; ++i) {
                ASSERT_EQ(texts[i].view(), model[i]) << "run " << run << ", step " << step;
                ASSERT_EQ(texts[i].lines(), static_cast<std::size_t>(std::count(
                                                model[i].begin(), model[i].end(), '\n')));
                for (int j = 0; j < kTexts; ++j) {
                    ASSERT_EQ(texts[i].beginsWith(texts[j]), model[i].starts_with(model[j]));
                    const auto common = std::mismatch(
                        model[i].begin(),
                        model[i].begin() +
                            static_cast<std::ptrdiff_t>(std::min(model[i].size(), model[j].size())),
                        model[j].begin());
                    ASSERT_EQ(texts[i].commonPrefix(texts[j]),
                              static_cast<std::size_t>(common.first - model[i].begin()));
                }
            }
        }
    }
}

// The tape saved at an opening, written on past it, left by a Clear and put back by the
// closing: the saved copy grows in its own buffer, since no one sees the lines the Clear
// took away any more, and a copy taken before the opening still reads its lines.
TEST(SharedText, ACopyNoOneSeesPastGrowsInPlace) {
    SharedText tape("outer\n");
    const SharedText told = tape;
    tape.append("###Start Parenthesis\n");
    SharedText saved = tape;
    tape.append("inner\n");
    tape.clear();
    const char* before = saved.view().data();
    SharedText record = saved;
    record.append("after the clear\n");
    EXPECT_EQ(record.view().data(), before);
    EXPECT_EQ(record.view(), "outer\n###Start Parenthesis\nafter the clear\n");
    EXPECT_EQ(saved.view(), "outer\n###Start Parenthesis\n");
    EXPECT_EQ(told.view(), "outer\n");
    EXPECT_EQ(record.commonPrefix(told), told.size());

    // A watch of the tape past the saved copy holds back no write: the closing after the
    // Clear still writes in place, and the watch still knows what it saw.
    SharedText again("outer\n");
    SharedText savedAgain = again;
    again.append("inner\n");
    const SharedText::Watch watch = again.watch();
    again.clear();
    const char* place = savedAgain.view().data();
    savedAgain.append("after\n");
    EXPECT_EQ(savedAgain.view().data(), place);
    EXPECT_EQ(watch.commonPrefix(savedAgain), 6u);

    // A copy that sees past the place written keeps its text: the writer moves out.
    SharedText longer = record;
    saved.append("other\n");
    EXPECT_NE(saved.view().data(), before);
    EXPECT_EQ(longer.view(), "outer\n###Start Parenthesis\nafter the clear\n");
    EXPECT_EQ(saved.view(), "outer\n###Start Parenthesis\nother\n");
}

}  // namespace
