// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The main window offscreen: its controls as laid out, its start state, the binding of clicks,
// keys and panel double-clicks to the calculator, and the widgets mirroring the calculator.
#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QFontInfo>
#include <QInputMethodQueryEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "application.h"
#include "device_frame.h"
#include "entry_line.h"
#include "layout_table.h"
#include "main_window.h"
#include "platform/keep_on_top.h"
#include "status_bar.h"
#include "tape_box.h"
#include "text_fit.h"
#include "window_builder.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using tolmark::Calculator;
using tolmark::CoinBox;
using tolmark::kPanels;
using tolmark::MainWindow;
using tolmark::Panel;
using tolmark::StatusBar;
using tolmark::StatusPanel;

namespace {

// The entry line at the start and after Clear. A zero amount is written out with all three coins,
// unlike a typed "0", so the two can be told apart.
const QString kZero = QStringLiteral("0 Galleons, 0 Sickles, 0 Knuts");

// The calculator hands out std::string in UTF-8. Passing the size spares a search for the
// terminator and keeps the text whole whatever it contains.
QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// Each test, and each row of a data-driven test, gets a new window and with it a new calculator,
// so the tests don't depend on their order. What belongs to the application, such as its palette
// and clipboard, outlives them.
class TestMainWindow : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { tolmark::setUpApplication(); }  // as the program does
    void init();
    void cleanup();

    void controlsAreWhereTheTableSays_data();
    void controlsAreWhereTheTableSays();
    void windowIsFixedAndHasItsTitle();
    void fontsWhereTheyMatter();
    void hiddenSignIsLaidOutInItsFontWhenShown();
    void tabOrderFollowsTabIndices();
    void startState();
    void statusPanels();
    void menus();
    void accessibleNames();
    void statusBarHasTheStatusBarRole();
    void writtenTextsStepTheFontDownAndBackUp();
    void typedNumberKeepsTheFontAndShowsItsNewestDigits();
    void dollarValueTooWideForTheSmallestSizeIsElided();

    void builderHandsBackEachControlInItsField();
    void everyArrayElementClicksWithItsIndex();
    void clickedCalculation();
    void backspaceReachesTheWindowWhileTheEntryLineHasFocus();
    void entryLineDiscardsCharactersButCopiesWithCtrl();
    void accessKeysStayTheCoinButtons();
    void textBoxesTakeNoInputMethod();
    void mousePressOnEntryLineSelectsAll();
    void tapeAppendsAndMirrorsItsSelection();
    void coinButtonsAndEqualsMirrorTheCalculator();

    void panelDoubleClicksRouteByIndex();
    void dollarPanelDoubleClickRunsTheRateDialogThenRevalues();
    void closingTheMainWindowClosesTheOthers();
    void keepOnTopOnlyWhereItWorks();
    void tapeFollowsButtonFace();

  private:
    // Finds a control by object name and by class, so a control of the wrong class counts as
    // missing too. A helper that returns a value cannot use QVERIFY, which returns from the
    // function, so it ends the whole run with qFatal.
    template <class T>
    T* child(const char* name) {
        T* found = window_->findChild<T*>(QString::fromLatin1(name));
        if (!found) qFatal("no control %s", name);
        return found;
    }
    // Clicks the middle of the button as a user would. A disabled button ignores the click, so a
    // test that goes on after one sees unchanged state, not an error.
    void click(const char* name) { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }
    StatusPanel* panel(Panel which) { return window_->statusPanels()->panel(which); }
    QString entry() { return window_->entryLine()->text(); }
    QString box(const char* name) { return child<QLineEdit>(name)->text(); }

    std::unique_ptr<MainWindow> window_;
};

// The window has to be active, not merely shown: several tests read QApplication::focusWidget() or
// send keys that work through the focus.
void TestMainWindow::init() {
    window_ = std::make_unique<MainWindow>();
    window_->show();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
}

// Destroying the window here, before the next init(), keeps two main windows from being open at
// once.
void TestMainWindow::cleanup() {
    window_.reset();
}

// Every control of the layout table, with the class its kind makes, its caption and its place
// in pixels as the product converts twips.
// The places of a few controls in pixels, worked out by hand from the layout table's twips (15
// to the pixel, to the nearest): the builder's arithmetic is not the test's.
static const std::map<QString, QRect>& pixelPlaces() {
    // Worked example: StatusBar1 starts at 3390 / 15 = 226 and is 255 / 15 = 17 high, so it ends
    // at 243, the height of the central widget.
    static const std::map<QString, QRect> places = {
        {"Label1", QRect(8, 0, 297, 17)},            // 120, 0, 4455, 255
        {"TextResults", QRect(8, 24, 297, 25)},      // 120, 360, 4455, 375
        {"TextSign", QRect(8, 24, 17, 24)},          // 120, 360, 255, 360
        {"TextGalleons", QRect(240, 56, 65, 25)},    // 3600, 840, 975, 375
        {"cmdNumericKey_0", QRect(8, 56, 25, 25)},   // 120, 840, 375, 375
        {"cmdKeyOP_0", QRect(72, 152, 25, 25)},      // 1080, 2280, 375, 375
        {"CommandClear", QRect(8, 192, 57, 25)},     // 120, 2880, 855, 375
        {"TextOperands", QRect(144, 152, 161, 65)},  // 2160, 2280, 2415, 975
        {"StatusBar1", QRect(0, 226, 314, 17)},      // 0, 3390, 4710, 255
    };
    // Returned by reference to the one static map: the caller compares an iterator from one call
    // with end() from another, which is valid only within the same map.
    return places;
}

// Data functions run before init(), so there is no window yet; the rows are made from the layout
// table alone.
void TestMainWindow::controlsAreWhereTheTableSays_data() {
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("geometry");  // null where no place is written out below
    for (const tolmark::ControlRow& row : tolmark::controlTable()) {
        const char* className = "QLabel";
        switch (row.kind) {
            case tolmark::ControlKind::TextBox:
                // A text box is one line unless its flag says otherwise; only a multi-line one
                // becomes a plain text edit.
                className = row.flags & tolmark::kMultiLine ? "QPlainTextEdit" : "QLineEdit";
                break;
            case tolmark::ControlKind::Button:
                className = "QPushButton";
                break;
            case tolmark::ControlKind::Label:
                break;
            case tolmark::ControlKind::StatusBar:
                // The meta-object's class name includes the namespace, and inherits() compares the
                // full name.
                className = "tolmark::StatusBar";
                break;
        }
        // A control without a place worked out by hand gets a null rectangle, for which the test
        // skips the exact comparison but still checks that the control lies inside the window.
        const auto place = pixelPlaces().find(QString::fromLatin1(row.name));
        // The tag is the control's object name, and the test finds the widget by it, so it cannot
        // be changed to a friendlier text.
        QTest::newRow(row.name) << QString::fromLatin1(className) << QString::fromUtf8(row.caption)
                                << (place == pixelPlaces().end() ? QRect() : place->second);
    }
}

