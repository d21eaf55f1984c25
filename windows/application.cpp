#include "application.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "tolmark_resources.h"

namespace tolmark {

namespace {

// Sets the program's icon when the window's first paint has been flushed: the paint of the
// window itself comes first in its frame, and a zero-timer started from it runs after the
// frame is on its way to the server.
class IconAfterFirstFrame : public QObject {
  public:
    explicit IconAfterFirstFrame(QWidget& window) : QObject(&window), window_(window) {
        window.installEventFilter(this);
        QTimer::singleShot(1000, this, &IconAfterFirstFrame::setIcon);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            QTimer::singleShot(0, this, &IconAfterFirstFrame::setIcon);
        }
        return false;
    }

  private:
    void setIcon() {
        if (set_) return;
        set_ = true;
        window_.removeEventFilter(this);
        QApplication::setWindowIcon(programIcon());
        deleteLater();
    }

    QWidget& window_;
    bool painted_ = false;
    bool set_ = false;
};

}  // namespace

void setUpApplication(bool withIcon) {
    QApplication::setApplicationName(QStringLiteral("TolmarkCalculator"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.4"));
    if (withIcon) QApplication::setWindowIcon(programIcon());
}

void setIconAfterFirstFrame(QWidget& window) {
    new IconAfterFirstFrame(window);  // owned by the window
}

}  // namespace tolmark
