// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "text.h"

namespace tolmark::cli {
namespace {

bool isContinuation(std::string_view text, std::size_t at, unsigned char low = 0x80,
                    unsigned char high = 0xbf) {
    if (at >= text.size()) return false;
    const auto u = static_cast<unsigned char>(text[at]);
    return u >= low && u <= high;
}

}  // namespace

std::size_t characterAt(std::string_view text, std::size_t at, bool* printable) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    char32_t code = 0;
    if (lead < 0x80) {
        length = 1;
        code = lead;
    } else if (lead >= 0xc2 && lead <= 0xdf && isContinuation(text, at + 1)) {
        length = 2;
        code = static_cast<char32_t>(((lead & 0x1f) << 6) |
                                     (static_cast<unsigned char>(text[at + 1]) & 0x3f));
    } else if (lead >= 0xe0 && lead <= 0xef) {
        // No overlong forms (E0 80..9F) and no surrogates (ED A0..BF).
        const unsigned char low = lead == 0xe0 ? 0xa0 : 0x80;
        const unsigned char high = lead == 0xed ? 0x9f : 0xbf;
        if (isContinuation(text, at + 1, low, high) && isContinuation(text, at + 2)) length = 3;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        // No overlong forms (F0 80..8F) and nothing past U+10FFFF (F4 90..).
        const unsigned char low = lead == 0xf0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xf4 ? 0x8f : 0xbf;
        if (isContinuation(text, at + 1, low, high) && isContinuation(text, at + 2) &&
            isContinuation(text, at + 3))
            length = 4;
    }
    if (printable) {
        if (length == 1) {
            *printable = code >= 0x20 && code != 0x7f;
        } else if (length == 2) {
            *printable = code >= 0xa0;  // C1 controls are U+0080 to U+009F
        } else {
            *printable = length != 0;
        }
    }
    return length == 0 ? 1 : length;
}

std::size_t characterPosition(std::string_view line, std::size_t byte) {
    return CharacterCounter(line).position(byte);
}

std::size_t CharacterCounter::position(std::size_t byte) {
    if (byte < byte_) {
        byte_ = 0;
        position_ = 1;
    }
    while (byte_ < byte && byte_ < line_.size()) {
        byte_ += characterAt(line_, byte_);
        ++position_;
    }
    return position_;
}

std::string quoted(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    std::size_t characters = 0;
    std::size_t at = 0;
    for (; at < text.size() && characters < kQuotedCharacters; ++characters) {
        bool printable = false;
        const std::size_t length = characterAt(text, at, &printable);
        if (printable && text[at] != '"' && text[at] != '\\') {
            out.append(text, at, length);
        } else {
            for (std::size_t i = at; i < at + length; ++i) {
                const auto u = static_cast<unsigned char>(text[i]);
                out += "\\x";
                out += kHex[u >> 4];
                out += kHex[u & 15];
            }
        }
        at += length;
    }
    out += '"';
    if (at < text.size()) {
        while (at < text.size()) {
            at += characterAt(text, at);
            ++characters;
        }
        out += " (the first " + std::to_string(kQuotedCharacters) + " of " +
               std::to_string(characters) + " characters)";
    }
    return out;
}

}  // namespace tolmark::cli