void TestMainWindow::controlsAreWhereTheTableSays() {
    QFETCH(QString, className);
    QFETCH(QString, caption);
    QFETCH(QRect, geometry);
    QWidget* widget = window_->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(widget);
    // inherits() accepts subclasses, so a control may be a specialised line edit or text box and
    // still pass.
    QVERIFY(widget->inherits(className.toLatin1().constData()));
    if (!geometry.isNull()) QCOMPARE(widget->geometry(), geometry);
    // Catches a control that sticks out of the central widget, also for rows with no exact place.
    QVERIFY(window_->centralWidget()->rect().contains(widget->geometry()));
    QCOMPARE(widget->parentWidget(), window_->centralWidget());
    // At most one of these casts succeeds. The button's text is compared raw, with its "&" marker,
    // as the table writes it; the status bar is none of the four kinds, so its caption is not
    // compared.
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) QCOMPARE(button->text(), caption);
    if (auto* line = qobject_cast<QLineEdit*>(widget)) QCOMPARE(line->text(), caption);
    if (auto* label = qobject_cast<QLabel*>(widget)) QCOMPARE(label->text(), caption);
    if (auto* text = qobject_cast<QPlainTextEdit*>(widget)) QCOMPARE(text->toPlainText(), caption);
}

void TestMainWindow::windowIsFixedAndHasItsTitle() {
    QCOMPARE(window_->objectName(), QStringLiteral("Tolmark"));
    QCOMPARE(window_->windowTitle(), QStringLiteral("Tolmark Calculator"));
    // The size of the area below the menu bar, in which the table's places are counted: the status
    // bar's 314 px across, and down to its lower edge at 226 + 17 = 243.
    QCOMPARE(window_->centralWidget()->size(), QSize(314, 243));
    // QRect::bottom() is the last row inside the rectangle, so the next free row is one further
    // down.
    QCOMPARE(window_->centralWidget()->y(), window_->menuBar()->geometry().bottom() + 1);
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(window_->minimumSize(), window_->maximumSize());
    QCOMPARE(window_->height(), window_->menuBar()->height() + 243);
    const Qt::WindowFlags flags = window_->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(flags & Qt::WindowStaysOnTopHint));
    const QList<QSize> iconSizes = window_->windowIcon().availableSizes();
    QVERIFY(iconSizes.contains(QSize(16, 16)) && iconSizes.contains(QSize(32, 32)));
    QCOMPARE(window_->windowType(), Qt::Window);  // a normal window: shown in the task bar
    // The alignment of the text boxes.
    QCOMPARE(child<QLineEdit>("TextResults")->alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignRight);
    for (const char* name : {"TextGalleons", "TextSickles", "TextKnuts"}) {
        QCOMPARE(child<QLineEdit>(name)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QVERIFY(child<QLineEdit>(name)->isReadOnly());
    }
    QVERIFY(child<QLineEdit>("TextResults")->isReadOnly());
    QVERIFY(window_->tape()->isReadOnly());
    QCOMPARE(window_->tape()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(child<QLineEdit>("TextSign")->isHidden());
    // The hidden sign is the one line edit that is not read-only, which is why
    // textBoxesTakeNoInputMethod() has to leave it out.
    QVERIFY(!child<QLineEdit>("TextSign")->isReadOnly());
}

void TestMainWindow::fontsWhereTheyMatter() {
    const QFont entryFont = child<QLineEdit>("TextResults")->font();
    // The size as designed: the start text fits at it, so fitting has not stepped it down. Sizes
    // are compared with fractions, since the layout uses quarter points.
    QCOMPARE(entryFont.pointSizeF(), 9.75);
    QVERIFY(entryFont.bold());
    QVERIFY(QFontInfo(entryFont).styleHint() != QFont::Monospace);

    const QFont tapeFont = window_->tape()->font();
    QVERIFY(tapeFont.bold());
    QCOMPARE(tapeFont.pointSizeF(), 6.0);
    // Asked of the font really in use, since a tape in a proportional font would lose its aligned
    // columns even if a monospaced one was requested.
    QVERIFY(QFontInfo(tapeFont).fixedPitch());

    QCOMPARE(child<QPushButton>("cmdMemoryRecal")->font().pointSizeF(), 6.0);
    QCOMPARE(child<QPushButton>("cmdMemoryAdd")->font().pointSizeF(), 6.0);
    // MS is designed smaller than MR and M+, so the three memory keys do not share one size.
    QCOMPARE(child<QPushButton>("cmdMemoryStore")->font().pointSizeF(), 5.25);

    auto* sign = child<QLineEdit>("TextSign");
    QCOMPARE(sign->font().pointSizeF(), 13.5);
    QVERIFY(sign->font().bold());
    QCOMPARE(sign->palette().color(QPalette::Text), QColor(Qt::red));

    // The banner shows in one line, whole.
    auto* banner = child<QLabel>("Label1");
    QVERIFY(QFontMetrics(banner->font()).horizontalAdvance(banner->text()) <= banner->width());
    // The tape's columns sit at tab stops eight characters apart, so "Galleon" fits.
    const QFontMetricsF metrics(tapeFont);
    // The trailing space counts: it is the eighth character and keeps a gap between "Galleon" and
    // the next column.
    QVERIFY(window_->tape()->tabStopDistance() >=
            metrics.horizontalAdvance(QStringLiteral("Galleon ")));
}

// The sign, which the program never shows, is laid out as any line edit in its font would be
// once it is shown.
void TestMainWindow::hiddenSignIsLaidOutInItsFontWhenShown() {
    auto* sign = child<QLineEdit>("TextSign");
    // A plain line edit with the same text, parent, font, place and cursor serves as the measure.
    // It is a child of the window's widget but lives on the stack, so it is destroyed on return,
    // before cleanup() deletes the window.
    QLineEdit reference(sign->text(), sign->parentWidget());
    reference.setFont(sign->font());
    reference.setGeometry(sign->geometry());
    // The cursor rectangle depends on the position, so both have to stand at the same place in the
    // text.
    reference.setCursorPosition(sign->cursorPosition());
    reference.show();
    sign->show();
    // Guards the comparison below: only because the sign's font is taller than the window's would
    // a layout left over from the window's font give a different cursor rectangle.
    QVERIFY(QFontMetrics(sign->font()).height() > QFontMetrics(window_->font()).height());
    QCOMPARE(sign->inputMethodQuery(Qt::ImCursorRectangle),
             reference.inputMethodQuery(Qt::ImCursorRectangle));
}

void TestMainWindow::tabOrderFollowsTabIndices() {
    // One full round, starting and ending at the entry line: 29 stops, then the first again. The
    // operator keys come in falling index order and the coin boxes from knuts up to galleons; the
    // hidden sign, the banner and the status bar are not stops.
    const QStringList expected = {
        "TextResults",     "CommandGalleons", "CommandSickles",      "CommandKnuts",
        "cmdNumericKey_0", "cmdNumericKey_1", "cmdNumericKey_2",     "cmdNumericKey_3",
        "cmdNumericKey_4", "cmdNumericKey_5", "cmdNumericKey_6",     "cmdNumericKey_7",
        "cmdNumericKey_8", "cmdNumericKey_9", "cmdNumericKeySign_0", "cmdKeyOP_4",
        "cmdKeyOP_3",      "cmdKeyOP_2",      "cmdKeyOP_1",          "cmdKeyOP_0",
        "cmdMemoryAdd",    "cmdMemoryRecal",  "cmdMemoryStore",      "CommandClear",
        "CommandClearE",   "TextOperands",    "TextKnuts",           "TextSickles",
        "TextGalleons",    "TextResults"};
    // The entry line has the focus as soon as the window is active; the round and the keyboard
    // tests count on that.
    QCOMPARE(QApplication::focusWidget(), window_->entryLine());
    QStringList seen = {QApplication::focusWidget()->objectName()};
    for (int i = 1; i < expected.size(); ++i) {
        // Each Tab goes to whichever widget has the focus at that moment. The tape is among them,
        // so it has to pass Tab on and not keep it as a character.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(seen, expected);
    // Tab moved the focus and did nothing else.
    QCOMPARE(entry(), kZero);
    QCOMPARE(window_->calculator().panel(tolmark::Panel::Operator), std::string());
}

void TestMainWindow::startState() {
    QCOMPARE(entry(), kZero);
    for (const char* name : {"TextGalleons", "TextSickles", "TextKnuts"}) QCOMPARE(box(name), "0");
    QCOMPARE(window_->tape()->toPlainText(), QString());
    // Panels start without text and without a tag.
    for (Panel which : kPanels) {
        QCOMPARE(panel(which)->text(), QString());
        QCOMPARE(panel(which)->tag(), QString());
    }
    // Coin buttons and "=" are disabled in the middle of some calculations, so a new window must
    // begin with all of them enabled.
    for (QAbstractButton* button : window_->findChildren<QAbstractButton*>())
        QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
    // The rate behind the dollar amounts in these tests: 5 galleons * 7.33 = $36.65.
    QCOMPARE(window_->calculator().exchangeRate(), 7.33);
    QVERIFY(window_->initCommonControls());
}

void TestMainWindow::statusPanels() {
    StatusBar* bar = window_->statusPanels();
    QCOMPARE(bar->objectName(), QStringLiteral("StatusBar1"));
    // Panels can be reached by key as well as by the enum, and both must lead to the same object.
    // A key that is not there gives null, not some default panel.
    QCOMPARE(bar->panel(QStringLiteral("OP")), panel(Panel::Operator));
    QCOMPARE(bar->panel(QStringLiteral("MEM")), panel(Panel::Memory));
    QCOMPARE(bar->panel(QStringLiteral("XX")), nullptr);
    struct Expected {
        int width, minimum;
        const char* key;
    };
    // In the order of kPanels, widths in twips. The last panel has a minimum below its width, as
    // it takes whatever the bar has left.
    const Expected expected[] = {
        {1440, 1440, ""}, {201, 201, "OP"}, {501, 501, "MEM"}, {2505, 1440, ""}};
    // One less than the first possible x, so a first panel at 0 passes the "greater than" test
    // below.
    int right = -1;
    for (std::size_t i = 0; i < std::size(kPanels); ++i) {
        StatusPanel* p = panel(kPanels[i]);
        QCOMPARE(p->panel(), kPanels[i]);
        QCOMPARE(p->key(), QString::fromLatin1(expected[i].key));
        QCOMPARE(p->widthTwips(), expected[i].width);
        QCOMPARE(p->minimumWidthTwips(), expected[i].minimum);
        QVERIFY(p->x() > right);  // left to right, not overlapping
        right = p->geometry().right();
        QVERIFY(p->height() > 0 && p->geometry().bottom() < bar->height());
    }
    // Fifteen twips to the pixel, to the nearest: 1440 gives 96, 201 gives 13.4 and so 13, 501
    // gives 33.4 and so 33.
    QCOMPARE(panel(Panel::Dollar)->width(), 96);
    QCOMPARE(panel(Panel::Operator)->width(), 13);
    QCOMPARE(panel(Panel::Memory)->width(), 33);
    // The message panel takes the rest of the bar: about 2505 twips.
    QVERIFY(qAbs(panel(Panel::Message)->width() - 167) <= 3);
    // QRect::right() is the last column inside, so this means flush with the bar's edge.
    QCOMPARE(panel(Panel::Message)->geometry().right(), bar->width() - 1);
}

void TestMainWindow::menus() {
    QMenuBar* bar = window_->menuBar();
    // The actions are checked by position, so adding or moving a menu entry means changing this
    // test too.
    const QList<QAction*> top = bar->actions();
    QCOMPARE(top.size(), 2);
    QCOMPARE(top[0]->text(), QStringLiteral("Help"));
    QCOMPARE(top[0]->menu()->objectName(), QStringLiteral("mnuHelp"));
    QCOMPARE(top[1]->text(), QStringLiteral("Options"));
    QCOMPARE(top[1]->menu()->objectName(), QStringLiteral("mnuOptions"));
    const QList<QAction*> help = top[0]->menu()->actions();
    QCOMPARE(help.size(), 2);
    QCOMPARE(help[0]->objectName(), QStringLiteral("mnuHelpHistory"));
    QCOMPARE(help[0]->text(), QStringLiteral("Revision History"));
    QCOMPARE(help[1]->objectName(), QStringLiteral("mnuHelpAbout"));
    QCOMPARE(help[1]->text(), QStringLiteral("About tolmark Calculator"));
    const QList<QAction*> options = top[1]->menu()->actions();
    QCOMPARE(options.size(), 2);
    QCOMPARE(options[1]->objectName(), QStringLiteral("mnuOptionsRate"));
    QCOMPARE(options[1]->text(), QStringLiteral("Exchange Rate..."));
    QCOMPARE(options[0]->objectName(), QStringLiteral("mnuOptionsOnTop"));
    QCOMPARE(options[0]->text(), QStringLiteral("Keep window on top"));
    QVERIFY(options[0]->isCheckable());
    QVERIFY(!options[0]->isChecked());
    // Checks the headings and the items together.
    for (QAction* action : top + help + options) {
        // Keep-on-top is offered only where the desktop has it (keepOnTopOnlyWhereItWorks).
        if (action != options[0]) QVERIFY(action->isEnabled());
        // Keys are handled by the window's own keyboard map, so a shortcut on a menu item would
        // compete with it for the same key.
        QVERIFY(action->shortcut().isEmpty());
        // A "&" would give the menu an access key, and Alt with a letter is already taken by the
        // coin buttons and by M+.
        QVERIFY(!action->text().contains(u'&'));
    }
}

void TestMainWindow::accessibleNames() {
    const std::pair<const char*, const char*> boxes[] = {{"TextResults", "Entry line"},
                                                         {"TextGalleons", "Galleons amount"},
                                                         {"TextSickles", "Sickles amount"},
                                                         {"TextKnuts", "Knuts amount"},
                                                         {"TextOperands", "Tape"}};
    for (const auto& [name, accessible] : boxes) {
        QWidget* widget = child<QWidget>(name);
        QCOMPARE(widget->accessibleName(), QString::fromLatin1(accessible));
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        // The name alone only says which box it is; the text interface is what lets a screen
        // reader read the contents.
        QVERIFY(face && face->textInterface());
    }
    QAccessibleInterface* entryFace = QAccessible::queryAccessibleInterface(window_->entryLine());
    // Reads the entry line the way a screen reader does, through the interface from the first
    // character to the last, not through the widget's text().
    QCOMPARE(entryFace->textInterface()->text(0, entryFace->textInterface()->characterCount()),
             kZero);
    QCOMPARE(child<QPushButton>("CommandKnuts")->accessibleName(), QStringLiteral("Knuts"));
    // Symbol buttons are named by what they do; their captions stay.
    const std::tuple<const char*, const char*, const char*, const char*> symbols[] = {
        {"cmdKeyOP_4", "/", "Divide", "Slash"},
        {"cmdKeyOP_3", "*", "Multiply", "Asterisk"},
        {"cmdKeyOP_1", "-", "Subtract", "Minus"},
        {"cmdKeyOP_2", "+", "Add", "Plus"},
        {"cmdKeyOP_0", "=", "Equals", "Equals"},
        {"cmdNumericKeySign_0", "\u00b1", "Change sign", ""},
        {"CommandClear", "C", "Clear", "Shift+Backspace"},
        {"CommandClearE", "CE", "Clear entry", "Backspace"},
        {"cmdMemoryAdd", "M+", "Memory add", "Alt+M"},
        {"cmdMemoryRecal", "MR", "Memory recall", "Shift+M"},
        {"cmdMemoryStore", "MS", "Memory store", "Ctrl+M"},
    };
    for (const auto& [name, caption, spoken, keys] : symbols) {
        auto* button = child<QPushButton>(name);
        // The plus-minus sign is outside ASCII, so the caption has to be read as UTF-8; the spoken
        // names and key texts are plain ASCII.
        QCOMPARE(button->text(), QString::fromUtf8(caption));
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
        // The key that does the same as the button is given as its description. The sign key's is
        // empty.
        QCOMPARE(face->text(QAccessible::Name), QString::fromLatin1(spoken));
        QCOMPARE(face->text(QAccessible::Description), QString::fromLatin1(keys));
    }
    // In the order of kPanels, which is how the loop below pairs them with the panels.
    const char* descriptions[] = {"Dollar value", "Operator", "Memory", "Message"};
    for (std::size_t i = 0; i < std::size(kPanels); ++i)
        QCOMPARE(panel(kPanels[i])->accessibleDescription(), QString::fromLatin1(descriptions[i]));
    // The digit keys are numbered from 0 but start at the digit 1: element 4 enters 5 and element
    // 9 enters 0. So this is 5 galleons, worth 5 * 7.33 = $36.65.
    click("cmdNumericKey_4");
    click("CommandGalleons");
    // The name changes with the value, while the description checked below stays the plain meaning
    // of the panel.
    QCOMPARE(panel(Panel::Dollar)->accessibleName(), QStringLiteral("Dollar value $36.65"));
    QCOMPARE(QAccessible::queryAccessibleInterface(panel(Panel::Dollar))->text(QAccessible::Name),
             QStringLiteral("Dollar value $36.65"));
    QCOMPARE(
        QAccessible::queryAccessibleInterface(panel(Panel::Dollar))->text(QAccessible::Description),
        QStringLiteral("Dollar value"));
}

// Screen readers find the status bar by its role, and the panels in it.
void TestMainWindow::statusBarHasTheStatusBarRole() {
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(window_->statusPanels());
    QVERIFY(bar);
    QCOMPARE(bar->role(), QAccessible::StatusBar);
    QCOMPARE(bar->text(QAccessible::Name), QStringLiteral("Status bar"));
    // The panels are the bar's only accessible children, so the indexes used below match kPanels.
    QCOMPARE(bar->childCount(), StatusBar::kPanelCount);
    // 5 galleons and "+": the dollar and operator panels now have a text, the memory and message
    // panels have none, so both forms of name can be checked.
    click("cmdNumericKey_4");
    click("CommandGalleons");
    click("cmdKeyOP_2");
    const char* descriptions[] = {"Dollar value", "Operator", "Memory", "Message"};
    for (std::size_t i = 0; i < std::size(kPanels); ++i) {
        QAccessibleInterface* child = bar->child(static_cast<int>(i));
        // Position in the bar, the accessible child and the widget must agree, or a reader would
        // speak one panel's text under another's meaning.
        QCOMPARE(child->object(), panel(kPanels[i]));
        QCOMPARE(child->text(QAccessible::Description), QString::fromLatin1(descriptions[i]));
    }
    // Each panel is read with its meaning; an empty one by its meaning alone.
    QCOMPARE(bar->child(0)->text(QAccessible::Name), QStringLiteral("Dollar value $36.65"));
    QCOMPARE(bar->child(1)->text(QAccessible::Name), QStringLiteral("Operator +"));
    QCOMPARE(bar->child(2)->text(QAccessible::Name), QStringLiteral("Memory"));
    QCOMPARE(bar->child(3)->text(QAccessible::Name), QStringLiteral("Message"));
    // Digit 1, "/", digit 0, "=": a division by zero, which puts a text into the message panel.
    click("cmdNumericKey_0");
    click("cmdKeyOP_4");
    click("cmdNumericKey_9");
    click("cmdKeyOP_0");
    // The message is set off with a colon, while the values of the other panels follow the meaning
    // directly.
    QCOMPARE(bar->child(3)->text(QAccessible::Name), QStringLiteral("Message: Division by zero"));
}

void TestMainWindow::writtenTextsStepTheFontDownAndBackUp() {
    auto* knuts = child<QLineEdit>("TextKnuts");
    // A copy taken before anything is written; the box's own font changes below.
    const QFont design = knuts->font();
    // The widest knuts amount, eleven characters, is too wide for the box at its designed size.
    window_->calculator().writeText(CoinBox::Knuts, "-2147483648");
    QCOMPARE(knuts->text(), QStringLiteral("-2147483648"));
    const QFont fitted = knuts->font();
    QCOMPARE(fitted.family(), design.family());
    // The font has to shrink, but not below 7 points.
    QVERIFY2(fitted.pointSizeF() < design.pointSizeF() && fitted.pointSizeF() >= 7,
             qPrintable(QString::number(fitted.pointSizeF())));
    // Four times the size must be whole: 7.25 * 4 = 29 passes, 7.3 * 4 = 29.2 does not.
    QCOMPARE(std::fmod(fitted.pointSizeF() * 4, 1.0), 0.0);  // in quarter points
    // The largest size that fits: a quarter point more does not.
    QVERIFY(std::ceil(QFontMetricsF(fitted).horizontalAdvance(knuts->text())) <=
            tolmark::textRoom(*knuts));
    // Together with the check above this pins the size from both sides: the text fits at this size
    // and no longer fits one step larger, so fitting did not shrink more than it had to.
    QFont larger(fitted);
    larger.setPointSizeF(fitted.pointSizeF() + 0.25);
    QVERIFY(std::ceil(QFontMetricsF(larger).horizontalAdvance(knuts->text())) >
            tolmark::textRoom(*knuts));
    // A narrower text brings the designed font back.
    window_->calculator().writeText(CoinBox::Knuts, "5");
    QCOMPARE(knuts->text(), QStringLiteral("5"));
    // Compares the whole font, so weight and family must come back along with the size.
    QCOMPARE(knuts->font(), design);
}

void TestMainWindow::typedNumberKeepsTheFontAndShowsItsNewestDigits() {
    QLineEdit* line = window_->entryLine();
    const QFont design = line->font();
    // Alternates the digits 1 and 9, starting with 1. Forty-five digits are far more than the line
    // can show, and more than a 32-bit amount could hold, but while typing they are just text.
    for (int i = 0; i < 45; ++i) click(i % 2 ? "cmdNumericKey_8" : "cmdNumericKey_0");
    QCOMPARE(line->text().size(), 45);
    // Unlike a text written by the calculator, a typed number leaves the font alone and scrolls
    // instead.
    QCOMPARE(line->font(), design);
    // The cursor has to follow the typing, since the line edit scrolls to keep its cursor in view.
    QCOMPARE(line->cursorPosition(), 45);
    // The cursor, at the newest digit, is in view at the right end.
    line->repaint();  // the line edit scrolls as it paints
    const QRect cursor = line->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QVERIFY(line->rect().contains(cursor.center()));
    // Being in view is not enough: the cursor must stand in the right half, so that the digits
    // before it fill the line.
    QVERIFY(cursor.center().x() > line->width() / 2);
}

void TestMainWindow::dollarValueTooWideForTheSmallestSizeIsElided() {
    Calculator& calc = window_->calculator();
    const QFont design = panel(Panel::Dollar)->font();
    // At this rate the widest amount is worth about 4.36e15 dollars, sixteen digits before the
    // point, too long for the panel even at its smallest font.
    calc.setExchangeRate(1e9);
    calc.writeEntryLine("-4355949 Galleons, -16 Sickles, -28 Knuts");
    const QString whole = fromUtf8(calc.panel(tolmark::Panel::Dollar));
    QVERIFY(whole.startsWith(QStringLiteral("-$")) && whole.size() > 20);
    // The panel's text() stays whole when the display is shortened, and so do its accessible name
    // and tool tip. Only shownText() differs.
    QCOMPARE(panel(Panel::Dollar)->text(), whole);
    QCOMPARE(panel(Panel::Dollar)->accessibleName(), QStringLiteral("Dollar value ") + whole);
    QCOMPARE(panel(Panel::Dollar)->toolTip(), whole);
    // Shortening comes last: the font first goes down to the smallest size, and only then are
    // characters left out.
    QCOMPARE(panel(Panel::Dollar)->font().pointSizeF(), 7.0);
    const QString shown = panel(Panel::Dollar)->shownText();
    // U+2026 is the ellipsis. It stands in the middle, as the next two checks show by finding both
    // ends of the value kept.
    QVERIFY2(shown.contains(QChar(0x2026)) && shown.size() < whole.size(), qPrintable(shown));
    QCOMPARE(shown.left(2), whole.left(2));    // the sign and the dollar sign
    QCOMPARE(shown.right(2), whole.right(2));  // and the cents
    QVERIFY(QFontMetricsF(panel(Panel::Dollar)->font()).horizontalAdvance(shown) <=
            panel(Panel::Dollar)->width());
    // Back at the start rate the value shows whole again, at the designed font.
    calc.setExchangeRate(7.33);
    // Setting the rate does not touch the panel; the value is worked out anew only here.
    calc.revalueEntryLine();
    // The amount is 2147483349 knuts, one short of 4355950 galleons. 4355950 * 7.33 = 31929113.50,
    // less 7.33 / 493 or about 0.015, gives 31929113.485, rounded to .49.
    QCOMPARE(panel(Panel::Dollar)->text(), QStringLiteral("-$31,929,113.49"));
    QCOMPARE(panel(Panel::Dollar)->shownText(), panel(Panel::Dollar)->text());
    QCOMPARE(panel(Panel::Dollar)->toolTip(), QString());
    QCOMPARE(panel(Panel::Dollar)->font(), design);
}

// Each field of what the builder hands back holds the control of its name, each id the control
// of its name, and each control array's group holds its elements under their indexes.
void TestMainWindow::builderHandsBackEachControlInItsField() {
    // A plain QMainWindow with its own calculator, so the builder is tested apart from what
    // MainWindow does with its result.
    QMainWindow window;
    Calculator calc;
    tolmark::FontResolver fonts;
    const tolmark::MainWindowControls c = tolmark::buildMainWindowControls(window, calc, fonts);
    // Pairs each field with the name its control must carry. Two fields swapped in the builder
    // would still compile, as the coin boxes or the buttons are of like kinds; only the names show
    // it.
    const std::pair<QObject*, const char*> fields[] = {
        {c.entryLine, "TextResults"},
        {c.coinBoxes[0], "TextGalleons"},
        {c.coinBoxes[1], "TextSickles"},
        {c.coinBoxes[2], "TextKnuts"},
        {c.signBox, "TextSign"},
        {c.coinButtons[0], "CommandGalleons"},
        {c.coinButtons[1], "CommandSickles"},
        {c.coinButtons[2], "CommandKnuts"},
        {c.clear, "CommandClear"},
        {c.clearEntry, "CommandClearE"},
        {c.memoryAdd, "cmdMemoryAdd"},
        {c.memoryStore, "cmdMemoryStore"},
        {c.memoryRecall, "cmdMemoryRecal"},
        {c.tape, "TextOperands"},
        {c.statusBar, "StatusBar1"},
        {c.banner, "Label1"},
    };
    for (const auto& [field, name] : fields) {
        // Checked before it is used, and reported by name, so a field left unset fails here and
        // not as a crash.
        QVERIFY2(field, name);
        QCOMPARE(field->objectName(), QString::fromLatin1(name));
        // The same control has to come back when it is looked up by the id belonging to its name.
        QCOMPARE(c.control(*tolmark::controlByName(name)), field);
    }
    // Every control by id is the one of that name.
    for (std::size_t i = 0; i < tolmark::kControlCount; ++i) {
        // Works because the ids run without a gap from 0 to kControlCount - 1; an id added to the
        // enum needs its control and its name in the same place.
        const auto id = static_cast<tolmark::ControlId>(i);
        QVERIFY(c.control(id));
        QCOMPARE(c.control(id)->objectName().toStdString(), tolmark::controlName(id));
    }
    const std::tuple<QButtonGroup*, const char*, int> arrays[] = {
        {c.numericKeys, "cmdNumericKey", 10},
        {c.signKeys, "cmdNumericKeySign", 1},
        {c.operatorKeys, "cmdKeyOP", 5}};
    for (const auto& [group, name, size] : arrays) {
        QVERIFY2(group, name);
        // The exact count also catches an extra button, which the loop over the expected indexes
        // would not see.
        QCOMPARE(group->buttons().size(), size);
        for (int i = 0; i < size; ++i)
            QCOMPARE(group->button(i)->objectName(), QStringLiteral("%1_%2").arg(name).arg(i));
    }
    // Ties the operator enum to the array's indexes: Equals must lead to the key captioned "=".
    QCOMPARE(c.operatorKey(tolmark::Operator::Equals)->text(), QStringLiteral("="));
}

// Each digit key enters its own digit and each operator key its own operator: the elements of
// a control array reach the operation with their own index, not their neighbour's.
void TestMainWindow::everyArrayElementClicksWithItsIndex() {
    for (int i = 0; i < 10; ++i) {
        // Without Clear the next digit would be appended to the one before.
        click("CommandClear");
        click(qPrintable(QStringLiteral("cmdNumericKey_%1").arg(i)));
        // Element i enters the digit after i, and the last one wraps round: 0 gives 1, 8 gives 9,
        // 9 gives 0.
        QCOMPARE(entry(), QString::number((i + 1) % 10));
    }
    const char* const shown[] = {"=", "-", "+", "*", "/"};
    // Starts at 1 and so leaves out "=", which ends a calculation and is clicked in
    // clickedCalculation().
    for (int i = 1; i < 5; ++i) {
        click("CommandClear");
        // Gives each operator an amount to work on: 1 galleon, entered anew after Clear.
        click("cmdNumericKey_0");
        click("CommandGalleons");
        click(qPrintable(QStringLiteral("cmdKeyOP_%1").arg(i)));
        QCOMPARE(panel(Panel::Operator)->text(), QString::fromLatin1(shown[i]));
    }
    click("CommandClear");
    click("cmdNumericKey_4");
    click("cmdNumericKeySign_0");  // the one element of its array
    QCOMPARE(entry(), QStringLiteral("-5"));
}

void TestMainWindow::clickedCalculation() {
    for (const char* name : {"cmdNumericKey_4", "CommandGalleons", "cmdKeyOP_2", "cmdNumericKey_2",
                             "CommandSickles", "cmdKeyOP_0"})
        click(name);
    // Two entries in different coins add up without a carry: 5 galleons and 3 sickles.
    QCOMPARE(entry(), QStringLiteral("5 Galleons, 3 Sickles, 0 Knuts"));
    QCOMPARE(box("TextGalleons"), "5");
    QCOMPARE(box("TextSickles"), "3");
    QCOMPARE(box("TextKnuts"), "0");
    QCOMPARE(panel(Panel::Operator)->text(), QStringLiteral("="));
    // 5 * 493 + 3 * 29 = 2552 knuts, and 2552 / 493 * 7.33 = 37.943.
    QCOMPARE(panel(Panel::Dollar)->text(), QStringLiteral("$37.94"));
    const QStringList lines = window_->tape()->toPlainText().split(u'\n');
    // The text ends with a line break, so split() gives an empty seventh element after the six
    // lines.
    QCOMPARE(lines.size(), 7);  // six lines, each ended
    QCOMPARE(lines[0], QStringLiteral("Galleon\tSickle\tKnut"));
    QCOMPARE(lines[1], QString(20, u'-'));
    QCOMPARE(lines[2], QStringLiteral("  5\t0\t0"));
    QCOMPARE(lines[3], QStringLiteral("+ 0\t3\t0"));
    // Only the end of the result line is compared: what stands before the amount is left open
    // here.
    QVERIFY(lines[4].endsWith(QStringLiteral("5\t3\t0")));
    QCOMPARE(lines[5], QString(20, u'-'));
    QCOMPARE(lines[6], QString());
    // The widget shows exactly the calculator's tape, without the carriage returns.
    QCOMPARE(window_->tape()->toPlainText(),
             QString::fromStdString(std::string(window_->calculator().tape())).remove(u'\r'));
}

void TestMainWindow::backspaceReachesTheWindowWhileTheEntryLineHasFocus() {
    QLineEdit* line = window_->entryLine();
    QCOMPARE(QApplication::focusWidget(), line);
    // The keys go to the focused line edit, as from a real keyboard. It is read-only, so the
    // digits can only appear by way of the window's keyboard map.
    QTest::keyClick(line, Qt::Key_1);
    QTest::keyClick(line, Qt::Key_2);
    QCOMPARE(entry(), QStringLiteral("12"));
    // Removes the last digit only. A read-only line edit would do nothing with Backspace, so the
    // change proves that the window received it.
    QTest::keyClick(line, Qt::Key_Backspace);
    QCOMPARE(entry(), QStringLiteral("1"));
    // Keypad digits and G through the map as well, with the entry line focused.
    QTest::keyClick(line, Qt::Key_4, Qt::KeypadModifier);
    QTest::keyClick(line, Qt::Key_G);
    // The keypad's 4 joined the 1 that was left, and G turned the number 14 into galleons.
    QCOMPARE(entry(), QStringLiteral("14 Galleons, 0 Sickles, 0 Knuts"));
    QCOMPARE(box("TextGalleons"), "14");
    // Enter is not mapped: it goes to the focused control, which a focused button clicks.
    QWidget* five = child<QPushButton>("cmdNumericKey_4");
    five->setFocus();
    QTest::keyClick(five, Qt::Key_Return);
    // The focused button was clicked, and its digit began a new number instead of joining the
    // finished amount.
    QCOMPARE(entry(), QStringLiteral("5"));
    // Shift+Backspace is Clear, also from a focused button.
    QWidget* button = child<QPushButton>("cmdKeyOP_3");
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Backspace, Qt::ShiftModifier);
    QCOMPARE(entry(), kZero);
    // The coin box is checked too, as Clear resets more than the entry line that Backspace alone
    // works on.
    QCOMPARE(box("TextGalleons"), "0");
}

void TestMainWindow::entryLineDiscardsCharactersButCopiesWithCtrl() {
    QLineEdit* line = window_->entryLine();
    QTest::keyClick(line, Qt::Key_7);
    QTest::keyClick(line, Qt::Key_K);  // 7 knuts
    const QString shown = entry();
    QCOMPARE(shown, QStringLiteral("0 Galleons, 0 Sickles, 7 Knuts"));
    // Unmapped characters do not reach the text, with or without Shift.
    QTest::keyClicks(line, QStringLiteral("xyz.,"));
    // Shift with a letter counts as a character as well and has to be discarded like the plain
    // ones.
    QTest::keyClick(line, Qt::Key_Q, Qt::ShiftModifier);
    QCOMPARE(entry(), shown);
    QVERIFY(!window_->calculator().ctrlHeld());
    // Ctrl alone lets Ctrl+A and Ctrl+C through to the line edit.
    QApplication::clipboard()->clear();
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(line, Qt::Key_C, Qt::ControlModifier);
    // The flag stays set after Ctrl+C has been released; the next key pressed without Ctrl resets
    // it, as the Left key shows below.
    QVERIFY(window_->calculator().ctrlHeld());
    QCOMPARE(QApplication::clipboard()->text(), shown);
    QCOMPARE(entry(), shown);
    QTest::keyClick(line, Qt::Key_Left);
    QVERIFY(!window_->calculator().ctrlHeld());
}

void TestMainWindow::accessKeysStayTheCoinButtons() {
    QLineEdit* line = window_->entryLine();
    QTest::keyClick(line, Qt::Key_3);
    QTest::keyClick(line, Qt::Key_S, Qt::AltModifier);  // the mnemonic of "&Sickles"
    // Waits for the result: an access key presses the button down for a moment, and the click
    // comes only when it springs back.
    QTRY_COMPARE(box("TextSickles"), "3");
    QTest::keyClick(line, Qt::Key_2);
    QTest::keyClick(line, Qt::Key_N, Qt::AltModifier);  // "K&nuts"
    QTRY_COMPARE(box("TextKnuts"), "2");
    QTest::keyClick(line, Qt::Key_4);
    QTest::keyClick(line, Qt::Key_G, Qt::AltModifier);  // "&Galleons"
    QTRY_COMPARE(box("TextGalleons"), "4");
    // Alt+M is mapped (M+), not an access key.
    QTest::keyClick(line, Qt::Key_M, Qt::AltModifier);
    // Checked at once, with no waiting: the keyboard map acts within the key press, unlike the
    // access keys above.
    QCOMPARE(panel(Panel::Memory)->text(), QStringLiteral("M"));
}

// Every text box that can have the focus is read-only, so none asks for an input method; the
// keys go straight to the keyboard map (no compose table is loaded at the first key).
void TestMainWindow::textBoxesTakeNoInputMethod() {
    QList<QWidget*> boxes;
    // Child line edits are searched for by class, so a new visible one is included without
    // changing this loop, and then shows up in the count below.
    for (QLineEdit* box : window_->findChildren<QLineEdit*>())
        if (!box->isHidden()) boxes << box;  // not the hidden sign
    boxes << window_->tape();
    // The entry line, the three coin boxes and the tape.
    QCOMPARE(boxes.size(), 5);
    for (QWidget* box : boxes) {
        QInputMethodQueryEvent query(Qt::ImEnabled | Qt::ImHints);
        // Asks as the input method system would. sendEvent() returns when the widget has answered,
        // so the value can be read straight from the event object.
        QApplication::sendEvent(box, &query);
        QVERIFY2(!query.value(Qt::ImEnabled).toBool(), qPrintable(box->objectName()));
    }
    // Selecting and copying still work on the tape and the entry line.
    QInputMethodQueryEvent selection(Qt::ImCurrentSelection);
    // Reads the selection through the same kind of query, so switching off input methods must not
    // silence the other answers.
    window_->entryLine()->selectAll();
    QApplication::sendEvent(window_->entryLine(), &selection);
    QCOMPARE(selection.value(Qt::ImCurrentSelection).toString(), kZero);
}

void TestMainWindow::mousePressOnEntryLineSelectsAll() {
    QLineEdit* line = window_->entryLine();
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::MiddleButton}) {
        // Drops the selection left by the pass before, so each button has to select the text by
        // itself.
        line->deselect();
        QTest::mousePress(line, button, {}, QPoint(10, 10));
        // Checked between press and release, since selecting belongs to the press.
        QCOMPARE(line->selectedText(), kZero);
        // Ends the press, so that the next pass begins with no button held down.
        QTest::mouseRelease(line, button, {}, QPoint(10, 10));
    }
}

