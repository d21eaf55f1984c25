// Which window system the program runs through, chosen before the application object exists.
#pragma once

namespace tolmark::platform {

// Where the user has not named a Qt platform (QT_QPA_PLATFORM unset or empty), asks for X11
// ("xcb") when an X server answers on DISPLAY, as Xwayland does on a Wayland session: there the
// window manager keeps a window on top and places the windows as the program asks. Without an
// X server, a Wayland display (WAYLAND_DISPLAY or WAYLAND_SOCKET set) gets "wayland". Otherwise
// Qt's own choice is left alone. A platform the user named always wins. Windows: nothing.
// True when it set QT_QPA_PLATFORM; the caller takes it back once Qt has read it, so that the
// programs started from here (the system-information tool) make their own choice.
bool chooseWindowSystem();

}  // namespace tolmark::platform
