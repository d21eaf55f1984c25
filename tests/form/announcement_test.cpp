// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// What is said after each key, from the form model alone: the table every front end is held to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "announcement.h"
#include "announcement_table.h"
#include "calculator.h"
#include "dispatch.h"
#include "notation.h"
#include "rate_session.h"

namespace tolmark {
namespace {

// A front end without a toolkit: it runs each key as the window does and collects what the
// announcer says after it.
struct Listener {
    Calculator calc;
    Announcer announcer{calc};
    ChangeSet changed = 0;
    std::vector<std::string> said;

    Listener() {
        calc.setObserver([this](ChangeSet c) { changed |= c; });
    }

    void say(SpokenOperation kind, bool performed) {
        const std::string phrase = announcer.after(kind, changed, performed);
        if (!phrase.empty()) said.push_back(phrase);
        changed = 0;
    }

    void type(std::string_view keys) {
        for (cli::NotationKey key = cli::nextKey(keys, 0); key.kind != cli::NotationKey::Kind::End;
             key = cli::nextKey(keys, key.position + key.length)) {
            switch (key.kind) {
                case cli::NotationKey::Kind::Digit: {
                    const KeyCommand command = static_cast<Digit>(key.digit);
                    say(spokenOperation(command), perform(calc, command));
                    break;
                }
                case cli::NotationKey::Kind::Action:
                    say(spokenOperation(KeyCommand(key.action)), perform(calc, key.action));
                    break;
                case cli::NotationKey::Kind::Sign:  // a button: it has no key
                    say(clickSpoken(ControlId::cmdNumericKeySign_0),
                        click(calc, ControlId::cmdNumericKeySign_0));
                    break;
                case cli::NotationKey::Kind::Rate:  // the dialog closed: a change of the window's
                                                    // own
                    setRateThroughDialog(calc, key.text);
                    say(SpokenOperation::Other, true);
                    break;
                default:
                    ADD_FAILURE() << "unknown key at " << key.position << " of " << keys;
                    return;
            }
        }
    }
};

TEST(Announcements, TheTableOfEveryFrontEnd) {
    const std::vector<testing::AnnouncementCase> cases = testing::announcementCases();
    ASSERT_FALSE(cases.empty());
    for (const testing::AnnouncementCase& c : cases) {
        Listener listener;
        listener.type(c.keys);
        EXPECT_EQ(testing::joined(listener.said), testing::joined(c.said)) << c.keys;
    }
}

TEST(Announcements, ANewRateSaysTheDollarValueOnce) {
    Listener listener;
    listener.type("1g rate=44 rate=44 rate=0");
    EXPECT_EQ(testing::joined(listener.said),
              "1 Galleons, 0 Sickles, 0 Knuts | Dollar value $44.00");
}

TEST(Announcements, PanelsAreSpokenWithTheirMeaning) {
    EXPECT_EQ(panelSpokenName(Panel::Dollar, "$37.94"), "Dollar value $37.94");
    EXPECT_EQ(panelSpokenName(Panel::Message, "Overflow"), "Message: Overflow");
    EXPECT_EQ(panelSpokenName(Panel::Memory, ""), "Memory");
    // The memory panel's letters are said in words.
    EXPECT_EQ(panelSpokenName(Panel::Memory, "M"), "Memory: an amount in memory (M)");
    EXPECT_EQ(panelSpokenName(Panel::Memory, "MP"),
              "Memory: an amount in memory, a parenthesis open (MP)");
}

}  // namespace
}  // namespace tolmark
