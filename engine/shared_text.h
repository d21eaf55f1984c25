// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// A text that grows at its end and can be copied in constant time: copies share one buffer
// and each sees its own prefix of it. The tape and its saved copy are held this way, so that
// saving the tape, and undoing a refused operation, never copy the whole tape.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tolmark {

class SharedText {
  public:
    SharedText() = default;
    explicit SharedText(std::string_view text) { append(text); }
    SharedText(const SharedText& other);
    SharedText& operator=(const SharedText& other);
    SharedText(SharedText&& other) noexcept;
    SharedText& operator=(SharedText&& other) noexcept;
    ~SharedText() { release(); }

    std::string_view view() const {
        return buffer_ ? std::string_view(buffer_->data.data(), size_) : std::string_view();
    }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Number of line feeds in the text: the tape's complete lines.
    std::size_t lines() const { return lines_; }

    void append(std::string_view text) { replaceTail(size_, lines_, text); }
    // Keeps the first `position` characters (holding `linesBefore` line feeds) and puts
    // `text` after them. Written in place when no other copy sees past `position`, so a
    // text that went back to a shorter copy of itself grows again without copying.
    void replaceTail(std::size_t position, std::size_t linesBefore, std::string_view text);
    void clear() { release(); }

    bool operator==(const SharedText& other) const {
        return size_ == other.size_ && (buffer_ == other.buffer_ || view() == other.view());
    }
    // Whether this text begins with the other, decided without reading when both share a
    // buffer.
    bool beginsWith(const SharedText& other) const;
    // How many characters, from the first, this text and the other have in common; `known`
    // of them are known to be alike already. Without reading when both share a buffer.
    std::size_t commonPrefix(const SharedText& other, std::size_t known = 0) const;

    class Watch;
    // This text as it is now, kept without holding back writes to its characters.
    Watch watch() const;

  private:
    // The characters, and every text that sees a prefix of them. Nobody writes below the
    // length another holder sees, so all holders agree on the characters they share; a
    // watch is told before a write changes what it saw.
    struct Buffer {
        std::string data;
        std::vector<const SharedText*> holders;
        std::vector<Watch*> watches;
    };
    void hold(Buffer* buffer);
    void release();
    // Whether a write from `position` on would change what another holder sees.
    bool seenPast(std::size_t position) const;

    Buffer* buffer_ = nullptr;
    std::size_t size_ = 0;
    std::size_t lines_ = 0;
};

// A text as it was, for comparing with what it became: it keeps its buffer alive but holds
// back no write, and a write over characters it saw first saves them in it. So watching the
// tape costs nothing while the tape grows, and what is written over it once.
class SharedText::Watch {
  public:
    Watch() = default;
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;
    Watch(Watch&& other) noexcept { take(other); }
    Watch& operator=(Watch&& other) noexcept;
    ~Watch() { leave(); }

    std::size_t size() const { return size_; }
    std::size_t lines() const { return lines_; }
    // How many characters, from the first, the text and the one watched have in common;
    // `known` of them are known to be alike already. Reads only what was written over when
    // the text is still in the watched buffer.
    std::size_t commonPrefix(const SharedText& text, std::size_t known = 0) const;

  private:
    friend class SharedText;
    void take(Watch& other) noexcept;
    void leave() noexcept;
    char at(std::size_t i) const;

    SharedText anchor_;  // the buffer, seen to length 0
    std::size_t size_ = 0;
    std::size_t lines_ = 0;
    std::size_t savedFrom_ = 0;  // before this, the buffer still holds what was seen
    std::string saved_;          // what was seen from savedFrom_ on
};

}  // namespace tolmark
