#include "platform/window_system.h"

#include <QByteArray>
#include <QtGlobal>

#if !defined(Q_OS_WIN) && !defined(Q_OS_DARWIN)
#include <xcb/xcb.h>
#endif

namespace tolmark::platform {

namespace {

#if !defined(Q_OS_WIN) && !defined(Q_OS_DARWIN)
// A connection is made and dropped again: only an answering server counts, not a DISPLAY
// left over from a session that has ended.
bool xServerAnswers() {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return false;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}
#endif

}  // namespace

bool chooseWindowSystem() {
#if !defined(Q_OS_WIN) && !defined(Q_OS_DARWIN)
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) return false;
    if (xServerAnswers()) return qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_SOCKET"))
        return qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("wayland"));
#endif
    return false;
}

}  // namespace tolmark::platform