void TestMainWindow::tapeAppendsAndMirrorsItsSelection() {
    QPlainTextEdit* tape = window_->tape();
    for (const char* name : {"cmdNumericKey_4", "CommandGalleons", "cmdKeyOP_2"}) click(name);
    // After an operator the caret stands at the end, nothing selected.
    QCOMPARE(tape->textCursor().position(), tape->document()->characterCount() - 1);
    QVERIFY(!tape->textCursor().hasSelection());

    // The next press rewrites only the end of the tape.
    QSignalSpy changes(tape->document(), &QTextDocument::contentsChange);
    // The length of the tape's text before the second operator.
    const int before = tape->document()->characterCount() - 1;
    for (const char* name : {"cmdNumericKey_2", "CommandSickles", "cmdKeyOP_2"}) click(name);
    QVERIFY(!changes.isEmpty());
    for (const QList<QVariant>& change : changes) {
        const int position = change[0].toInt();
        // Changes may reach back over the last ten characters and no further: with a tape of 60
        // characters, none may start before position 50.
        QVERIFY2(position >= before - 10, qPrintable(QString::number(position)));
    }

    // A division by zero leaves the whole tape selected, as every change of the tape does.
    click("cmdKeyOP_4");
    click("cmdKeyOP_0");
    QCOMPARE(panel(Panel::Message)->text(), QStringLiteral("Division by zero"));
    QVERIFY(tape->toPlainText().endsWith(QStringLiteral("**Division by zero**\n")));
    // The selection must be as long as the whole text and, by the next check, start at its
    // beginning.
    QCOMPARE(tape->textCursor().selectedText().size(), tape->document()->characterCount() - 1);
    QCOMPARE(tape->textCursor().selectionStart(), 0);

    // Clear empties it.
    click("CommandClear");
    QCOMPARE(tape->toPlainText(), QString());
    // With no text there must be no leftover selection from the state before.
    QVERIFY(!tape->textCursor().hasSelection());
}

