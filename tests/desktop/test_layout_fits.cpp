// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// Every control of the layout holds the widest text it can be given, whole, with the packaged
// fonts: captions, the widest coin strings and amounts, the widest dollar value at the start
// rate, the messages and the tape's widest lines. ctest runs it once per scale factor
// (QT_SCALE_FACTOR 1, 1.25, 1.5 and 2).
#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextDocument>
#include <cmath>
#include <memory>

#include "about_dialog.h"
#include "application.h"
#include "exchange_rate_dialog.h"
#include "layout_table.h"
#include "main_window.h"
#include "status_bar.h"
#include "text_fit.h"

using namespace tolmark;

namespace {

// How a row's text gets into its control.
enum class Source {
    // The text is read back from the widget itself, so the row's text stays null. A caption row
    // for a control that other rows write to has to stand before them: "TextResults" is read as
    // built only while nothing has been written to the entry line.
    Caption,    // the control's own caption, as built
    EntryLine,  // written to the entry line by the calculator
    CoinBox,    // written to that coin box by the calculator
    Panel,      // the status bar's panel (by its index) shows it
    // Nothing is written to the tape for these rows; the line is measured on its own with the
    // tape's font and tab distance.
    TapeLine,   // a line of the tape, with its tab stops
};

// One case of the test: a text and the control that has to hold it. The window and control names
// are looked up at run time, so a misspelt control name shows up as a failed lookup in the test,
// not as a compile error.
struct Row {
    const char* window;  // "main", "about" or "rate"
    const char* control;
    Source source;
    const char* text;  // UTF-8; null: the control's caption as built
    // Read for Source::Panel rows and ignored for the others, which is why those can leave it out.
    tolmark::Panel panel = tolmark::Panel::Dollar;
};

// A galleon is 17 sickles of 29 knuts, so 493 knuts. -4355949 * 493 - 16 * 29 - 28 = -2147483349
// still lies in the 32-bit range. One galleon further, only 298 knuts are left, at most -10
// sickles and -8 knuts, which is a shorter text.
constexpr const char* kWidestNegative = "-4355949 Galleons, -16 Sickles, -28 Knuts";
constexpr const char* kWidestPositive = "4355950 Galleons, 16 Sickles, 28 Knuts";
// The widest amounts of each coin whose knuts the 32-bit range holds.
constexpr const char* kWidestGalleons = "-4355950";
// 74051160 * 29 = 2147483640; one sickle more would be 2147483669, past the 32-bit limit of
// 2147483648.
constexpr const char* kWidestSickles = "-74051160";
// The smallest 32-bit integer itself, as a knut is the smallest coin.
constexpr const char* kWidestKnuts = "-2147483648";

// clang-format off
constexpr Row kRows[] = {
    {"main", "TextSign", Source::Caption, nullptr},
    {"main", "Label1", Source::Caption, nullptr},
    {"main", "CommandGalleons", Source::Caption, nullptr},
    {"main", "CommandSickles", Source::Caption, nullptr},
    {"main", "CommandKnuts", Source::Caption, nullptr},
    {"main", "cmdNumericKey_0", Source::Caption, nullptr},
    {"main", "cmdNumericKey_1", Source::Caption, nullptr},
    {"main", "cmdNumericKey_2", Source::Caption, nullptr},
    {"main", "cmdNumericKey_3", Source::Caption, nullptr},
    {"main", "cmdNumericKey_4", Source::Caption, nullptr},
    {"main", "cmdNumericKey_5", Source::Caption, nullptr},
    {"main", "cmdNumericKey_6", Source::Caption, nullptr},
    {"main", "cmdNumericKey_7", Source::Caption, nullptr},
    {"main", "cmdNumericKey_8", Source::Caption, nullptr},
    {"main", "cmdNumericKey_9", Source::Caption, nullptr},
    {"main", "cmdNumericKeySign_0", Source::Caption, nullptr},
    {"main", "cmdKeyOP_0", Source::Caption, nullptr},
    {"main", "cmdKeyOP_1", Source::Caption, nullptr},
    {"main", "cmdKeyOP_2", Source::Caption, nullptr},
    {"main", "cmdKeyOP_3", Source::Caption, nullptr},
    {"main", "cmdKeyOP_4", Source::Caption, nullptr},
    {"main", "CommandClear", Source::Caption, nullptr},
    {"main", "CommandClearE", Source::Caption, nullptr},
    {"main", "cmdMemoryRecal", Source::Caption, nullptr},
    {"main", "cmdMemoryStore", Source::Caption, nullptr},
    {"main", "cmdMemoryAdd", Source::Caption, nullptr},
    {"main", "TextResults", Source::Caption, nullptr},
    {"main", "TextResults", Source::EntryLine, kWidestNegative},
    {"main", "TextResults", Source::EntryLine, kWidestPositive},
    {"main", "TextGalleons", Source::CoinBox, kWidestGalleons},
    {"main", "TextSickles", Source::CoinBox, kWidestSickles},
    {"main", "TextKnuts", Source::CoinBox, kWidestKnuts},
    {"main", "TextOperands", Source::TapeLine, "Galleon\tSickle\tKnut"},
    {"main", "TextOperands", Source::TapeLine, "= -4355949\t-16\t-28"},
    {"main", "TextOperands", Source::TapeLine, "###Start Parenthesis"},
    {"main", "TextOperands", Source::TapeLine, "#####End Parenthesis"},
    {"main", "TextOperands", Source::TapeLine, "**Division by zero**"},
    {"main", "StatusBar1", Source::Panel, "-$31,929,113.47", tolmark::Panel::Dollar},
    {"main", "StatusBar1", Source::Panel, "Overflow", tolmark::Panel::Dollar},
    {"main", "StatusBar1", Source::Panel, "=", tolmark::Panel::Operator},
    {"main", "StatusBar1", Source::Panel, "-", tolmark::Panel::Operator},
    {"main", "StatusBar1", Source::Panel, "+", tolmark::Panel::Operator},
    {"main", "StatusBar1", Source::Panel, "*", tolmark::Panel::Operator},
    {"main", "StatusBar1", Source::Panel, "/", tolmark::Panel::Operator},
    {"main", "StatusBar1", Source::Panel, "MP", tolmark::Panel::Memory},
    {"main", "StatusBar1", Source::Panel, "Division by zero", tolmark::Panel::Message},
    {"main", "StatusBar1", Source::Panel, "-1073741823 knuts left over", tolmark::Panel::Message},
    {"main", "StatusBar1", Source::Panel, "Overflow", tolmark::Panel::Message},
    {"about", "cmdOK", Source::Caption, nullptr},
    {"about", "cmdSysInfo", Source::Caption, nullptr},
    {"about", "lblTitle", Source::Caption, nullptr},
    {"about", "lblVersion", Source::Caption, nullptr},
    {"about", "lblDescription", Source::Caption, nullptr},
    {"about", "lblDisclaimer", Source::Caption, nullptr},
    {"rate", "Command1", Source::Caption, nullptr},
    {"rate", "Label1", Source::Caption, nullptr},
};
// clang-format on

bool inCi() {
    // Unset and empty count the same, as not in CI. Any other value counts as CI, even "false" or
    // "0".
    return !qEnvironmentVariableIsEmpty("CI");
}

// Whether the line edit shows the text unscrolled: the cursor's places at the text's two ends,
// each as painted, lie as far apart as the text is wide.
bool lineEditShowsWhole(QLineEdit* box) {
    const int end = static_cast<int>(box->text().size());
    // Places the cursor and returns its x in the box's own coordinates. A line edit updates its
    // horizontal scroll while painting, so the immediate repaint() is needed; without it the
    // rectangle would still belong to the old scroll position.
    auto cursorX = [box](int position) {
        box->setCursorPosition(position);
        box->repaint();
        return box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    };
    // Text that is too wide scrolls between these two calls: 300 px of text in a 200 px box puts
    // both cursors inside the box but only about 200 px apart, so the distance gives it away.
    const int start = cursorX(0);
    const int last = cursorX(end);
    const qreal width = QFontMetricsF(box->font()).horizontalAdvance(box->text());
    const QRect inside = box->rect();
    // Cursor places are whole pixels while the advance is fractional, so up to a pixel is
    // forgiven: a width of 180.6 asks for a distance of at least 179. The y of both points is the
    // box's own middle, so contains() tests only x.
    return last - start >= std::floor(width) - 1 && inside.contains(start, inside.center().y()) &&
           inside.contains(last, inside.center().y());
}

}  // namespace

