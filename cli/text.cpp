// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "text.h"

#include <algorithm>
#include <iterator>

namespace tolmark::cli {
namespace {

// Reads UTF-8 text one character at a time and turns it into what messages need: a place counted
// in characters, or a quoted copy with the unshowable parts spelled out. characterAt does the
// decoding and gives a length of at least 1 even for malformed bytes, so the loops that advance by
// that length always end. quoted passes each decoded character to shownAs to choose its form,
// while CharacterCounter adds up lengths and keeps its place between calls.
bool isContinuation(std::string_view text, std::size_t at, unsigned char low = 0x80,
                    unsigned char high = 0xbf) {
    if (at >= text.size()) return false;
    const auto u = static_cast<unsigned char>(text[at]);
    return u >= low && u <= high;
}

char32_t continuationBits(std::string_view text, std::size_t at) {
    return static_cast<unsigned char>(text[at]) & 0x3fu;
}

struct Range {
    char32_t first, last;
};
#include "invisible_characters.inc"

// The search finds the first range starting after the code, so only the range before it can hold
// the code. This needs a table sorted by first with no overlaps.
bool isShownByNumber(char32_t code) {
    const auto* range = std::upper_bound(std::begin(kShownByNumber), std::end(kShownByNumber), code,
                                         [](char32_t c, const Range& r) { return c < r.first; });
    return range != std::begin(kShownByNumber) && code <= std::prev(range)->last;
}

}  // namespace

// The result starts as one malformed byte and is replaced only when a whole sequence checks out,
// so a cut-off sequence uses up just its lead byte. E2 82 AC gives 2 << 12 | 2 << 6 | 2C, which is
// U+20AC.
Character characterAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    Character c{1, lead, false};
    if (lead < 0x80) {
        c.wellFormed = true;
    } else if (lead >= 0xc2 && lead <= 0xdf && isContinuation(text, at + 1)) {
        c = {2, ((lead & 0x1fu) << 6) | continuationBits(text, at + 1), true};
    } else if (lead >= 0xe0 && lead <= 0xef) {
        // No overlong forms (E0 80..9F) and no surrogates (ED A0..BF).
        const unsigned char low = lead == 0xe0 ? 0xa0 : 0x80;
        const unsigned char high = lead == 0xed ? 0x9f : 0xbf;
        if (isContinuation(text, at + 1, low, high) && isContinuation(text, at + 2))
            c = {3,
                 ((lead & 0x0fu) << 12) | (continuationBits(text, at + 1) << 6) |
                     continuationBits(text, at + 2),
                 true};
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        // No overlong forms (F0 80..8F) and nothing past U+10FFFF (F4 90..).
        const unsigned char low = lead == 0xf0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xf4 ? 0x8f : 0xbf;
        if (isContinuation(text, at + 1, low, high) && isContinuation(text, at + 2) &&
            isContinuation(text, at + 3))
            c = {4,
                 ((lead & 0x07u) << 18) | (continuationBits(text, at + 1) << 12) |
                     (continuationBits(text, at + 2) << 6) | continuationBits(text, at + 3),
                 true};
    }
    return c;
}

Shown shownAs(const Character& c) {
    // This test must come first: a malformed byte E9 has code E9 and would otherwise pass for
    // U+00E9.
    if (!c.wellFormed) return Shown::Bytes;
    // C0 controls, DEL and the C1 controls U+0080 to U+009F.
    if (c.code < 0x20 || (c.code >= 0x7f && c.code < 0xa0)) return Shown::Bytes;
    if (isShownByNumber(c.code)) return Shown::CodePoint;
    return Shown::AsIs;
}

std::size_t characterPosition(std::string_view line, std::size_t byte) {
    return CharacterCounter(line).position(byte);
}

std::size_t CharacterCounter::position(std::size_t byte) {
    // The count only runs forward, so an earlier byte starts again from the beginning of the line.
    // A byte inside a character gives the place of the next one: in a line starting with C3 A9,
    // byte 1 gives 2.
    if (byte < byte_) {
        byte_ = 0;
        position_ = 1;
    }
    while (byte_ < byte && byte_ < line_.size()) {
        byte_ += characterAt(line_, byte_).length;
        ++position_;
    }
    return position_;
}

std::string quoted(std::string_view text) {
    // Bytes in lower case as C writes them, code points in upper case as Unicode does.
    static constexpr char kByteHex[] = "0123456789abcdef";
    static constexpr char kCodeHex[] = "0123456789ABCDEF";
    std::string out = "\"";
    std::size_t characters = 0;
    std::size_t at = 0;
    for (; at < text.size() && characters < kQuotedCharacters; ++characters) {
        const Character c = characterAt(text, at);
        // A bare quote would look like the end of the text, and a bare backslash like the start of
        // an escape.
        const Shown shown = text[at] == '"' || text[at] == '\\' ? Shown::Bytes : shownAs(c);
        if (shown == Shown::AsIs) {
            out.append(text, at, c.length);
        } else if (shown == Shown::CodePoint) {
            std::string digits;
            // Digits are added in front, lowest first, and padded to four: AD becomes 00AD, while
            // E0001 keeps its five.
            for (char32_t code = c.code; code != 0 || digits.size() < 4; code >>= 4)
                digits.insert(digits.begin(), kCodeHex[code & 15]);
            out += "\\u{" + digits + "}";
        } else {
            // A control can be more than one byte: U+0085 comes out as \xc2\x85.
            for (std::size_t i = at; i < at + c.length; ++i) {
                const auto u = static_cast<unsigned char>(text[i]);
                out += "\\x";
                out += kByteHex[u >> 4];
                out += kByteHex[u & 15];
            }
        }
        at += c.length;
    }
    out += '"';
    if (at < text.size()) {
        // The rest is decoded only to be counted, so 70 characters end with "the first 64 of 70
        // characters".
        while (at < text.size()) {
            at += characterAt(text, at).length;
            ++characters;
        }
        out += " (the first " + std::to_string(kQuotedCharacters) + " of " +
               std::to_string(characters) + " characters)";
    }
    return out;
}

}  // namespace tolmark::cli
