// What the program sets once for all of its windows.
#pragma once

class QWidget;

namespace tolmark {

// The application's name, version, style and window icon: every window and message box of
// the program carries the program's icon. Call once, after the QApplication exists and before
// the first window is made.
void setUpApplication();

// Shows the program's first window so that the window system is sent its icon once. Qt sends
// a window the application's icon when it makes the window system's window and then the
// window's own as it shows it, six sizes each time; for that show the window carries the icon
// itself and the application none. Afterwards both carry it, as before.
void showFirstWindow(QWidget& window);

}  // namespace tolmark
