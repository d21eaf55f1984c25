// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// Keeping the tape: "Save Tape As..." in the tape's context menu, the save dialog, and the
// writing, through a temporary file in the target folder that replaces the target only once
// it is wholly on disk. The dialog, the writing and the message box are seams that tests
// stand in for.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <string_view>

#include "message_prompt.h"
#include "tape_export.h"

class QMenu;
class QPlainTextEdit;
class QSaveFile;
class QWidget;

namespace tolmark {

// Where the tape goes, and as which kind.
struct TapeFileChoice {
    QString path;
    TapeFormat format = TapeFormat::Text;
};

// Asks where to save the tape; nothing when the user cancels.
using TapeFileChooser = std::function<std::optional<TapeFileChoice>(QWidget* parent)>;

// The default chooser: the desktop's save dialog (native where the platform theme offers
// one), titled "Save Tape As", in the documents folder with the name "tape.txt", offering
// Text (*.txt) and CSV (*.csv), asking before it overwrites. A name ending in .txt or .csv
// says the kind; any other name gets the chosen kind's ending.
std::optional<TapeFileChoice> chooseTapeFileWithDialog(QWidget* parent);

// Writes the bytes into the open file: empty, or the reason it failed.
using TapeFileWriter = std::function<QString(QSaveFile& file, const QByteArray& bytes)>;
QString writeAll(QSaveFile& file, const QByteArray& bytes);

class TapeSaver {
  public:
    void setChooser(TapeFileChooser chooser) { chooser_ = std::move(chooser); }
    void setWriter(TapeFileWriter writer) { writer_ = std::move(writer); }
    void setMessageAsker(MessageAsker asker) { asker_ = std::move(asker); }

    // "Save Tape As...": asks for the file and saves the tape there. A failure shows a
    // message box over the parent with the system's reason. True when the file was saved.
    bool saveAs(std::string_view tape, QWidget* parent) const;

    // Saves the tape into the file: empty, or the reason it failed. On a failure the file
    // that was there before stays as it was and no temporary file is left behind.
    QString save(std::string_view tape, const TapeFileChoice& choice) const;

  private:
    TapeFileChooser chooser_ = chooseTapeFileWithDialog;
    TapeFileWriter writer_ = writeAll;
    MessageAsker asker_ = askWithMessageBox;
};

// The tape's context menu, on the right mouse button and the Menu key: the box's standard
// entries, then "Save Tape As...", disabled while the tape is empty. The menu deletes itself
// when it closes.
QMenu* createTapeContextMenu(QPlainTextEdit* box, const TapeSaver& saver,
                             std::function<std::string_view()> tape);
void installTapeContextMenu(QPlainTextEdit* box, const TapeSaver& saver,
                            std::function<std::string_view()> tape);

}  // namespace tolmark
