// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The page's entry points into the engine (binding.cpp). Every reply is a JSON text owned by
// the page object and good until its next call. Texts come as bytes and a length, through
// tolmark_text_buffer's room of tolmark_text_capacity() bytes in the module's heap.
#pragma once

#include <cstddef>

namespace tolmark::web {
class Page;
}

extern "C" {
tolmark::web::Page* tolmark_create();
void tolmark_destroy(tolmark::web::Page* page);
const char* tolmark_everything(tolmark::web::Page* page);
const char* tolmark_key(tolmark::web::Page* page, int code, int mask);
const char* tolmark_entry_key(tolmark::web::Page* page, int mask);
char* tolmark_text_buffer(tolmark::web::Page* page);
std::size_t tolmark_text_capacity();
const char* tolmark_click(tolmark::web::Page* page, int id);
const char* tolmark_touch_key(tolmark::web::Page* page, int index);
const char* tolmark_panel(tolmark::web::Page* page, int index);
const char* tolmark_rate_box(tolmark::web::Page* page);
const char* tolmark_rate_set(tolmark::web::Page* page, const char* text, std::size_t length);
void tolmark_rate_answer(tolmark::web::Page* page, int yes);
const char* tolmark_rate_closed(tolmark::web::Page* page);
int tolmark_replay(tolmark::web::Page* page, const char* journal, std::size_t length);
const char* tolmark_tape_file(tolmark::web::Page* page, int csv);
}
