#include "display.h"

#include <string_view>

#include "calculator.h"
#include "exchange_rate.h"

namespace tolmark::cli {
namespace {

void appendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (u < 0x20 || u == 0x7f) {
            out += "\\u00";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

void appendBool(std::string& out, bool value) {
    out += value ? "true" : "false";
}

}  // namespace

std::string panelsText(const Calculator& calculator) {
    std::string out = calculator.entryLine();
    out += '\n';
    out += calculator.panel(Panel::Dollar);
    out += '\n';
    if (!calculator.panel(Panel::Message).empty()) {
        out += calculator.panel(Panel::Message);
        out += '\n';
    }
    return out;
}

std::string tapeText(const Calculator& calculator) {
    const std::string_view tape = calculator.tape();
    std::string out;
    out.reserve(tape.size());
    for (std::size_t i = 0; i < tape.size(); ++i) {
        if (tape[i] == '\r' && i + 1 < tape.size() && tape[i + 1] == '\n') continue;
        out += tape[i];
    }
    return out;
}

std::string jsonText(const Calculator& calculator) {
    static constexpr struct {
        const char* name;
        CoinBox box;
    } kBoxes[] = {
        {"galleons", CoinBox::Galleons}, {"sickles", CoinBox::Sickles}, {"knuts", CoinBox::Knuts}};
    static constexpr const char* kPanelNames[] = {"dollar", "operator", "memory", "message"};

    std::string out = "{\"coins\":{";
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
    out += "},\"tape\":";
    appendJsonString(out, tapeText(calculator));
    out += ",\"memoryIndicator\":";
    appendBool(out, calculator.showsMemoryIndicator());
    out += ",\"parenthesisIndicator\":";
    appendBool(out, calculator.showsParenthesisIndicator());
    out += ",\"rate\":";
    appendJsonString(out, rateBoxText(calculator.ExchngeRate()));
    out += "}\n";
    return out;
}

}  // namespace tolmark::cli
