// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// "Save Tape As..." offscreen: the tape's context menu, both kinds of file byte for byte
// through a stand-in for the save dialog, the failures that keep the earlier file, and the
// save dialog itself.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <memory>
#include <optional>
#include <vector>

#include "dialog_fixtures.h"
#include "main_window.h"
#include "tape_saver.h"

using namespace tolmark;
using tolmark::testing::onNextModal;

// Registers the type with Qt's meta-type system, through which the test table stores the "format"
// column and QFETCH reads it back. The macro belongs at global scope, outside any namespace.
Q_DECLARE_METATYPE(tolmark::TapeFormat)

// How a save fails.
enum class Fault { ReadOnlyFolder, TargetIsFolder, FolderGone, WriterFails, FileSizeLimit };
Q_DECLARE_METATYPE(Fault)

namespace {

// A division with a remainder inside a parenthesis: 5 G + ( 10 K / 3 ) =.
void calculateWithParenthesis(Calculator& c) {
    // The calls follow the order of key presses: the digits of an amount first, then the coin box
    // that takes them. The divisor 3 is given to no box, yet the tapes below list it in the Knut
    // column.
    c.digit(tolmark::Digit::Five);
    c.assign(CoinBox::Galleons);
    c.op(tolmark::Operator::Add);
    c.openParenthesis();
    c.digit(tolmark::Digit::One);
    c.digit(tolmark::Digit::Zero);
    c.assign(CoinBox::Knuts);
    c.op(tolmark::Operator::Divide);
    c.digit(tolmark::Digit::Three);
    c.closeParenthesis();
    c.op(tolmark::Operator::Equals);
}

// Lines end in CR LF and tabs part the columns. The operator and a space, or two spaces where
// there is none, stand before the Galleons. 10 Knuts / 3 appears as 3 with the remainder of 1 left
// out, and that 3 is what is added to the 5 Galleons.
const QByteArray kTapeText =
    "Galleon\tSickle\tKnut\r\n--------------------\r\n  5\t0\t0\r\n###Start Parenthesis\r\n"
    "Galleon\tSickle\tKnut\r\n--------------------\r\n  0\t0\t10\r\n/ 0\t0\t3\r\n= 0\t0\t3\r\n"
    "--------------------\r\n#####End Parenthesis\r\n+ 0\t0\t3\r\n= 5\t0\t3\r\n"
    "--------------------\r\n";
// The same tape with a header row on top. The operator has a field of its own, empty for the first
// amount of a calculation, and the heading line with its tabs is put in quotes, while rulers and
// parenthesis marks stay as they are.
const QByteArray kTapeCsv =
    "operator,galleons,sickles,knuts\r\n\"Galleon\tSickle\tKnut\"\r\n--------------------\r\n"
    ",5,0,0\r\n###Start Parenthesis\r\n\"Galleon\tSickle\tKnut\"\r\n--------------------\r\n"
    ",0,0,10\r\n/,0,0,3\r\n=,0,0,3\r\n--------------------\r\n#####End Parenthesis\r\n"
    "+,0,0,3\r\n=,5,0,3\r\n--------------------\r\n";
const QByteArray kEarlier = "the earlier tape\r\n";

// An unreadable file gives a marker instead of an empty array, so a failed comparison shows the
// difference between a missing file and an empty one.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// A short write counts as failure. The file is closed when the function returns, so the next
// reader finds the bytes in place.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

class TestTapeFile : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void menuKeepsTheStandardEntriesAndIsDisabledOnAnEmptyTape();
    void savesBothKindsFromTheMenu_data();
    void savesBothKindsFromTheMenu();
    void failureKeepsTheEarlierFileAndSaysWhy_data();
    void failureKeepsTheEarlierFileAndSaysWhy();
    void saveDialog();

  private:
    // Opens the tape's context menu as the mouse (on the viewport) or the Menu key (on the
    // box) does; returns it open.
    QMenu* openMenu(QContextMenuEvent::Reason reason);
    // Finds the entry by object name, so its wording can be tested separately. The menu must not
    // be null; the result is null if it has no such entry.
    QAction* saveItem(QMenu* menu) {
        return menu->findChild<QAction*>(QStringLiteral("mnuTapeSaveAs"));
    }

    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<QTemporaryDir> dir_;
    std::optional<TapeFileChoice> choice_;  // what the stand-in dialog answers
    // Counts how often a file was asked for.
    int dialogs_ = 0;
    // The messages the saver wanted to show, in order.
    std::vector<MessagePrompt> prompts_;
};