// The three windows are built once and shared by all rows, and what a row writes stays for the
// next one. Each row therefore has to write its own text before it measures.
class TestLayoutFits : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void everyTextFitsItsControl_data();
    void everyTextFitsItsControl();

  private:
    // Comparing with a string_view compares characters, not pointers. Any other name gives the
    // main window, so a mistyped "rate" with the control "Label1" would find the main window's
    // label of that name.
    QWidget* window(const char* name) {
        if (name == std::string_view("about")) return about_.get();
        if (name == std::string_view("rate")) return rate_.get();
        return main_.get();
    }

    // Members are destroyed in reverse order, so the rate dialog goes before the main window it
    // was built on. Keep main_ declared first.
    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<AboutDialog> about_;
    std::unique_ptr<ExchangeRateDialog> rate_;
};

// Runs once before the rows. A failure or a skip in here keeps the rows from running at all, so no
// text is ever measured with a substitute font.
void TestLayoutFits::initTestCase() {
    setUpApplication();  // the program's own style
    for (const char* family : {"Liberation Sans", "Liberation Mono"}) {
        if (QFontDatabase::hasFamily(QString::fromLatin1(family))) continue;
        const QByteArray message = QByteArray("the font family \"") + family +
                                   "\" is missing: install the Debian package fonts-liberation2";
        // A CI run without the fonts must fail, or the check would vanish unnoticed; on a
        // developer's machine the same lack only skips the test.
        if (inCi()) QFAIL(message.constData());
        QSKIP(message.constData());
    }
    main_ = std::make_unique<MainWindow>();
    main_->show();
    // The sizes and the pixel ratio read below are those of a window that is really on the screen,
    // so wait until it is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(main_.get()));
    about_ = std::make_unique<AboutDialog>();
    about_->show();
    rate_ = std::make_unique<ExchangeRateDialog>(main_->calculator(), main_.get());
    rate_->show();
    QVERIFY(QTest::qWaitForWindowExposed(rate_.get()));

    // The fonts are the packaged ones, and the scale factor took effect.
    QCOMPARE(QFontInfo(main_->entryLine()->font()).family(), QStringLiteral("Liberation Sans"));
    // QFontInfo names the family the font system really chose. QFont::family() would only repeat
    // the family asked for, even when another one stood in for it.
    QCOMPARE(QFontInfo(main_->tape()->font()).family(), QStringLiteral("Liberation Mono"));
    QCOMPARE(QFontInfo(about_->font()).family(), QStringLiteral("Liberation Sans"));
    const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
    // With the variable unset there is nothing to compare. Otherwise "1.25" has to come back as a
    // device pixel ratio of 1.25, or the run would repeat the unscaled one under another name.
    if (!factor.isEmpty()) QCOMPARE(main_->devicePixelRatio(), factor.toDouble());
    qInfo("scale factor %s", factor.isEmpty() ? "1 (unset)" : factor.constData());

    // Every control of the layout table has a row.
    QSet<QString> covered;
    // Being a set, it counts a control with several rows once. A control added to the layout table
    // without a row here fails the loop below, which prints its name.
    for (const Row& row : kRows)
        if (row.window == std::string_view("main")) covered << QString::fromLatin1(row.control);
    for (const ControlRow& item : controlTable())
        QVERIFY2(covered.contains(QString::fromLatin1(item.name)), item.name);
}

