// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// Writes the windows' plain data as one JSON object on standard output, for the page's
// build: the controls of the main window, its panels, menus and spoken names, the revision
// history, the About box's texts and the program's identity.
#include <cstdio>
#include <string>
#include <string_view>

#include "json_text.h"
#include "key_names.h"
#include "tolmark_identity.h"
#include "touch_layout.h"
#include "window_data.h"

namespace {

using namespace tolmark;

std::string quoted(std::string_view text) {
    return tolmark::jsonString(text);
}

std::string quotedOrNull(const char* text) {
    return text ? quoted(text) : "null";
}

const char* kindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::TextBox:
            return "textbox";
        case ControlKind::Button:
            return "button";
        case ControlKind::Label:
            return "label";
        case ControlKind::StatusBar:
            return "statusbar";
    }
    return "";
}

const char* alignName(TextAlign align) {
    switch (align) {
        case TextAlign::Left:
            return "left";
        case TextAlign::Centre:
            return "center";
        case TextAlign::Right:
            return "right";
    }
    return "left";
}

const char* fontKindName(ControlFont::Kind kind) {
    switch (kind) {
        case ControlFont::Kind::Default:
            return "default";
        case ControlFont::Kind::Sans:
            return "sans";
        case ControlFont::Kind::Monospace:
            return "monospace";
        case ControlFont::Kind::SmallSans:
            return "smallsans";
    }
    return "default";
}

std::string font(const ControlFont& f) {
    if (!f.family) return "null";
    return "{\"family\":" + quoted(f.family) + ",\"pointSize\":" + std::to_string(f.pointSize) +
           ",\"bold\":" + (f.bold ? "true" : "false") +
           ",\"kind\":" + quoted(fontKindName(f.kind)) + "}";
}

const char* boolText(bool value) {
    return value ? "true" : "false";
}

std::string tracks(std::span<const GridTrack> list) {
    std::string out = "[";
    for (const GridTrack& track : list) {
        if (out.size() > 1) out += ',';
        out += "{\"minimum\":" + std::to_string(track.minimum) +
               ",\"maximum\":" + std::to_string(track.maximum) +
               ",\"weight\":" + std::to_string(track.weight) + "}";
    }
    return out + "]";
}

std::string grid(Orientation orientation) {
    const TouchGrid g = touchGrid(orientation);
    return "{\"rows\":" + tracks(g.rows) + ",\"columns\":" + tracks(g.columns) +
           ",\"gap\":" + std::to_string(g.gap) + "}";
}

std::string cell(const GridCell& c) {
    if (c.row == 0) return "null";
    return "{\"row\":" + std::to_string(c.row) + ",\"column\":" + std::to_string(c.column) +
           ",\"rowSpan\":" + std::to_string(c.rowSpan) +
           ",\"columnSpan\":" + std::to_string(c.columnSpan) + "}";
}

const char* actionName(TouchAction action) {
    switch (action) {
        case TouchAction::OpenParenthesis:
            return "openParenthesis";
        case TouchAction::CloseParenthesis:
            return "closeParenthesis";
        case TouchAction::MemoryClear:
            return "memoryClear";
        case TouchAction::ShowWholeTape:
            return "wholeTape";
        case TouchAction::TapeMenu:
            return "tapeMenu";
    }
    return "";
}

// The touch layout: its grids, every control's cell in each, and its own keys.
std::string touchLayout() {
    std::string out = "{\"portrait\":" + grid(Orientation::Portrait) +
                      ",\"landscape\":" + grid(Orientation::Landscape) + ",\"cells\":[";
    bool first = true;
    for (const TouchCell& c : touchCells()) {
        if (!first) out += ',';
        first = false;
        out += "\n{\"name\":" + quoted(c.name) + ",\"portrait\":" + cell(c.portrait) +
               ",\"landscape\":" + cell(c.landscape) + "}";
    }
    out += "],\"keys\":[";
    first = true;
    for (std::size_t i = 0; i < touchKeys().size(); ++i) {
        const TouchKey& k = touchKeys()[i];
        if (!first) out += ',';
        first = false;
        out += "\n{\"index\":" + std::to_string(i) + ",\"name\":" + quoted(k.name) +
               ",\"caption\":" + quoted(k.caption) +
               ",\"accessibleName\":" + quoted(k.accessibleName) +
               ",\"description\":" + quotedOrNull(k.description) + ",\"after\":" + quoted(k.after) +
               ",\"action\":" + quoted(actionName(k.action)) + "}";
    }
    out += "],\"menuItems\":[";
    first = true;
    for (const LayoutMenuItem& item : layoutMenuItems()) {
        if (!first) out += ',';
        first = false;
        out += "{\"menu\":" + quoted(item.menu) + ",\"name\":" + quoted(item.name) +
               ",\"text\":" + quoted(item.text) + ",\"touch\":" + boolText(item.touch) + "}";
    }
    return out + "]}";
}

}  // namespace