void TestTapeFile::init() {
    window_ = std::make_unique<MainWindow>();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // An ordinary user must reach the folders below it.
    QVERIFY(QFile::setPermissions(
        dir_->path(), QFile::permissions(dir_->path()) | QFile::ReadOther | QFile::ExeOther));
    // The test object outlives the single case, so what an earlier case left here has to be
    // cleared.
    choice_.reset();
    dialogs_ = 0;
    prompts_.clear();
    TapeSaver& saver = window_->tapeSaver();
    // Answers at once where a modal dialog would block the test. The lambda reads choice_ when it
    // is called, so a test can set it after init().
    saver.setChooser([this](QWidget* parent) {
        ++dialogs_;
        // A warning, because QVERIFY leaves with a plain return, which a function that returns a
        // value cannot use.
        if (parent != window_.get()) qWarning("the dialog is not over the main window");
        return choice_;
    });
    saver.setMessageAsker([this](QWidget*, const MessagePrompt& prompt) {
        prompts_.push_back(prompt);
        return QMessageBox::Ok;
    });
}

void TestTapeFile::cleanup() {
    // The window, whose saver was given the lambdas, goes before the folder it may have saved
    // into.
    window_.reset();
    dir_.reset();
}

QMenu* TestTapeFile::openMenu(QContextMenuEvent::Reason reason) {
    QPlainTextEdit* tape = window_->tape();
    // In a scroll area such as QPlainTextEdit, mouse events arrive at the viewport and key events
    // at the box itself.
    QWidget* target = reason == QContextMenuEvent::Mouse ? tape->viewport() : tape;
    const QPoint at = target->rect().center();
    QContextMenuEvent event(reason, at, target->mapToGlobal(at));
    // sendEvent returns after delivery, so the event can live on the stack. The lookup that
    // follows relies on the menu being shown without blocking here.
    QApplication::sendEvent(target, &event);
    // Null if no popup is open or the popup is no QMenu; callers check for this where they use the
    // menu.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || !menu->isVisible()) qWarning("no context menu opened");
    return menu;
}

void TestTapeFile::menuKeepsTheStandardEntriesAndIsDisabledOnAnEmptyTape() {
    for (auto reason : {QContextMenuEvent::Mouse, QContextMenuEvent::Keyboard}) {
        QMenu* menu = openMenu(reason);
        QVERIFY(menu);
        QStringList texts;
        for (QAction* action : menu->actions())
            if (!action->isSeparator()) texts << action->text().section(u'\t', 0, 0).remove(u'&');
        QVERIFY2(texts.contains(QStringLiteral("Copy")), qPrintable(texts.join(u'|')));
        QVERIFY2(texts.contains(QStringLiteral("Select All")), qPrintable(texts.join(u'|')));
        QCOMPARE(texts.last(), QStringLiteral("Save Tape As..."));
        QVERIFY(!saveItem(menu)->isEnabled());
        // Closed before the next round, so that openMenu() cannot pick up this popup again.
        menu->close();
    }
    window_->calculator().digit(tolmark::Digit::Five);
    window_->calculator().assign(CoinBox::Galleons);
    window_->calculator().op(tolmark::Operator::Add);
    QMenu* menu = openMenu(QContextMenuEvent::Mouse);
    QVERIFY(saveItem(menu)->isEnabled());
    menu->close();
    // Opening the menu must not ask for a file by itself.
    QCOMPARE(dialogs_, 0);
}

void TestTapeFile::savesBothKindsFromTheMenu_data() {
    QTest::addColumn<TapeFormat>("format");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("text") << TapeFormat::Text << kTapeText;
    QTest::newRow("csv") << TapeFormat::Csv << kTapeCsv;
}

void TestTapeFile::savesBothKindsFromTheMenu() {
    QFETCH(TapeFormat, format);
    QFETCH(QByteArray, expected);
    calculateWithParenthesis(window_->calculator());
    // The name has no ending on purpose of the check at the end: the folder must hold exactly
    // "kept", so neither an added ending nor a leftover temporary file passes.
    const QString path = dir_->filePath(QStringLiteral("kept"));
    QVERIFY(writeFile(path, kEarlier));  // replaced whole
    choice_ = TapeFileChoice{path, format};
    QMenu* menu = openMenu(QContextMenuEvent::Keyboard);
    QVERIFY(menu);
    saveItem(menu)->trigger();
    menu->close();
    // Runs the event loop until the file has been asked for, so the save may start after trigger()
    // has returned.
    QTRY_COMPARE(dialogs_, 1);
    QCOMPARE(contents(path), expected);
    QVERIFY(prompts_.empty());
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{QStringLiteral("kept")});
}