void TestLayoutFits::everyTextFitsItsControl_data() {
    QTest::addColumn<int>("row");
    // The column holds just the index into kRows, and the test fetches the row from there. The
    // readable part is the tag, with tabs made spaces, as in "main/TextOperands: Galleon Sickle
    // Knut".
    for (int i = 0; i < static_cast<int>(std::size(kRows)); ++i) {
        const Row& row = kRows[i];
        const QByteArray tag = QByteArray(row.window) + '/' + row.control + ": " +
                               (row.text ? QByteArray(row.text).replace('\t', ' ') : "caption");
        QTest::newRow(tag.constData()) << i;
    }
}

// Puts the row's text in place, then applies the rule for that kind of widget: cursor distance for
// line edits, free width for buttons, panels and one-line labels, height for wrapped labels,
// expanded tabs for the tape.
void TestLayoutFits::everyTextFitsItsControl() {
    QFETCH(int, row);
    const Row& item = kRows[row];
    QWidget* control = window(item.window)->findChild<QWidget*>(QString::fromLatin1(item.control));
    QVERIFY(control);
    QString text = item.text ? QString::fromUtf8(item.text) : QString();
    Calculator& calc = main_->calculator();

    switch (item.source) {
        case Source::Caption:
            break;
        case Source::EntryLine:
            // Written through the calculator and not with setText(), so the text takes the same
            // way to the widget as in the program.
            calc.writeEntryLine(item.text);
            break;
        case Source::CoinBox: {
            const CoinBox box = item.control == std::string_view("TextGalleons") ? CoinBox::Galleons
                                : item.control == std::string_view("TextSickles") ? CoinBox::Sickles
                                                                                  : CoinBox::Knuts;
            // Start from a cleared calculator, so that nothing an earlier row wrote has a part in
            // this one.
            calc.clear();
            calc.writeText(box, item.text);
            break;
        }
        case Source::Panel:
            // Set on the panel directly, since texts such as the message rows would otherwise need
            // a whole calculation to bring them about.
            main_->statusPanels()->panel(item.panel)->setPanelText(text);
            break;
        case Source::TapeLine:
            break;
    }
    if (item.source == Source::Caption) {
        if (auto* button = qobject_cast<QAbstractButton*>(control)) text = button->text();
        if (auto* label = qobject_cast<QLabel*>(control)) text = label->text();
        if (auto* line = qobject_cast<QLineEdit*>(control)) text = line->text();
    }
    // An empty text would fit anywhere. This also stops a caption row whose control is none of the
    // three kinds read above.
    QVERIFY(!text.isEmpty());

    const QFont font = item.source == Source::Panel
                           ? main_->statusPanels()->panel(item.panel)->font()
                           : control->font();
    // A panel may shrink its font to the fitting limit, or to the bar's own size if that is
    // smaller still.
    const qreal smallest = std::min(kSmallestFittedPointSize, control->font().pointSizeF());
    QVERIFY2(font.pointSizeF() >= smallest, qPrintable(QString::number(font.pointSizeF())));
    const QFontMetricsF metrics(font);
    // Rounded up, because 40.2 px of text need 41 whole pixels. The access key marker takes no
    // room on the button, so it is removed before measuring.
    const qreal width = std::ceil(metrics.horizontalAdvance(stripAccessKey(text)));

    if (auto* line = qobject_cast<QLineEdit*>(control)) {
        // Makes sure the box holds the text being judged, not one that was changed or refused on
        // the way.
        QCOMPARE(line->text(), text);
        QVERIFY2(lineEditShowsWhole(line),
                 qPrintable(QStringLiteral("%1 px at %2 pt in a box %3 px wide")
                                .arg(width)
                                .arg(font.pointSizeF())
                                .arg(line->width())));
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
        // Clear of the bevel by half the style's button margin on either side.
        QStyleOptionButton option;
        // The style works from the option, not from the widget, so the button's rectangle and
        // state have to be copied into it first.
        option.initFrom(button);
        const int room = button->style()
                             ->subElementRect(QStyle::SE_PushButtonContents, &option, button)
                             .width() -
                         button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
        QVERIFY2(width <= room, qPrintable(QStringLiteral("%1 px in %2").arg(width).arg(room)));
    } else if (item.source == Source::Panel) {
        StatusPanel* panel = main_->statusPanels()->panel(item.panel);
        // A panel shortens what it cannot fit, so the shown text must equal the whole one;
        // measuring alone would not tell them apart.
        QCOMPARE(panel->shownText(), text);
        const int room = panel->contentsRect().width() - 2 * panel->indent();
        QVERIFY2(width <= room, qPrintable(QStringLiteral("%1 px in %2").arg(width).arg(room)));
        // The panel gives the whole text as a tool tip when it had to shorten it, so an empty tip
        // confirms that it did not.
        QCOMPARE(panel->toolTip(), QString());
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        const QRect room = label->contentsRect();
        if (label->wordWrap()) {
            // A wrapped label can always break its lines to the given width, so it is the height
            // that runs out. The 1e4 leaves the layout free to grow past the label.
            const QRectF needed =
                metrics.boundingRect(QRectF(0, 0, room.width(), 1e4), Qt::TextWordWrap, text);
            QVERIFY2(
                needed.height() <= room.height(),
                qPrintable(
                    QStringLiteral("%1 px high in %2").arg(needed.height()).arg(room.height())));
        } else {
            QVERIFY2(width <= room.width(),
                     qPrintable(QStringLiteral("%1 px in %2").arg(width).arg(room.width())));
        }
    } else if (auto* tape = qobject_cast<QPlainTextEdit*>(control)) {
        // One line of the tape, its columns at the tape's tab stops, without wrapping.
        const int room = tape->viewport()->width() -
                         2 * static_cast<int>(std::ceil(tape->document()->documentMargin()));
        // The 10000 px keep the line from wrapping. With stops eight characters apart, "=
        // -4355949" is ten characters long and passes the first stop, so "-16" starts at 16 and
        // "-28" at 24, ending at 27; "Galleon", "Sickle" and "Knut" end at 20.
        const QRect needed = QFontMetrics(font).boundingRect(
            QRect(0, 0, 10000, 100), Qt::TextExpandTabs, text, qRound(tape->tabStopDistance()));
        QVERIFY2(needed.width() <= room,
                 qPrintable(QStringLiteral("%1 px in %2").arg(needed.width()).arg(room)));
    } else {
        // A new kind of control must get its own rule; without this branch its rows would pass
        // unmeasured.
        QFAIL("no rule for this kind of control");
    }
}

// The class with Q_OBJECT lives in this source file, so its moc output has to be included after
// the class definition.
QTEST_MAIN(TestLayoutFits)
#include "test_layout_fits.moc"
