// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The About box: its texts and layout, the keys that close it, "System Info..." and its single
// instance.
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTest>

#include <cmath>
#include <string_view>
#include <vector>

#include "about_dialog.h"
#include "dialog_fixtures.h"
#include "secondary_windows.h"

using namespace tolmark;

namespace {

// Searches all descendants by object name and gives null when nothing matches. The tests
// dereference the result at once, so a label renamed in the dialog must be renamed here too.
QLabel* label(QWidget* box, const char* name) {
    return box->findChild<QLabel*>(name);
}
QPushButton* button(QWidget* box, const char* name) {
    return box->findChild<QPushButton*>(name);
}

}  // namespace

// Each test builds its own box or SecondaryWindows, so no dialog carries over to the next test.
// The application's palette is shared, and the test that changes it puts it back. A slot whose
// name ends in _data supplies the rows for the slot named without it.
class AboutBoxTest : public QObject {
    Q_OBJECT

  private slots:
    // The box is not shown here: its texts must be complete once the constructor has run.
    void showsTitleVersionAndTexts() {
        AboutDialog box;
        QCOMPARE(box.objectName(), QString("frmAbout"));
        QCOMPARE(box.windowTitle(), QString("About TolmarkCalculator"));
        QCOMPARE(label(&box, "lblTitle")->text(), QString("TolmarkCalculator"));
        QVERIFY(label(&box, "lblTitle")->font().bold());
        QCOMPARE(label(&box, "lblTitle")->font().pointSizeF(), 8.25);
        QCOMPARE(label(&box, "lblVersion")->text(), QString("Version 1.0.4"));
        // The label's text alone does not name the program, so its accessible name must.
        QCOMPARE(label(&box, "lblVersion")->accessibleName(),
                 QString("TolmarkCalculator Version 1.0.4"));
        QVERIFY(label(&box, "lblDescription")->text().contains("fictional"));
        QVERIFY(label(&box, "lblDisclaimer")->text().contains("beta"));
        QVERIFY(label(&box, "lblDisclaimer")->text().contains("own risk"));
        QCOMPARE(button(&box, "cmdOK")->text(), QString("OK"));
        QCOMPARE(button(&box, "cmdSysInfo")->text(), QString("&System Info..."));
    }

