// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// A text widget that declines input methods while it is read-only.
#pragma once

#include <QVariant>

namespace tolmark {

// A read-only box takes no text from an input method: there is nothing to compose into. Keys
// typed while one has the focus then go straight to the keyboard map, without the compose
// table or an input-method server. Qt 6.4's compose input context reads and parses the
// table (half a megabyte) while the first key is handled, so that the second key of a start
// answers in 5.3 ms instead of 2 ms; start-up itself is unchanged.
template <class Box>
class ReadOnlyBox : public Box {
  public:
    using Box::Box;

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override {
        if (query == Qt::ImEnabled && this->isReadOnly()) return false;
        return Box::inputMethodQuery(query);
    }
};

}  // namespace tolmark
