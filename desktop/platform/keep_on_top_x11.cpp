// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// Keep-on-top on X11: the EWMH state _NET_WM_STATE_ABOVE, kept by the window manager.
// A mapped window asks the window manager with a client message to the root window; a window
// that is not mapped yet carries the state in its _NET_WM_STATE property, which the window
// manager reads when it maps the window. Qt's own window flags are left alone: changing them
// would recreate the native window. Elsewhere (offscreen, Wayland) nothing happens, and the
// state is not offered.
#include "platform/keep_on_top.h"

#include <QGuiApplication>
#include <QWidget>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#endif

namespace tolmark::platform {

#if QT_CONFIG(xcb)
namespace {

constexpr quint32 kNetWmStateRemove = 0;
constexpr quint32 kNetWmStateAdd = 1;
constexpr quint32 kSourceApplication = 1;

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

// Sends every request first and then reads the answers: one wait for the X server, not one
// per name.
template <std::size_t N>
std::array<xcb_atom_t, N> internAtoms(xcb_connection_t* connection, const char* const (&names)[N]) {
    std::array<xcb_intern_atom_cookie_t, N> cookies;
    for (std::size_t i = 0; i < N; ++i)
        cookies[i] =
            xcb_intern_atom(connection, 0, static_cast<quint16>(std::strlen(names[i])), names[i]);
    std::array<xcb_atom_t, N> atoms;
    for (std::size_t i = 0; i < N; ++i) {
        const Reply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(connection, cookies[i], nullptr));
        atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    return atoms;
}

// Adds or removes the state in the property of a window that is not mapped.
void writeInitialState(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t netWmState,
                       xcb_atom_t above, bool on) {
    std::vector<xcb_atom_t> states;
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, netWmState, XCB_ATOM_ATOM, 0, 1024),
        nullptr));
    if (reply && reply->type == XCB_ATOM_ATOM && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
        for (int i = 0; i < count; ++i) {
            if (atoms[i] != above) states.push_back(atoms[i]);
        }
    }
    if (on) states.push_back(above);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, netWmState, XCB_ATOM_ATOM, 32,
                        static_cast<quint32>(states.size()), states.data());
}

// Asks the window manager to add or remove the state of a mapped window.
void sendStateMessage(xcb_connection_t* connection, xcb_window_t window, xcb_window_t root,
                      xcb_atom_t netWmState, xcb_atom_t above, bool on) {
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = netWmState;
    event.data.data32[0] = on ? kNetWmStateAdd : kNetWmStateRemove;
    event.data.data32[1] = above;
    event.data.data32[2] = 0;
    event.data.data32[3] = kSourceApplication;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
}

// The X connection of the application, where it runs through X11.
xcb_connection_t* x11Connection() {
    if (qGuiApp == nullptr) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

// The screen DISPLAY names (":0.1" is the second), whose window manager manages our windows.
const xcb_screen_t* displayScreen(xcb_connection_t* connection) {
    int number = 0;
    char* host = nullptr;
    int display = 0;
    if (xcb_parse_display(nullptr, &host, &display, &number) == 0) number = 0;
    std::free(host);
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < number && screens.rem > 1; ++i) xcb_screen_next(&screens);
    return screens.data;
}

}  // namespace
#endif

bool keepOnTopAvailable() {
#if QT_CONFIG(xcb)
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr) return false;
    const xcb_screen_t* screen = displayScreen(connection);
    const auto [supported, above] =
        internAtoms(connection, {"_NET_SUPPORTED", "_NET_WM_STATE_ABOVE"});
    if (screen == nullptr || supported == XCB_ATOM_NONE || above == XCB_ATOM_NONE) return false;
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, screen->root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (!reply || reply->type != XCB_ATOM_ATOM || reply->format != 32) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    return std::find(atoms, atoms + count, above) != atoms + count;
#else
    return false;
#endif
}

void setKeepOnTop(QWidget* window, bool on) {
#if QT_CONFIG(xcb)
    xcb_connection_t* connection = x11Connection();
    if (window == nullptr || connection == nullptr) return;
    const auto handle = static_cast<xcb_window_t>(window->window()->winId());

    // Every question is sent before the first answer is read.
    const auto attributesAsked = xcb_get_window_attributes(connection, handle);
    const auto treeAsked = xcb_query_tree(connection, handle);
    const auto [netWmState, above] =
        internAtoms(connection, {"_NET_WM_STATE", "_NET_WM_STATE_ABOVE"});
    const Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, attributesAsked, nullptr));
    const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(connection, treeAsked, nullptr));
    if (!attributes || !tree) return;
    if (netWmState == XCB_ATOM_NONE || above == XCB_ATOM_NONE) return;

    if (attributes->map_state == XCB_MAP_STATE_UNMAPPED) {
        writeInitialState(connection, handle, netWmState, above, on);
    }
    // A window shown but not yet mapped by the window manager gets both: whichever the
    // window manager sees first does the work, the other changes nothing.
    if (attributes->map_state != XCB_MAP_STATE_UNMAPPED || window->window()->isVisible()) {
        sendStateMessage(connection, handle, tree->root, netWmState, above, on);
    }
    xcb_flush(connection);
#else
    (void)window;
    (void)on;
#endif
}

}  // namespace tolmark::platform
