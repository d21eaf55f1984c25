// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "shared_text.h"

#include <algorithm>

namespace tolmark {

SharedText::SharedText(const SharedText& other)
    : buffer_(other.buffer_), size_(other.size_), lines_(other.lines_) {
    freeze();
}

SharedText& SharedText::operator=(const SharedText& other) {
    if (this != &other) {
        buffer_ = other.buffer_;
        size_ = other.size_;
        lines_ = other.lines_;
        freeze();
    }
    return *this;
}

SharedText::SharedText(SharedText&& other) noexcept
    : buffer_(std::move(other.buffer_)), size_(other.size_), lines_(other.lines_) {
    other.size_ = 0;
    other.lines_ = 0;
}

SharedText& SharedText::operator=(SharedText&& other) noexcept {
    if (this != &other) {
        buffer_ = std::move(other.buffer_);
        size_ = other.size_;
        lines_ = other.lines_;
        other.size_ = 0;
        other.lines_ = 0;
    }
    return *this;
}

void SharedText::freeze() const {
    if (buffer_) buffer_->frozen = std::max(buffer_->frozen, size_);
}

void SharedText::replaceTail(std::size_t position, std::size_t linesBefore, std::string_view text) {
    position = std::min(position, size_);
    // In place when nobody else can see the characters written: every copy sees at most the
    // frozen prefix, and a buffer that runs past our end belongs to us only when we hold it
    // alone.
    bool inPlace = buffer_ && position >= buffer_->frozen &&
                   (buffer_->data.size() == size_ || buffer_.use_count() == 1);
    if (inPlace) {
        buffer_->data.resize(position);
        buffer_->data.append(text);
    } else {
        auto fresh = std::make_shared<Buffer>();
        fresh->data.reserve(std::max<std::size_t>(64, (position + text.size()) * 2));
        fresh->data.append(view().substr(0, position));
        fresh->data.append(text);
        buffer_ = std::move(fresh);
    }
    size_ = buffer_->data.size();
    lines_ = linesBefore + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

void SharedText::clear() {
    buffer_.reset();
    size_ = 0;
    lines_ = 0;
}

bool SharedText::beginsWith(const SharedText& other) const {
    if (other.size_ > size_) return false;
    if (other.size_ == 0) return true;
    // Characters below the frozen mark never change, so a shared buffer decides at once.
    if (buffer_ == other.buffer_) return true;
    return view().substr(0, other.size_) == other.view();
}

}  // namespace tolmark
