// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "device_frame.h"

#include <QPainter>
#include <cmath>

namespace tolmark {

bool atFractionalScale(const QWidget& widget) {
    const qreal ratio = widget.devicePixelRatioF();
    return std::abs(ratio - std::round(ratio)) > 0.01;
}

void drawDeviceFrame(QWidget& widget) {
    QPainter painter(&widget);
    // The widget's rectangle in device pixels, each edge rounded as the window's pixels are.
    const QTransform toDevice = painter.deviceTransform();
    const QRectF exact = toDevice.mapRect(QRectF(widget.rect()));
    const QRect device(QPoint(qRound(exact.left()), qRound(exact.top())),
                       QPoint(qRound(exact.right()) - 1, qRound(exact.bottom()) - 1));
    // Drawing in device pixels: the world transform that undoes what lies beyond it (the
    // scale and the widget's place in its window).
    painter.setWorldTransform(toDevice.inverted() * painter.worldTransform());
    const QColor line = widget.palette().color(QPalette::Dark);
    painter.fillRect(QRect(device.left(), device.top(), device.width(), 1), line);
    painter.fillRect(QRect(device.left(), device.bottom(), device.width(), 1), line);
    painter.fillRect(QRect(device.left(), device.top(), 1, device.height()), line);
    painter.fillRect(QRect(device.right(), device.top(), 1, device.height()), line);
}

}  // namespace tolmark