void TestMainWindow::coinButtonsAndEqualsMirrorTheCalculator() {
    auto* galleons = child<QPushButton>("CommandGalleons");
    auto* equals = child<QPushButton>("cmdKeyOP_0");
    // 1 knut and "*". The number that follows is a plain multiplier, not an amount of coins, so
    // the three coin buttons are switched off until the product is made.
    for (const char* name : {"cmdNumericKey_0", "CommandKnuts", "cmdKeyOP_3"}) click(name);
    for (const char* name : {"CommandGalleons", "CommandSickles", "CommandKnuts"})
        QVERIFY(!child<QPushButton>(name)->isEnabled());
    // Element 2 enters the digit 3.
    click("cmdNumericKey_2");
    QCOMPARE(box("TextKnuts"), "3");  // the multiplier goes straight into the knuts box
    click("cmdKeyOP_0");
    QVERIFY(galleons->isEnabled());
    // The same "3" as before, but now it is the product 1 * 3.
    QCOMPARE(box("TextKnuts"), "3");

    // "=" is disabled from a parenthesis opening to its closing; its key still works.
    QLineEdit* line = window_->entryLine();
    // P opens a parenthesis and, further down, Ctrl+P closes it. Both are sent as keys to the
    // entry line.
    QTest::keyClick(line, Qt::Key_P);
    QVERIFY(!equals->isEnabled());
    QCOMPARE(panel(Panel::Memory)->text(), QStringLiteral("P"));
    QTest::keyClick(line, Qt::Key_P, Qt::ControlModifier);
    QVERIFY(equals->isEnabled());
    // The "P" goes with the closing, and as nothing was stored the panel is empty again.
    QCOMPARE(panel(Panel::Memory)->text(), QString());
}

