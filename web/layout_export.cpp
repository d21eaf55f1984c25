// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// Writes the windows' plain data as one JSON object on standard output, for the page's
// build: the controls of the main window, its panels, menus and spoken names, the revision
// history, the About box's texts and the program's identity.
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "json_text.h"
#include "key_names.h"
#include "tolmark_identity.h"
#include "touch_layout.h"
#include "units.h"
#include "window_data.h"

namespace {

using namespace tolmark;

// The switch has no default case, so a compiler that checks enum switches can warn when a kind is
// added without a word for it.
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
    // Reached only by a value that matches no case; the field is then still written, with an empty
    // string.
    return "";
}

// The enumerator is spelled Centre but the word written is "center", so a reader of the JSON must
// compare with that spelling.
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

// Writes exactly one value, null or an object, so the caller must have written the key just
// before. A null family means the row names no font of its own, and its size and weight are then
// left out too.
void font(JsonWriter& json, const ControlFont& f) {
    if (!f.family) {
        json.null();
        return;
    }
    // The size goes through std::to_string, which gives a floating-point value six decimals: 8.25
    // becomes 8.250000. It is passed on raw to stay a number rather than a quoted string.
    json.object()
        .field("family", f.family)
        .key("pointSize")
        .raw(std::to_string(f.pointSize))
        .field("bold", f.bold)
        .field("kind", fontKindName(f.kind))
        .end();
}

// Fills the value of a key the caller has just written. The tracks keep their order, since a track
// is known only by its place in the array.
void tracks(JsonWriter& json, std::span<const GridTrack> list) {
    json.array();
    for (const GridTrack& track : list)
        json.object()
            .field("minimum", track.minimum)
            .field("maximum", track.maximum)
            .field("weight", track.weight)
            .end();
    json.end();
}

void grid(JsonWriter& json, Orientation orientation) {
    // The grid is held in a local so that its rows and columns stay valid while tracks() walks
    // them. The object opened below stays open across both calls and is closed after the gap.
    const TouchGrid g = touchGrid(orientation);
    json.object().key("rows");
    tracks(json, g.rows);
    json.key("columns");
    tracks(json, g.columns);
    json.field("gap", g.gap).end();
}

void cell(JsonWriter& json, const GridCell& c) {
    // Row 0 marks a control without a cell in this orientation, whatever the other fields hold. A
    // cell in use therefore needs a non-zero row, or it is exported as null.
    if (c.row == 0) {
        json.null();
        return;
    }
    json.object()
        .field("row", c.row)
        .field("column", c.column)
        .field("rowSpan", c.rowSpan)
        .field("columnSpan", c.columnSpan)
        .end();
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
void touchLayout(JsonWriter& json) {
    // This object is the value of the key the caller wrote last. It stays open through all the
    // sections below, and the second end() of the last statement closes it.
    json.object().key("portrait");
    grid(json, Orientation::Portrait);
    json.key("landscape");
    grid(json, Orientation::Landscape);
    json.key("cells").array();
    for (const TouchCell& c : touchCells()) {
        // Either cell may come out as null, so a control can be placed in one orientation and
        // absent from the other.
        json.object().field("name", c.name).key("portrait");
        cell(json, c.portrait);
        json.key("landscape");
        cell(json, c.landscape);
        json.end();
    }
    // The end() closes the cells array before the next key is written in the enclosing object.
    json.end().key("keys").array();
    // Counted by index because the position is itself exported; reordering the keys changes the
    // index each one carries.
    for (std::size_t i = 0; i < touchKeys().size(); ++i) {
        const TouchKey& k = touchKeys()[i];
        json.object()
            .field("index", i)
            .field("name", k.name)
            .field("caption", k.caption)
            .field("accessibleName", k.accessibleName)
            .field("description", k.description)
            .field("after", k.after)
            .field("action", actionName(k.action))
            .end();
    }
    json.end().key("menuItems").array();
    for (const LayoutMenuItem& item : layoutMenuItems())
        json.object()
            .field("menu", item.menu)
            .field("name", item.name)
            .field("text", item.text)
            .field("touch", item.touch)
            .end();
    json.end().end();
}

}  // namespace