    void hasItsFixedFrameAndLayout() {
        AboutDialog box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));

        const Qt::WindowFlags flags = box.windowFlags();
        // The mask strips the hint bits and leaves just the window type to compare.
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(!box.isModal());
        // Follows from the twips in window_data.h at 15 twips to the pixel: 5730 / 15 = 382 and
        // 3555 / 15 = 237.
        QCOMPARE(box.size(), QSize(382, 237));
        QCOMPARE(box.minimumSize(), box.maximumSize());
        // geometry() leaves out the window frame, so this is the client area's corner: 2340 / 15 =
        // 156 and 1935 / 15 = 129 from the screen's corner.
        QCOMPARE(box.geometry().topLeft(),
                 QGuiApplication::primaryScreen()->geometry().topLeft() + QPoint(156, 129));

        QLabel* picture = label(&box, "picIcon");
        QCOMPARE(picture->pixmap().size(), QSize(104, 90));
        QCOMPARE(picture->frameShadow(), QFrame::Sunken);
        // The label is 4 pixels larger than the picture each way, 108 x 94, which leaves room for
        // the sunken frame.
        QCOMPARE(picture->geometry(), QRect(QPoint(8, 8), QSize(104, 90) + QSize(4, 4)));
        QCOMPARE(button(&box, "cmdOK")->geometry(), QRect(283, 175, 84, 23));
        QCOMPARE(button(&box, "cmdSysInfo")->geometry(), QRect(284, 205, 83, 23));
        QCOMPARE(label(&box, "lblTitle")->geometry(), QRect(126, 16, 203, 32));
        QCOMPARE(label(&box, "lblVersion")->geometry(), QRect(118, 52, 211, 15));
        QCOMPARE(label(&box, "lblDescription")->geometry(), QRect(126, 75, 203, 78));
        QCOMPARE(label(&box, "lblDisclaimer")->geometry(), QRect(17, 175, 258, 55));

        // The etched separator: grey above, two rows of white under it, from its left end to
        // its right end.
        const QImage image = box.grab().toImage();
        const QColor grey(0x80, 0x80, 0x80), white(Qt::white);
        for (int x : {7, 200, 376}) {
            QCOMPARE(image.pixelColor(x, 163), grey);
            QCOMPARE(image.pixelColor(x, 164), white);
            QCOMPARE(image.pixelColor(x, 165), white);
        }
        // The grey row reaches further left than the white ones: column 6 is grey in row 163 but
        // not white in row 164. By column 377 the grey has ended.
        QCOMPARE(image.pixelColor(6, 163), grey);
        QVERIFY(image.pixelColor(6, 164) != white);
        QVERIFY(image.pixelColor(377, 163) != grey);
    }

    void focusStartsOnOkAndTabsBetweenTheButtons() {
        AboutDialog box;
        box.show();
        // Waits for activation, not just exposure, because focusWidget() is null until a window of
        // the program has the focus.
        QVERIFY(QTest::qWaitForWindowActive(&box));
        QCOMPARE(QApplication::focusWidget(), button(&box, "cmdOK"));
        QVERIFY(button(&box, "cmdOK")->isDefault());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), button(&box, "cmdSysInfo"));
        // The second Tab wraps round to OK, so the two buttons are the only tab stops.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), button(&box, "cmdOK"));
    }

    void closesAndUnloads_data() {
        QTest::addColumn<int>("key");  // 0: a click on OK
        QTest::newRow("OK") << 0;
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }

    void closesAndUnloads() {
        QFETCH(int, key);
        SecondaryWindows windows;
        // QPointer turns null when the box is deleted, which the last check relies on; a plain
        // pointer would dangle.
        QPointer<AboutDialog> box = windows.showAbout();
        QVERIFY(QTest::qWaitForWindowActive(box));
        if (key == 0) {
            QTest::mouseClick(button(box, "cmdOK"), Qt::LeftButton);
        } else {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        }
        // Closing may delete the box at once or only hide it for now. The null test comes first so
        // that isVisible() is not called through a null pointer.
        QVERIFY(!box || !box->isVisible());
        // SecondaryWindows must have let go of the box already, before the queued deletion below
        // is carried out.
        QVERIFY(!windows.about());
        // deleteLater() waits for an event loop, and none is running in this function, so queued
        // deletions are delivered by hand. Without this the box could still exist at the next
        // check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!box);
    }

    void systemInfo_data() {
        QTest::addColumn<int>("outcome");  // 1 started, 0 not started, -1 threw
        QTest::newRow("tool started") << 1;
        QTest::newRow("tool unavailable") << 0;
        QTest::newRow("failure on the way") << -1;
    }

    // The starter and the message box are replaced by local functions, so no tool is launched and
    // no modal box blocks the test. A starter that returns false and one that throws must lead to
    // the same single message.
    void systemInfo() {
        QFETCH(int, outcome);
        AboutDialog box;
        tolmark::testing::ScriptedUser user;
        int starts = 0;
        // The asker keeps a pointer to user, so user has to stay in place while the box can still
        // ask. With no answers queued, it returns the prompt's default button.
        box.setMessageAsker(user.asker());
        box.setSystemInformationStarter([&starts, outcome] {
            ++starts;
            if (outcome < 0) {
                throw std::runtime_error("no tool");
            }
            return outcome == 1;
        });
        box.show();
        QVERIFY(QTest::qWaitForWindowActive(&box));

        // Alt+S comes from the "&" in the button's text, "&System Info...".
        QTest::keyClick(&box, Qt::Key_S, Qt::AltModifier);
        QTRY_COMPARE(starts, 1);  // an access key clicks its button after a short flash
        if (outcome == 1) {
            QVERIFY(user.asked.empty());
        } else {
            QCOMPARE(user.asked.size(), std::size_t(1));
            const MessagePrompt& prompt = user.asked.front();
            QCOMPARE(prompt.text, QString("System Information Is Unavailable At This Time"));
            QCOMPARE(prompt.title, QString("TolmarkCalculator"));
            QCOMPARE(prompt.icon, QMessageBox::NoIcon);
            QCOMPARE(prompt.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        }
        QVERIFY(box.isVisible());
    }

    // Black texts and a white line on a light palette; a dark one's own colours there, each
    // text well readable on the window.
    void followsADarkPalette() {
        AboutDialog box;
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QPalette dark = box.palette();
        dark.setColor(QPalette::Window, QColor(0x31, 0x36, 0x3b));
        dark.setColor(QPalette::WindowText, QColor(0xef, 0xf0, 0xf1));
        dark.setColor(QPalette::Dark, QColor(0x1b, 0x1e, 0x20));
        dark.setColor(QPalette::Light, QColor(0x4b, 0x50, 0x55));
        const QPalette light = QApplication::palette();
        // Relative luminance by the WCAG formula: each channel is made linear and then weighted,
        // giving 0 for black and 1 for white.
        const auto luminance = [](QColor c) {
            const auto linear = [](double v) {
                return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) +
                   0.0722 * linear(c.blueF());
        };
        // WCAG contrast ratio, from 1 for equal colours to 21 for black on white, (1 + 0.05) / (0
        // + 0.05). Taking max and min makes the order of the arguments irrelevant. The dark
        // palette's text on its window comes to about 10.7.
        const auto contrast = [&](QColor a, QColor b) {
            const double x = luminance(a), y = luminance(b);
            return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
        };
        QWidget* line = box.findChild<QWidget*>("Line1");
        // As when the desktop switches its palette and back.
        for (const bool isDark : {true, false}) {
            const QPalette& palette = isDark ? dark : light;
            // Set on the application and not on the box, so the box has to pick the change up by
            // inheritance.
            QApplication::setPalette(palette);
            QCoreApplication::processEvents();
            QCOMPARE(box.palette().color(QPalette::Window), palette.color(QPalette::Window));
            for (const char* name : {"lblTitle", "lblDescription", "lblDisclaimer", "lblVersion"}) {
                const QColor text = label(&box, name)->palette().color(QPalette::WindowText);
                // string_view compares the characters, where comparing the pointers would compare
                // addresses. lblVersion is exempt from being black but still has to meet the
                // contrast limit.
                if (!isDark && std::string_view(name) != "lblVersion")
                    QCOMPARE(text, QColor(Qt::black));
                // 4.5 is the WCAG AA minimum for text of normal size.
                QVERIFY2(contrast(text, palette.color(QPalette::Window)) >= 4.5, name);
            }
            const QImage drawn = line->grab().toImage();
            // Collects the distinct colours of the line. Alpha is forced to opaque because the
            // rgb() values looked up below are opaque, and the two would otherwise not match.
            QSet<QRgb> colours;
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x)
                    colours.insert(drawn.pixel(x, y) | 0xff000000);
            QCOMPARE(colours.contains(QColor(Qt::white).rgb()), !isDark);
            if (isDark) QVERIFY(colours.contains(dark.color(QPalette::Light).rgb()));
        }
        QApplication::setPalette(light);
    }

    void oneBoxAtATime() {
        QWidget owner;
        owner.show();
        SecondaryWindows windows;
        AboutDialog* first = windows.showAbout(&owner);
        // The second call must hand back the existing box, and the count below rules out another
        // one made and left under the owner.
        QCOMPARE(windows.showAbout(&owner), first);
        QCOMPARE(owner.findChildren<AboutDialog*>().size(), 1);
        QCOMPARE(first->parentWidget(), &owner);
        QVERIFY(first->isWindow());
        QVERIFY(!first->isModal());
    }
};

// Creates the QApplication that widgets need. The .moc include has to follow because the Q_OBJECT
// class is defined in this .cpp.
QTEST_MAIN(AboutBoxTest)
#include "test_about_dialog.moc"
