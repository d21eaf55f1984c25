// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include <QApplication>

#include "application.h"
#include "main_window.h"
#include "platform/font_configuration.h"
#include "platform/running_marker.h"
#include "platform/window_system.h"

int main(int argc, char** argv) {
    // For the installer and the uninstaller, which will not touch a running program's files.
    tolmark::platform::RunningMarker running;
    // Qt reads its platform when the application object is made.
    tolmark::platform::WindowSystemChoice windowSystem;
    // After the display is asked for: a second thread already running there makes the
    // application object a few milliseconds slower to connect.
    tolmark::platform::FontConfigurationReader fontConfiguration;
    QApplication app(argc, argv);
    windowSystem.applicationStarted();
    tolmark::setUpApplication();
    fontConfiguration.finish();
    tolmark::MainWindow window;
    window.show();
    return app.exec();
}