void TestMainWindow::panelDoubleClicksRouteByIndex() {
    // Stores 5 galleons in the memory, 5 * 493 = 2465 knuts.
    for (const char* name : {"cmdNumericKey_4", "CommandGalleons", "cmdMemoryStore"}) click(name);
    for (const char* name :
         {"cmdNumericKey_6", "CommandKnuts", "cmdKeyOP_4", "cmdNumericKey_3", "cmdKeyOP_0"})
        click(name);
    QCOMPARE(panel(Panel::Memory)->text(), QStringLiteral("M"));
    QCOMPARE(panel(Panel::Operator)->text(), QStringLiteral("="));
    QCOMPARE(panel(Panel::Message)->text(), QString());
    // Kept for the end of the test: clearing the memory must not change the dollar value.
    const QString dollars = panel(Panel::Dollar)->text();
    // Operator and message panels: nothing.
    for (Panel which : {Panel::Operator, Panel::Message})
        QTest::mouseDClick(panel(which), Qt::LeftButton);
    QCOMPARE(window_->calculator().memoryValue(), 2465);
    QCOMPARE(panel(Panel::Memory)->text(), QStringLiteral("M"));
    QCOMPARE(panel(Panel::Operator)->text(), QStringLiteral("="));
    // A single click or a right double-click on the memory panel: nothing.
    QTest::mouseClick(panel(Panel::Memory), Qt::LeftButton);
    // Only the left button counts; the panel has to look at the button and not just at the kind of
    // event.
    QTest::mouseDClick(panel(Panel::Memory), Qt::RightButton);
    QCOMPARE(window_->calculator().memoryValue(), 2465);
    // A double-click on the memory panel clears the memory.
    QTest::mouseDClick(panel(Panel::Memory), Qt::LeftButton);
    // The value itself is gone, not only the "M" on the panel.
    QCOMPARE(window_->calculator().memoryValue(), 0);
    QCOMPARE(panel(Panel::Memory)->text(), QString());
    QCOMPARE(panel(Panel::Dollar)->text(), dollars);
}

