// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The main window's controls as the Qt window uses them: the rows of the layout table
// (window_data.h, plain data the web page is written from too) in pixels and Qt fonts.
#pragma once

#include <QFont>
#include <QHash>
#include <QRect>
#include <QSet>
#include <QString>
#include <span>
#include <string_view>

#include "twips.h"
#include "window_data.h"

namespace tolmark {

// Place and size of a control in logical pixels.
QRect pixelRect(const ControlRow& item);

// The font for a row: `base` when the row names none, else the named family where it exists
// and a close equivalent otherwise, at the row's size and weight.
QFont resolveFont(const ControlFont& item, const QFont& base);

// resolveFont for many rows, looking each named family up once in one list of the installed
// families. Asking the font database family by family would have fontconfig substitute every
// name as an alias first, several times the cost of the list.
class FontResolver {
  public:
    QFont resolve(const ControlFont& item, const QFont& base);

  private:
    QString family(const ControlFont& item);
    bool installed(const QString& family);

    QHash<QString, QString> families_;  // named family and kind -> the family used
    QSet<QString> installed_;           // the installed families, case-folded
    bool installedLoaded_ = false;
};

// A text without its mnemonic marker: "&Galleons" -> "Galleons", "&&" -> "&".
QString stripAccessKey(const QString& caption);

}  // namespace tolmark
