// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "application_font.h"

#include <QGuiApplication>

namespace tolmark {

ScopedApplicationFont::ScopedApplicationFont(const QFont& font)
    : previous_(QGuiApplication::font()) {
    QGuiApplication::setFont(font);
}

ScopedApplicationFont::~ScopedApplicationFont() {
    QGuiApplication::setFont(previous_);
}

}  // namespace tolmark