void TestMainWindow::dollarPanelDoubleClickRunsTheRateDialogThenRevalues() {
    for (const char* name : {"cmdNumericKey_4", "CommandGalleons"}) click(name);
    QCOMPARE(panel(Panel::Dollar)->text(), QStringLiteral("$36.65"));
    // From 7.33 to 8 with the panel left as it is, so that the later change to $40.00 can only
    // come from the double-click.
    window_->calculator().setExchangeRate(8);  // not revalued yet
    QCOMPARE(panel(Panel::Dollar)->text(), QStringLiteral("$36.65"));
    bool sawDialog = false;
    // Set up before the double-click, because a modal dialog runs its own event loop and holds the
    // test inside that call. The timer fires in that loop, notes which dialog is open and closes
    // it, or the test would hang.
    QTimer::singleShot(0, this, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        sawDialog = dialog && dialog->objectName() == QStringLiteral("TolmarkExchangeRate");
        if (dialog) dialog->close();
    });
    QTest::mouseDClick(panel(Panel::Dollar), Qt::LeftButton);
    QTRY_VERIFY(sawDialog);
    // 5 galleons * 8. The dialog was closed without any entry, so the new value is worked out
    // after it closes, whether or not a rate was given.
    QCOMPARE(panel(Panel::Dollar)->text(), QStringLiteral("$40.00"));
}