int main() {
    // The whole text is gathered here through the writer and goes out in a single write at the
    // end, so the string must outlive the writer's last call.
    std::string out;
    JsonWriter json(out);
    json.object()
        .key("client")
        .object()
        .field("width", kClientWidthTwips)
        .field("height", kClientHeightTwips)
        .end()
        .key("windowFont");
    font(json, windowFont());
    json.key("controls").array();
    for (const ControlRow& row : controlTable()) {
        // Null for a control without an entry among the spoken buttons; the name and description
        // below depend on it.
        const SpokenButton* spoken = spokenButton(row.id);
        json.object()
            .field("id", controlIndex(row.id))
            .field("name", row.name)
            .field("array", row.array)
            .field("index", row.index)
            .field("kind", kindName(row.kind))
            .field("left", row.left)
            .field("top", row.top)
            .field("width", row.width)
            .field("height", row.height)
            .field("caption", row.caption)
            .key("font");
        font(json, row.font);
        // Each flag bit becomes a boolean of its own: kReadOnly | kHidden gives readOnly and
        // hidden true, multiLine and redText false. A spoken button's name takes precedence over
        // the row's accessibleName, and only spoken buttons have a description.
        json.field("tabIndex", row.tabIndex)
            .field("readOnly", (row.flags & kReadOnly) != 0)
            .field("multiLine", (row.flags & kMultiLine) != 0)
            .field("hidden", (row.flags & kHidden) != 0)
            .field("redText", (row.flags & kRedText) != 0)
            .field("align", alignName(row.align))
            .field("toolTip", row.toolTip)
            .field("accessibleName", spoken ? spoken->spokenName : row.accessibleName)
            .field("description", spoken ? spoken->description : nullptr)
            .end();
    }
    json.end().key("panels").array();
    for (const PanelRow& panel : panelTable())
        json.object()
            .field("index", panel.index)
            .field("key", panel.key)
            .field("width", panel.widthTwips)
            .field("minimumWidth", panel.minimumWidthTwips)
            .field("fillsRest", panel.fillsRest)
            .field("description", panel.description)
            .end();
    json.end().key("menus").array();
    for (const MenuRow& menu : menuTable()) {
        json.object().field("name", menu.name).field("title", menu.title).key("items").array();
        for (const MenuItemRow& item : menu.items)
            json.object().field("name", item.name).field("text", item.text).end();
        // Closes the items array first, then the menu's object.
        json.end().end();
    }
    // The "touch" key is left without a value here, so touchLayout() must be the next call that
    // writes.
    json.end().field("revisionHistory", kRevisionHistory).key("touch");
    touchLayout(json);
    // The keys by their places' names, with their codes in the engine's numbering.
    json.key("keyCodes").object();
    // The names serve as the object's keys, so two entries with the same name would repeat a key
    // in the JSON.
    for (const KeyName& key : keyNames()) json.field(key.name, static_cast<int>(key.key));
    json.end().field("twipsPerPixel", kTwipsPerPixel).key("rateDialog").object();
    json.field("width", kRateDialogLayout.width)
        .field("height", kRateDialogLayout.height)
        .key("controls")
        .array();
    // The rate dialog's layout holds rectangles without names, so each is paired here with the
    // name it is exported under.
    const std::pair<const char*, TwipsRect> rateControls[] = {
        {"Command1", kRateDialogLayout.setButton},
        {"Text1", kRateDialogLayout.rateBox},
        {"Label1", kRateDialogLayout.prompt}};
    for (const auto& [name, r] : rateControls)
        json.object()
            .field("name", name)
            .field("left", r.left)
            .field("top", r.top)
            .field("width", r.width)
            .field("height", r.height)
            .end();
    // The first end() closes the controls array and the second the rateDialog object, which puts
    // "about" back at the top level. Of the last two, one closes "application" and the other the
    // object opened at the start of main.
    json.end()
        .end()
        .key("about")
        .object()
        .field("width", kAboutWidthTwips)
        .field("height", kAboutHeightTwips)
        .field("left", kAboutLeftTwips)
        .field("top", kAboutTopTwips)
        .field("description", kAboutDescription)
        .field("disclaimer", kAboutDisclaimer)
        .field("unavailable", kSystemInformationUnavailable)
        .end()
        .key("application")
        .object()
        .field("name", kApplicationName)
        .field("version", kVersion)
        .field("major", kVersionMajor)
        .field("minor", kVersionMinor)
        .field("revision", kVersionRevision)
        .field("contact", kContactAddress)
        .end()
        .end();
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