void TestTapeFile::failureKeepsTheEarlierFileAndSaysWhy_data() {
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QString>("reason");  // what the message box must say
    QTest::newRow("read-only folder") << Fault::ReadOnlyFolder << "Permission denied";
    QTest::newRow("target is a folder") << Fault::TargetIsFolder << "directory";
    QTest::newRow("folder gone") << Fault::FolderGone << "No such file or directory";
    QTest::newRow("writing fails") << Fault::WriterFails << "No space left on device";
    // The system refuses the bytes past a file size limit: a real write failure, as from a
    // full disk, that no buffering may hide. The system's words for it are in the user's
    // language ("File too large" in English).
    QTest::newRow("file size limit") << Fault::FileSizeLimit << qt_error_string(EFBIG);
}

// Records the state, prepares the folder for the fault, saves under it, undoes it, and then makes
// the same checks for all faults.
void TestTapeFile::failureKeepsTheEarlierFileAndSaysWhy() {
    QFETCH(Fault, fault);
    QFETCH(QString, reason);
    Calculator& calc = window_->calculator();
    calculateWithParenthesis(calc);
    const std::string tapeBefore(calc.tape());
    const std::string entryBefore = calc.entryLine();
    const QString tapeShown = window_->tape()->toPlainText();

    // The folder saved into, the target in it, and the file that was there before.
    const QString folder = dir_->filePath(fault == Fault::FolderGone       ? "gone"
                                          : fault == Fault::ReadOnlyFolder ? "locked"
                                                                           : "");
    const QString path = folder + QStringLiteral("/tape.csv");
    // The file that must survive. It is the target itself, except that a missing folder has none
    // and a target that is a folder has one inside it.
    QString earlier = path;
    if (fault == Fault::FolderGone) {
        earlier.clear();
    } else if (fault == Fault::TargetIsFolder) {
        QVERIFY(QDir().mkpath(path));
        earlier = path + QStringLiteral("/inside");
    }
    // Creates "locked" where it is needed. For the missing folder it names the parent of the
    // temporary folder, which exists, so "gone" stays absent.
    QVERIFY(QDir().mkpath(QFileInfo(earlier.isEmpty() ? dir_->path() : earlier).path()));
    if (!earlier.isEmpty()) QVERIFY(writeFile(earlier, kEarlier));
    // The folder whose listing must not change. For "gone" it is the temporary folder, so creating
    // "gone" during the save would show up too.
    const QString parent = QFileInfo(earlier.isEmpty() ? folder : earlier).path();
    const QStringList before = QDir(parent).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    if (fault == Fault::WriterFails)
        window_->tapeSaver().setWriter([](QSaveFile& file, const QByteArray& bytes) {
            file.write(bytes.left(bytes.size() / 2));  // half of it reached the disk
            return QStringLiteral("No space left on device");
        });

    choice_ = TapeFileChoice{path, TapeFormat::Csv};
    // Starts as true, so the later check passes only if saveAs() really returned false.
    bool saved = true;
    auto save = [&] { saved = window_->tapeSaver().saveAs(calc.tape(), window_.get()); };
    if (fault == Fault::ReadOnlyFolder) {
        const auto rights = QFile::permissions(folder);
        QVERIFY(QFile::setPermissions(
            folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
        // Root may write into a read-only folder: the save runs with an ordinary user's rights.
        const bool root = geteuid() == 0;
        // Changes the effective user alone; the real one stays root, which lets seteuid(0) succeed
        // after the save.
        if (root && seteuid(65534) != 0) {
            // QSKIP leaves the function, so the rights are put back first.
            QFile::setPermissions(folder, rights);
            QSKIP("cannot take an ordinary user's rights (uid 65534)");
        }
        save();
        if (root) QVERIFY(seteuid(0) == 0);
        // Without write permission, an ordinary user could not remove the file in this folder when
        // the temporary folder is deleted.
        QVERIFY(QFile::setPermissions(folder, rights));
    } else if (fault == Fault::FileSizeLimit) {
        rlimit limit{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &limit) == 0);
        const rlimit unlimited = limit;
        limit.rlim_cur = 64;  // less than the tape, more than the earlier file
        // By default this signal ends the process. When it is ignored, the write fails with EFBIG
        // instead.
        const auto handler = std::signal(SIGXFSZ, SIG_IGN);
        QVERIFY(setrlimit(RLIMIT_FSIZE, &limit) == 0);
        save();
        // The limit holds for the whole process, including test output sent to a file, so it is
        // lifted before any result is checked.
        QVERIFY(setrlimit(RLIMIT_FSIZE, &unlimited) == 0);
        std::signal(SIGXFSZ, handler);
    } else {
        save();
    }

    QVERIFY(!saved);
    QCOMPARE(prompts_.size(), std::size_t(1));
    QCOMPARE(prompts_[0].title, QStringLiteral("TolmarkCalculator"));
    QCOMPARE(prompts_[0].icon, QMessageBox::Warning);
    QVERIFY2(prompts_[0].text.contains(reason), qPrintable(prompts_[0].text));
    QVERIFY2(prompts_[0].text.contains(QDir::toNativeSeparators(path)),
             qPrintable(prompts_[0].text));
    // This holds even where half of the new bytes had already been written.
    if (!earlier.isEmpty()) QCOMPARE(contents(earlier), kEarlier);
    // No temporary file is left beside it.
    QCOMPARE(QDir(parent).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    // A failed save must leave the calculation and the shown tape as they were.
    QCOMPARE(std::string(calc.tape()), tapeBefore);
    QCOMPARE(calc.entryLine(), entryBefore);
    QCOMPARE(window_->tape()->toPlainText(), tapeShown);
}

// The real save dialog (Qt's own offscreen): its title, folder, name and kinds; choosing CSV
// changes the name's ending; an existing file is asked about before it is chosen.
void TestTapeFile::saveDialog() {
    const QByteArray home = qgetenv("HOME");
    // Points the home folder at the temporary one, so that the dialog is expected to open in the
    // Documents folder made here.
    qputenv("HOME", QFile::encodeName(dir_->path()));
    const QString documents = dir_->filePath(QStringLiteral("Documents"));
    QVERIFY(QDir().mkpath(documents));
    QVERIFY(writeFile(documents + QStringLiteral("/tape.csv"), kEarlier));

    QString title, folder, typed, asked;
    QStringList filters;
    bool confirms = false;
    // Set up before the dialog opens, because the call below blocks until it is closed. The values
    // are copied out here, while the dialog still exists.
    onNextModal<QFileDialog>([&](QFileDialog* dialog) {
        title = dialog->windowTitle();
        folder = dialog->directory().absolutePath();
        filters = dialog->nameFilters();
        confirms = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* kinds = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        // Closes the dialog so the test does not hang; the checks below then fail, since typed is
        // still empty.
        if (!name || !kinds) return dialog->reject();
        typed = name->text();
        QTest::keyClick(kinds, Qt::Key_Down);  // CSV, as the user chooses it
        // Has to be in place before Return is pressed, since that key brings up the overwrite
        // question.
        onNextModal<QMessageBox>([&](QMessageBox* box) {
            asked = box->text();
            box->button(QMessageBox::Yes)->click();
        });
        QTest::keyClick(name, Qt::Key_Return);
    });
    const std::optional<TapeFileChoice> choice = chooseTapeFileWithDialog(window_.get());
    // Restored before the results are checked, because a failing check returns at once.
    qputenv("HOME", home);

    QCOMPARE(title, QStringLiteral("Save Tape As"));
    QCOMPARE(folder, QDir(documents).absolutePath());
    // Read before the kind was changed, so "tape.csv" in the chosen path shows that the ending
    // followed the kind.
    QCOMPARE(typed, QStringLiteral("tape.txt"));
    QCOMPARE(filters, (QStringList{QStringLiteral("Text (*.txt)"), QStringLiteral("CSV (*.csv)")}));
    QVERIFY(confirms);
    QVERIFY2(asked.contains(QStringLiteral("tape.csv")), qPrintable(asked));
    QVERIFY(choice);
    QCOMPARE(choice->path, QDir(documents).absoluteFilePath(QStringLiteral("tape.csv")));
    QCOMPARE(choice->format, TapeFormat::Csv);
    QCOMPARE(contents(documents + QStringLiteral("/tape.csv")), kEarlier);  // only chosen
}

QTEST_MAIN(TestTapeFile)
#include "test_tape_file.moc"