void TestMainWindow::closingTheMainWindowClosesTheOthers() {
    window_->findChild<QAction*>(QStringLiteral("mnuHelpHistory"))->trigger();
    window_->findChild<QAction*>(QStringLiteral("mnuHelpAbout"))->trigger();
    // Triggered a second time on purpose: the open About window has to be used again, as the count
    // below checks.
    window_->findChild<QAction*>(QStringLiteral("mnuHelpAbout"))->trigger();
    // Belongs to the main window, which close() hides but does not delete while window_ owns it,
    // so the reference can still be used after closing.
    tolmark::SecondaryWindows& windows = window_->secondaryWindows();
    QVERIFY(windows.revisionHistory());
    QVERIFY(windows.about());
    const QWidgetList windowsShown = QApplication::topLevelWidgets();
    QCOMPARE(std::count_if(windowsShown.begin(), windowsShown.end(),
                           [](QWidget* w) {
                               // Hidden top-level widgets such as menus are in the list as well,
                               // so both visibility and name are asked.
                               return w->isVisible() &&
                                      w->objectName() == QStringLiteral("frmAbout");
                           }),
             1);
    // The main window stays usable beside them.
    click("cmdNumericKey_9");
    // Element 9 enters 0. A typed "0" differs from the start text, so this shows that the click
    // arrived and no modal window blocked it.
    QCOMPARE(entry(), QStringLiteral("0"));
    QVERIFY(window_->close());
    // The pointers must be null once the main window is closed, not merely lead to hidden windows.
    QVERIFY(!windows.revisionHistory());
    QVERIFY(!windows.about());
}

