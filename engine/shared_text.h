// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// A text that grows at its end and can be copied in constant time: copies share one buffer
// and each sees its own prefix of it. The tape and its saved copy are held this way, so that
// saving the tape, and undoing a refused operation, never copy the whole tape.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace tolmark {

class SharedText {
  public:
    SharedText() = default;
    explicit SharedText(std::string_view text) { append(text); }
    SharedText(const SharedText& other);
    SharedText& operator=(const SharedText& other);
    SharedText(SharedText&& other) noexcept;
    SharedText& operator=(SharedText&& other) noexcept;

    std::string_view view() const {
        return buffer_ ? std::string_view(buffer_->data.data(), size_) : std::string_view();
    }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Number of line feeds in the text: the tape's complete lines.
    std::size_t lines() const { return lines_; }

    void append(std::string_view text) { replaceTail(size_, lines_, text); }
    // Keeps the first `position` characters (holding `linesBefore` line feeds) and puts
    // `text` after them.
    void replaceTail(std::size_t position, std::size_t linesBefore, std::string_view text);
    void clear();

    bool operator==(const SharedText& other) const { return view() == other.view(); }
    // Whether this text begins with the other, decided without reading when both share a
    // buffer.
    bool beginsWith(const SharedText& other) const;

  private:
    struct Buffer {
        std::string data;
        // No copy sees beyond this position, so writing from here on is safe in place.
        std::size_t frozen = 0;
    };
    void freeze() const;

    std::shared_ptr<Buffer> buffer_;
    std::size_t size_ = 0;
    std::size_t lines_ = 0;
};

}  // namespace tolmark
