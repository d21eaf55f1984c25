// What the window would show of a calculator, as text for the command line.
#pragma once

#include <string>

namespace tolmark {
class Calculator;
}

namespace tolmark::cli {

// The entry line, the dollar panel, and the message panel when it is not empty; one a line.
std::string panelsText(const Calculator& calculator);

// The tape as the window holds it, with LF for its CR LF.
std::string tapeText(const Calculator& calculator);

// The whole visible state as one JSON object on one line: the coin boxes with their sorted
// values, the coin buttons and "=", the entry line, the four panels, the tape, the memory and
// parenthesis indicators, and the rate the rate dialog would show.
std::string jsonText(const Calculator& calculator);

}  // namespace tolmark::cli
