// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The window system asked of Qt before the application starts, from the environment it finds.
// An answering X server is tried by the end-to-end tests on a Wayland desktop with Xwayland;
// here DISPLAY names a display where no server listens.
#include <QtTest>

#include "platform/window_system.h"

namespace {

constexpr const char* kVariables[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY",
                                      "WAYLAND_SOCKET"};

// An environment value; a null text leaves the variable unset.
void setVariable(const char* name, const char* value) {
    if (value == nullptr)
        qunsetenv(name);
    else
        qputenv(name, QByteArray(value));
}

}  // namespace

class TestWindowSystem : public QObject {
    Q_OBJECT

    QList<std::pair<const char*, std::optional<QByteArray>>> saved_;

  private slots:
    void init() {
        saved_.clear();
        for (const char* name : kVariables)
            saved_.append({name, qEnvironmentVariableIsSet(name)
                                     ? std::optional<QByteArray>(qgetenv(name))
                                     : std::nullopt});
    }
    void cleanup() {
        for (const auto& [name, value] : saved_) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }

    void choice_data() {
        QTest::addColumn<QByteArray>("platform");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("wayland");
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<QByteArray>("result");
        // "-" stands for an unset variable.
        QTest::newRow("user's platform wins")
            << QByteArray("offscreen") << QByteArray(":9999") << QByteArray("wayland-9") << false
            << QByteArray("offscreen");
        QTest::newRow("user's wayland wins") << QByteArray("wayland") << QByteArray("-")
                                             << QByteArray("-") << false << QByteArray("wayland");
        QTest::newRow("Wayland display, no X")
            << QByteArray("-") << QByteArray("-") << QByteArray("wayland-9") << true
            << QByteArray("wayland");
        QTest::newRow("empty platform is no choice")
            << QByteArray("") << QByteArray("-") << QByteArray("wayland-9") << true
            << QByteArray("wayland");
        QTest::newRow("stale DISPLAY is no X server")
            << QByteArray("-") << QByteArray(":9999") << QByteArray("wayland-9") << true
            << QByteArray("wayland");
        QTest::newRow("nothing: Qt's own choice") << QByteArray("-") << QByteArray(":9999")
                                                  << QByteArray("-") << false << QByteArray("-");
    }
    void choice() {
        QFETCH(QByteArray, platform);
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, wayland);
        QFETCH(bool, chosen);
        QFETCH(QByteArray, result);
        auto value = [](const QByteArray& text) { return text == "-" ? nullptr : text.data(); };
        setVariable("QT_QPA_PLATFORM", value(platform));
        setVariable("DISPLAY", value(display));
        setVariable("WAYLAND_DISPLAY", value(wayland));
        setVariable("WAYLAND_SOCKET", nullptr);
        tolmark::platform::WindowSystemChoice choice;
        QCOMPARE(choice.chosen(), chosen);
        if (result == "-")
            QVERIFY(!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"));
        else
            QCOMPARE(qgetenv("QT_QPA_PLATFORM"), result);
        // Once the application exists, the choice goes; the user's stays.
        choice.applicationStarted();
        if (chosen)
            QVERIFY(!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"));
        else
            QCOMPARE(qgetenv("QT_QPA_PLATFORM"), platform == "-" ? QByteArray() : platform);
    }
};

QTEST_APPLESS_MAIN(TestWindowSystem)
#include "test_window_system.moc"
