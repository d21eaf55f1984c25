// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// JSON for the front ends that speak it: tolmark-calc's --json lines, the page's binding and
// the page's copy of the window's tables. One writer: JsonWriter puts the commas, colons and
// quotes; appendJsonString writes one string.
#pragma once

#include <concepts>
#include <string>
#include <string_view>

namespace tolmark {

// Appends `text` (UTF-8, passed through) as a quoted JSON string: quotes, backslashes and
// control characters escaped, line feed and tab by their short forms.
inline void appendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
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

inline std::string jsonString(std::string_view text) {
    std::string out;
    appendJsonString(out, text);
    return out;
}

// Appends JSON values to a string in order: objects and arrays opened and closed, each member
// named by key() before its value; the separators are the writer's own.
//   JsonWriter(out).object().field("ok", true).key("lines").array().value("a").end().end();
class JsonWriter {
  public:
    explicit JsonWriter(std::string& out) : out_(out) {}

    JsonWriter& object() { return open('{'); }
    JsonWriter& array() { return open('['); }
    // Closes the innermost object or array.
    JsonWriter& end() {
        out_ += closers_.back();
        closers_.pop_back();
        first_ = false;
        return *this;
    }
    JsonWriter& key(std::string_view name) {
        separate();
        appendJsonString(out_, name);
        out_ += ':';
        afterKey_ = true;
        return *this;
    }

    JsonWriter& value(std::string_view text) {
        separate();
        appendJsonString(out_, text);
        return *this;
    }
    JsonWriter& value(const char* text) {  // null for nullptr
        return text ? value(std::string_view(text)) : null();
    }
    JsonWriter& value(const std::string& text) { return value(std::string_view(text)); }
    JsonWriter& value(bool flag) { return raw(flag ? "true" : "false"); }
    template <std::integral T>
    requires(!std::same_as<T, bool>) JsonWriter& value(T number) {
        return raw(std::to_string(number));
    }
    JsonWriter& null() { return raw("null"); }
    // A value written already as JSON (a number in a form of its own).
    JsonWriter& raw(std::string_view json) {
        separate();
        out_ += json;
        return *this;
    }

    template <class T>
    JsonWriter& field(std::string_view name, const T& v) {
        return key(name).value(v);
    }

  private:
    JsonWriter& open(char opener) {
        separate();
        out_ += opener;
        closers_ += opener == '{' ? '}' : ']';
        first_ = true;
        return *this;
    }
    void separate() {
        if (afterKey_) {
            afterKey_ = false;
        } else if (!first_) {
            out_ += ',';
        }
        first_ = false;
    }

    std::string& out_;
    std::string closers_;
    bool first_ = true;
    bool afterKey_ = false;
};

}  // namespace tolmark
