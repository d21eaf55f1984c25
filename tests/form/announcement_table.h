// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The table of what a screen reader is told after each key (announcements.txt), for the tests
// of every front end: the build puts the file's text into kAnnouncementText.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "announcement_text.h"

namespace tolmark::testing {

struct AnnouncementCase {
    std::string keys;               // in tolmark-calc's notation
    std::vector<std::string> said;  // the phrases, in order
};

inline std::vector<AnnouncementCase> announcementCases() {
    std::vector<AnnouncementCase> cases;
    std::string_view text = kAnnouncementText;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        const std::size_t tab = line.find('\t');
        AnnouncementCase c{std::string(line.substr(0, tab)), {}};
        std::string_view said =
            tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
        while (!said.empty()) {
            const std::size_t bar = said.find(" | ");
            c.said.emplace_back(said.substr(0, bar));
            said = bar == std::string_view::npos ? std::string_view() : said.substr(bar + 3);
        }
        cases.push_back(std::move(c));
    }
    return cases;
}

// The phrases as one text, so that a failure shows every phrase.
inline std::string joined(const std::vector<std::string>& said) {
    std::string text;
    for (const std::string& phrase : said) text += (text.empty() ? "" : " | ") + phrase;
    return text;
}

}  // namespace tolmark::testing
