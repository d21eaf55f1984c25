// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "shared_text.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace tolmark {

// Shares one heap buffer among copies of a text, each object seeing its own length of it. The
// buffer lists its holders' addresses, so copying adds an address, moving replaces one, and
// release() frees the buffer with the last. Changes to the characters go through replaceTail,
// which writes in place unless seenPast finds another holder beyond the cut, and otherwise copies
// the prefix to a new buffer. A Watch joins as a holder of length 0, which keeps the buffer alive
// without blocking writes.
SharedText::SharedText(const SharedText& other) : size_(other.size_), lines_(other.lines_) {
    hold(other.buffer_);
}

SharedText& SharedText::operator=(const SharedText& other) {
    if (this == &other) return *this;
    // With the same buffer this object is already listed; a second entry would outlive release(),
    // which removes just one, so only the lengths change.
    if (buffer_ != other.buffer_) {
        release();
        hold(other.buffer_);
    }
    size_ = other.size_;
    lines_ = other.lines_;
    return *this;
}

SharedText::SharedText(SharedText&& other) noexcept
    : buffer_(other.buffer_), size_(other.size_), lines_(other.lines_) {
    if (buffer_) std::replace(buffer_->holders.begin(), buffer_->holders.end(), &other, this);
    other.buffer_ = nullptr;
    other.size_ = 0;
    other.lines_ = 0;
}

SharedText& SharedText::operator=(SharedText&& other) noexcept {
    if (this == &other) return *this;
    const std::size_t size = other.size_, lines = other.lines_;
    if (buffer_ == other.buffer_) {
        // This object is already listed, so the other's entry is dropped; renaming it would leave
        // a duplicate.
        other.release();
    } else {
        release();
        buffer_ = other.buffer_;
        if (buffer_) std::replace(buffer_->holders.begin(), buffer_->holders.end(), &other, this);
        other.buffer_ = nullptr;
        other.size_ = 0;
        other.lines_ = 0;
    }
    size_ = size;
    lines_ = lines;
    return *this;
}

void SharedText::hold(Buffer* buffer) {
    if (buffer) buffer->holders.push_back(this);
    buffer_ = buffer;
}

void SharedText::release() {
    if (buffer_) {
        auto& holders = buffer_->holders;
        // The search must succeed: an object with a buffer is listed in it exactly once. Order
        // among holders does not matter, so the last entry fills the gap.
        const auto me = std::find(holders.begin(), holders.end(), this);
        *me = holders.back();
        holders.pop_back();
        if (holders.empty()) delete buffer_;
        buffer_ = nullptr;
    }
    size_ = 0;
    lines_ = 0;
}

bool SharedText::seenPast(std::size_t position) const {
    // Our own length does not count: it is what the write changes.
    return std::any_of(buffer_->holders.begin(), buffer_->holders.end(),
                       [&](const SharedText* h) { return h != this && h->size_ > position; });
}

void SharedText::replaceTail(std::size_t position, std::size_t linesBefore, std::string_view text) {
    position = std::min(position, size_);
    if (buffer_ && !seenPast(position)) {
        // Runs before the resize, while the old characters are still there. A watch that saw 10
        // characters saves 6 to 9 on a write at 6; a later write at 4 puts 4 and 5 in front of
        // them, and one at 8 then saves nothing more.
        for (Watch* watch : buffer_->watches) {
            const std::size_t end = std::min(watch->size_, watch->savedFrom_);
            if (position < end) {
                watch->saved_.insert(0, buffer_->data, position, end - position);
                watch->savedFrom_ = position;
            }
        }
        buffer_->data.resize(position);
        buffer_->data.append(text);
    } else {
        auto fresh = std::make_unique<Buffer>();
        // Twice the new length leaves room for later appends: 100 kept and 30 new characters
        // reserve 260.
        fresh->data.reserve(std::max<std::size_t>(64, (position + text.size()) * 2));
        fresh->data.append(buffer_ ? buffer_->data.data() : "", position);
        fresh->data.append(text);
        release();
        hold(fresh.release());
    }
    size_ = buffer_->data.size();
    // linesBefore is not checked against the kept text, so a wrong value from the caller would
    // carry into later counts.
    lines_ = linesBefore + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

bool SharedText::beginsWith(const SharedText& other) const {
    if (other.size_ > size_) return false;
    if (other.size_ == 0 || buffer_ == other.buffer_) return true;
    return view().substr(0, other.size_) == other.view();
}

std::size_t SharedText::commonPrefix(const SharedText& other, std::size_t known) const {
    const std::size_t most = std::min(size_, other.size_);
    if (buffer_ == other.buffer_) return most;
    known = std::min(known, most);
    const std::string_view mine = view(), theirs = other.view();
    const auto differ = std::mismatch(mine.begin() + static_cast<std::ptrdiff_t>(known),
                                      mine.begin() + static_cast<std::ptrdiff_t>(most),
                                      theirs.begin() + static_cast<std::ptrdiff_t>(known));
    return static_cast<std::size_t>(differ.first - mine.begin());
}

SharedText::Watch SharedText::watch() const {
    Watch watch;
    watch.size_ = watch.savedFrom_ = size_;
    watch.lines_ = lines_;
    if (buffer_) {
        watch.anchor_.hold(buffer_);
        // The address is that of this local; if returning moves the watch, take() puts the new
        // address in the list.
        buffer_->watches.push_back(&watch);
    }
    return watch;
}

SharedText::Watch& SharedText::Watch::operator=(Watch&& other) noexcept {
    if (this != &other) {
        leave();
        take(other);
    }
    return *this;
}

void SharedText::Watch::take(Watch& other) noexcept {
    anchor_ = std::move(other.anchor_);
    size_ = std::exchange(other.size_, 0);
    lines_ = std::exchange(other.lines_, 0);
    savedFrom_ = std::exchange(other.savedFrom_, 0);
    saved_ = std::move(other.saved_);
    other.saved_.clear();
    if (anchor_.buffer_) {
        auto& watches = anchor_.buffer_->watches;
        std::replace(watches.begin(), watches.end(), &other, this);
    }
}

void SharedText::Watch::leave() noexcept {
    if (anchor_.buffer_) {
        auto& watches = anchor_.buffer_->watches;
        // Must come before the anchor is cleared, which may delete the buffer and this list with
        // it.
        watches.erase(std::find(watches.begin(), watches.end(), this));
    }
    anchor_.clear();
    size_ = lines_ = savedFrom_ = 0;
    saved_.clear();
}

char SharedText::Watch::at(std::size_t i) const {
    return i < savedFrom_ ? anchor_.buffer_->data[i] : saved_[i - savedFrom_];
}

// A watch of 10 characters with savedFrom_ at 6, against a text of 12 in the same buffer, compares
// at most places 6 to 9.
std::size_t SharedText::Watch::commonPrefix(const SharedText& text, std::size_t known) const {
    const std::size_t most = std::min(size_, text.size_);
    std::size_t same = std::min(known, most);
    // The buffer's characters before savedFrom_ are what was seen, and a text in the same
    // buffer sees them too.
    if (text.buffer_ && text.buffer_ == anchor_.buffer_)
        same = std::max(same, std::min(savedFrom_, most));
    const std::string_view now = text.view();
    while (same < most && now[same] == at(same)) ++same;
    return same;
}

}  // namespace tolmark