#ifdef Q_OS_WIN
// Windows always keeps a window on top when asked: the item is enabled and makes the window
// topmost and back, on the same window.
void TestMainWindow::keepOnTopOnlyWhereItWorks() {
    QVERIFY(tolmark::platform::keepOnTopAvailable());
    QAction* onTop = window_->findChild<QAction*>(QStringLiteral("mnuOptionsOnTop"));
    QVERIFY(onTop->isEnabled());
    QVERIFY(!onTop->toolTip().contains(QStringLiteral("does not let")));
    QVERIFY(!onTop->isChecked());
    // Taken before the first change: setting the flag through Qt's window flags can recreate the
    // native window, and the comparison at the end would then fail.
    const WId id = window_->winId();
    const HWND handle = reinterpret_cast<HWND>(id);
    // Asks Windows itself for the window's extended style, so the check does not rest on what Qt
    // or the menu item believes.
    auto topmost = [handle] {
        return (GetWindowLongPtrW(handle, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    };
    QVERIFY(!topmost());
    onTop->trigger();
    QVERIFY(onTop->isChecked());
    QVERIFY(topmost());
    onTop->trigger();
    QVERIFY(!onTop->isChecked());
    QVERIFY(!topmost());
    QCOMPARE(window_->winId(), id);  // never recreated
}
#else
// Offscreen there is no window manager to keep the window on top: the item is disabled, says
// why in a tool tip the menu shows, and choosing it changes nothing. (Toggling it where it works
// is tried on a real X11 desktop by the end-to-end tests.)
void TestMainWindow::keepOnTopOnlyWhereItWorks() {
    QVERIFY(!tolmark::platform::keepOnTopAvailable());
    QAction* onTop = window_->findChild<QAction*>(QStringLiteral("mnuOptionsOnTop"));
    auto* options = window_->findChild<QMenu*>(QStringLiteral("mnuOptions"));
    // Qt menus do not show the tool tips of their items unless told to, and without them the
    // reason could not be seen.
    QVERIFY(options->toolTipsVisible());
    const WId id = window_->winId();
    // The first pass checks the state at the start, the second the state after the menu has been
    // opened once.
    for (int pass = 0; pass < 2; ++pass) {
        QVERIFY(!onTop->isEnabled());
        QCOMPARE(onTop->toolTip(),
                 QStringLiteral("This desktop does not let programs keep a window on top"));
        // Triggering a disabled action does nothing, so the check mark must stay off.
        onTop->trigger();
        QVERIFY(!onTop->isChecked());
        // Opening the menu looks again and finds the same.
        options->popup(QPoint(0, 0));
        // popup() returns at once, unlike exec(), so the menu can be hidden again straight away.
        options->hide();
    }
    QCOMPARE(window_->winId(), id);  // never recreated
    QVERIFY(!(window_->windowFlags() & Qt::WindowStaysOnTopHint));
}
#endif

void TestMainWindow::tapeFollowsButtonFace() {
    QPlainTextEdit* tape = window_->tape();
    // The tape is coloured like a button, not like an ordinary text box with its own base colour.
    QCOMPARE(tape->palette().color(QPalette::Base), window_->palette().color(QPalette::Button));
    QPalette dark = QApplication::palette();
    // Changes only the two button colours. The tape's base and text colours can then turn dark
    // only by being taken from them.
    dark.setColor(QPalette::Button, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    // The palette belongs to the application and not to the window, so it has to be put back for
    // whatever runs after this.
    const QPalette saved = QApplication::palette();
    QApplication::setPalette(dark);
    // Waits, because the new palette may reach the tape only once events have been processed.
    QTRY_COMPARE(tape->palette().color(QPalette::Base), QColor(0x30, 0x30, 0x30));
    QCOMPARE(tape->palette().color(QPalette::Text), QColor(0xee, 0xee, 0xee));
    QApplication::setPalette(saved);
}

// Provides main() with the QApplication the widgets need; the include after it brings in the moc
// output for the class defined above.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
