// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The keys by the names of their places on the keyboard, as a browser names them
// (KeyboardEvent.code: "Digit5", "KeyG", "NumpadAdd"), each with its key in the engine's
// numbering. The page's build writes this table into the page's script, so the page has no
// numbering of its own.
#pragma once

#include <string>
#include <vector>

#include "keyboard_map.h"

namespace tolmark {

struct KeyName {
    std::string name;
    Key key;
};

// Every key the page passes on. A letter key is named here by its place too ("KeyQ"); the page
// gives a letter the key of the letter it types, as the desktop does.
std::vector<KeyName> keyNames();

}  // namespace tolmark
