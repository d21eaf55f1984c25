// Swapping the application's font for a while.
#pragma once

#include <QFont>

namespace tolmark {

// Sets the application's font for the guard's lifetime and restores the previous one after.
//
// Each line edit lays out its first, empty text in the application's font before it takes
// its own, which would load the desktop's font (and look up its fallbacks) for no control of
// the window. With the window's font standing in while the controls are made, only the faces
// the controls show are loaded. (QGuiApplication's setter: QApplication's would also drop the
// fonts a desktop sets for menus and tool tips.)
class ScopedApplicationFont {
  public:
    explicit ScopedApplicationFont(const QFont& font);
    ~ScopedApplicationFont();
    ScopedApplicationFont(const ScopedApplicationFont&) = delete;
    ScopedApplicationFont& operator=(const ScopedApplicationFont&) = delete;

  private:
    QFont previous_;
};

}  // namespace tolmark
