// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The tape rendered for a file: the text as held, and CSV rows from its lines.
#include <gtest/gtest.h>

#include "calculator.h"
#include "engine_testing.h"
#include "tape_export.h"

namespace tolmark {
namespace {

using testing::press;

const std::string kCsvHeader = "operator,galleons,sickles,knuts\r\n";
const std::string kTapeHeaderRows = "\"Galleon\tSickle\tKnut\"\r\n--------------------\r\n";

TEST(TapeExport, TapesOfTheCalculator) {
    struct Case {
        const char* name;
        const char* keys;
        std::string csv;  // after the header row
    } cases[] = {
        {"remainder inside a parenthesis", "5g+(10k/3)=",
         kTapeHeaderRows + ",5,0,0\r\n###Start Parenthesis\r\n" + kTapeHeaderRows +
             ",0,0,10\r\n/,0,0,3\r\n=,0,0,3\r\n--------------------\r\n"
             "#####End Parenthesis\r\n+,0,0,3\r\n=,5,0,3\r\n--------------------\r\n"},
        // The operand line before a division by zero has no marker.
        {"division by zero", "10k/=2=",
         kTapeHeaderRows + ",0,0,10\r\n,0,0,0\r\n**Division by zero**\r\n/,0,0,2\r\n=,0,0,5\r\n"
                           "--------------------\r\n"},
        {"negative amounts", "7 sign k-3 sign g*2=",
         kTapeHeaderRows + ",0,0,-7\r\n-,-3,0,0\r\n*,0,0,2\r\n=,5,16,15\r\n"
                           "--------------------\r\n"},
        {"empty tape", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Calculator calc;
        press(calc, c.keys);
        EXPECT_EQ(tapeAsCsv(calc.tape()), kCsvHeader + c.csv);
        EXPECT_EQ(renderTape(calc.tape(), TapeFormat::Csv), kCsvHeader + c.csv);
        // The text is the tape byte for byte, CR LF and TABs included.
        EXPECT_EQ(renderTape(calc.tape(), TapeFormat::Text), std::string(calc.tape()));
    }
}

// Lines that only look like amounts stay one field; fields are quoted as RFC 4180 asks.
TEST(TapeExport, LinesThatAreNotAmounts) {
    struct Case {
        const char* line;
        const char* row;
    } cases[] = {
        {"x 1\t2\t3", "\"x 1\t2\t3\""},        // not a marker
        {"+-1\t2\t3", "\"+-1\t2\t3\""},        // a marker ends with a blank
        {"  1\t2", "\"  1\t2\""},              // two coins
        {"  1\t2\t3\t4", "\"  1\t2\t3\t4\""},  // four coins
        {"  1.5\t0\t0", "\"  1.5\t0\t0\""},    // not whole
        {"= \t0\t0", "\"= \t0\t0\""},          // a coin missing
        {"  -\t0\t0", "\"  -\t0\t0\""},
        {"a,b", "\"a,b\""},
        {"say \"so\"", "\"say \"\"so\"\"\""},
        {"plain text", "plain text"},
        {"", ""},
        {"* -12\t-0\t7", "*,-12,-0,7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(tapeAsCsv(std::string(c.line) + "\r\n"), kCsvHeader + c.row + "\r\n");
    }
}

TEST(TapeExport, LastLineWithoutLineEnd) {
    EXPECT_EQ(tapeAsCsv("  1\t2\t3\r\n= 1\t2\t3"), kCsvHeader + ",1,2,3\r\n=,1,2,3\r\n");
}

}  // namespace
}  // namespace tolmark
