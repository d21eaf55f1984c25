// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "layout_table.h"

#include "dialog_layout.h"

#include <QFontDatabase>
#include <QStringList>

namespace tolmark {
namespace {

// Close equivalents of a missing family, in order of preference; the first one present wins.
std::span<const char* const> equivalents(ControlFont::Kind kind) {
#ifdef Q_OS_WIN
    // The layout is drawn for Liberation Sans, whose metrics are Arial's.
    static constexpr const char* sans[] = {"Arial", "Liberation Sans", "Arimo",
                                           "Microsoft Sans Serif", "DejaVu Sans"};
#else
    static constexpr const char* sans[] = {"Microsoft Sans Serif", "Liberation Sans", "Arimo",
                                           "Arial", "DejaVu Sans"};
#endif
    static constexpr const char* mono[] = {"Liberation Mono", "Cousine", "DejaVu Sans Mono",
                                           "Courier New"};
    static constexpr const char* small[] = {"DejaVu Sans", "Verdana", "Liberation Sans", "Arial"};
    switch (kind) {
        case ControlFont::Kind::Sans:
            return sans;
        case ControlFont::Kind::Monospace:
            return mono;
        case ControlFont::Kind::SmallSans:
            return small;
        case ControlFont::Kind::Default:
            break;
    }
    return {};
}

}  // namespace

QRect pixelRect(const ControlRow& item) {
    return twipsRect(item.left, item.top, item.width, item.height);
}

QFont dialogs::windowFont(const QFont& base) {
    return resolveFont(tolmark::windowFont(), base);
}

QFont resolveFont(const ControlFont& item, const QFont& base) {
    return FontResolver().resolve(item, base);
}

QFont FontResolver::resolve(const ControlFont& item, const QFont& base) {
    if (!item.family) return base;
    QFont font(base);
    font.setStyleHint(item.kind == ControlFont::Kind::Monospace ? QFont::Monospace
                                                                : QFont::SansSerif);
    font.setFamilies(QStringList{family(item)});
    font.setPointSizeF(item.pointSize);
    font.setBold(item.bold);
    return font;
}

bool FontResolver::installed(const QString& family) {
    if (!installedLoaded_) {
        for (const QString& name : QFontDatabase::families())
            installed_.insert(name.toCaseFolded());
        installedLoaded_ = true;
    }
#ifdef Q_OS_WIN
    // Windows keeps its old bitmap faces (MS Sans Serif is one) under their own names; they
    // come in a few fixed sizes, so a text measured for a scalable face does not fit them.
    if (!QFontDatabase::isSmoothlyScalable(family)) return false;
#endif
    return installed_.contains(family.toCaseFolded());
}

QString FontResolver::family(const ControlFont& item) {
    QString family = QString::fromLatin1(item.family);
    const QString key = family + u'/' + QString::number(static_cast<int>(item.kind));
    if (const auto known = families_.constFind(key); known != families_.cend()) return *known;
    if (!installed(family)) {
        family.clear();
        for (const char* candidate : equivalents(item.kind)) {
            if (installed(QString::fromLatin1(candidate))) {
                family = QString::fromLatin1(candidate);
                break;
            }
        }
    }
    if (family.isEmpty()) {
        // Nothing known is installed: let the font system pick by kind.
        family = item.kind == ControlFont::Kind::Monospace
                     ? QFontDatabase::systemFont(QFontDatabase::FixedFont).family()
                     : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }
    families_.insert(key, family);
    return family;
}

QString stripAccessKey(const QString& caption) {
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            if (i + 1 < caption.size() && caption[i + 1] == u'&') plain += u'&';
            ++i;
            if (i < caption.size() && caption[i] != u'&') plain += caption[i];
            continue;
        }
        plain += caption[i];
    }
    return plain;
}

}  // namespace tolmark