int main() {
    std::string out = "{\"client\":{\"width\":" + std::to_string(kClientWidthTwips) +
                      ",\"height\":" + std::to_string(kClientHeightTwips) + "}";
    out += ",\"windowFont\":" + font(windowFont());
    out += ",\"controls\":[";
    bool first = true;
    for (const ControlRow& row : controlTable()) {
        if (!first) out += ',';
        first = false;
        const SpokenButton* spoken = spokenButton(row.id);
        out += "\n{\"id\":" + std::to_string(controlIndex(row.id)) +
               ",\"name\":" + quoted(row.name) + ",\"array\":" + quotedOrNull(row.array) +
               ",\"index\":" + std::to_string(row.index) +
               ",\"kind\":" + quoted(kindName(row.kind)) + ",\"left\":" + std::to_string(row.left) +
               ",\"top\":" + std::to_string(row.top) + ",\"width\":" + std::to_string(row.width) +
               ",\"height\":" + std::to_string(row.height) + ",\"caption\":" + quoted(row.caption) +
               ",\"font\":" + font(row.font) + ",\"tabIndex\":" + std::to_string(row.tabIndex) +
               ",\"readOnly\":" + boolText(row.flags & kReadOnly) +
               ",\"multiLine\":" + boolText(row.flags & kMultiLine) +
               ",\"hidden\":" + boolText(row.flags & kHidden) +
               ",\"redText\":" + boolText(row.flags & kRedText) +
               ",\"align\":" + quoted(alignName(row.align)) +
               ",\"toolTip\":" + quotedOrNull(row.toolTip) + ",\"accessibleName\":" +
               quotedOrNull(spoken ? spoken->spokenName : row.accessibleName) +
               ",\"description\":" + quotedOrNull(spoken ? spoken->description : nullptr) + "}";
    }
    out += "],\"panels\":[";
    first = true;
    for (const PanelRow& panel : panelTable()) {
        if (!first) out += ',';
        first = false;
        out += "\n{\"index\":" + std::to_string(panel.index) + ",\"key\":" + quoted(panel.key) +
               ",\"width\":" + std::to_string(panel.widthTwips) +
               ",\"minimumWidth\":" + std::to_string(panel.minimumWidthTwips) +
               ",\"fillsRest\":" + boolText(panel.fillsRest) +
               ",\"description\":" + quoted(panel.description) + "}";
    }
    out += "],\"menus\":[";
    first = true;
    for (const MenuRow& menu : menuTable()) {
        if (!first) out += ',';
        first = false;
        out += "\n{\"name\":" + quoted(menu.name) + ",\"title\":" + quoted(menu.title) +
               ",\"items\":[";
        bool firstItem = true;
        for (const MenuItemRow& item : menu.items) {
            if (!firstItem) out += ',';
            firstItem = false;
            out += "{\"name\":" + quoted(item.name) + ",\"text\":" + quoted(item.text) + "}";
        }
        out += "]}";
    }
    out += "],\n\"revisionHistory\":" + quoted(kRevisionHistory);
    out += ",\n\"touch\":" + touchLayout();
    // The keys by their places' names, with their codes in the engine's numbering.
    out += ",\n\"keyCodes\":{";
    first = true;
    for (const KeyName& key : keyNames()) {
        if (!first) out += ',';
        first = false;
        out += quoted(key.name) + ":" + std::to_string(static_cast<int>(key.key));
    }
    out += "}";
    out += ",\n\"about\":{\"description\":" + quoted(kAboutDescription) +
           ",\"disclaimer\":" + quoted(kAboutDisclaimer) +
           ",\"unavailable\":" + quoted(kSystemInformationUnavailable) + "}";
    out += ",\n\"application\":{\"name\":" + quoted(kApplicationName) +
           ",\"version\":" + quoted(kVersion) + ",\"major\":" + std::to_string(kVersionMajor) +
           ",\"minor\":" + std::to_string(kVersionMinor) +
           ",\"revision\":" + std::to_string(kVersionRevision) +
           ",\"contact\":" + quoted(kContactAddress) + "}}\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
