// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "application.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
#include <QWidget>
#include <memory>

#include "tolmark_identity.h"
#include "tolmark_resources.h"

namespace tolmark {

namespace {

// A style's standard icon, made only when it is first drawn or measured.
class LaterStandardIcon : public QIconEngine {
  public:
    LaterStandardIcon(QStyle* style, QStyle::StandardPixmap which) : style_(style), which_(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return false; }  // a standard icon always has pixels
    QIconEngine* clone() const override { return new LaterStandardIcon(style_, which_); }

  private:
    const QIcon& icon() {
        if (!icon_) {
            const QStyle* style = style_ ? style_.data() : QApplication::style();
            icon_ = std::make_unique<QIcon>(style->standardIcon(which_));
        }
        return *icon_;
    }

    QPointer<QStyle> style_;  // should it be replaced, the application's style then
    QStyle::StandardPixmap which_;
    std::unique_ptr<QIcon> icon_;
};

// The platform's own style, except that the menu bar's overflow button, which a menu bar
// makes for itself and this window never shows, gets its picture only when it is drawn:
// making it at once reads its PNG files, and Qt tries every image plugin on them first.
// Qt 6.4's QMenuBar asks for that icon as it is made; there this saves about 1 ms of the
// start (2.3 million instructions). Alone that is within the start's run-to-run spread, but
// without it and the application-font stand-in together the first frame comes about 5 ms
// later, past 1.2 times a minimal Qt program's.
class ApplicationStyle : public QProxyStyle {
  public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (which == SP_ToolBarHorizontalExtensionButton && !option)
            return QIcon(new LaterStandardIcon(baseStyle(), which));
        return QProxyStyle::standardIcon(which, option, widget);
    }

#ifdef Q_OS_WIN
    // A Windows push button draws its caption inside its 3-D edge alone; Qt's Windows styles
    // keep a wider border, in which the small buttons' captions no longer fit.
    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget) const override {
        if (element == SE_PushButtonContents && option) {
            const int edge = pixelMetric(PM_DefaultFrameWidth, option, widget);
            return option->rect.adjusted(edge, edge, -edge, -edge);
        }
        return QProxyStyle::subElementRect(element, option, widget);
    }
#endif
};

}  // namespace

void setUpApplication() {
    QApplication::setApplicationName(QStringLiteral(TOLMARK_APPLICATION_NAME));
    QApplication::setApplicationVersion(QStringLiteral(TOLMARK_VERSION));
    QApplication::setWindowIcon(programIcon());
    QApplication::setStyle(new ApplicationStyle);
}

}  // namespace tolmark
