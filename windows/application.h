// What the program sets once for all of its windows.
#pragma once

class QWidget;

namespace tolmark {

// The application's name, version and window icon: every window and message box of the
// program carries the program's icon. Call once, after the QApplication exists. Without
// `withIcon` the icon is left to setIconAfterFirstFrame.
void setUpApplication(bool withIcon = true);

// Sets the program's icon for every window once `window`, about to be shown, has put its first
// frame on the screen (or a second from now, should it never be painted). The window system
// copies every size of the icon to the server when a window gets it, which the first frame
// need not wait for.
void setIconAfterFirstFrame(QWidget& window);

}  // namespace tolmark
