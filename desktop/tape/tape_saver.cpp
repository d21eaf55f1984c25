// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
#include "tape_saver.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <string>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "tolmark_identity.h"

namespace tolmark {
namespace {

struct Kind {
    TapeFormat format;
    const char* filter;
    const char* suffix;
};
constexpr Kind kKinds[] = {
    {TapeFormat::Text, "Text (*.txt)", "txt"},
    {TapeFormat::Csv, "CSV (*.csv)", "csv"},
};

const Kind* kindOfSuffix(const QString& suffix) {
    for (const Kind& kind : kKinds)
        if (suffix.compare(QLatin1String(kind.suffix), Qt::CaseInsensitive) == 0) return &kind;
    return nullptr;
}

const Kind& kindOfFilter(const QString& filter) {
    for (const Kind& kind : kKinds)
        if (filter == QLatin1String(kind.filter)) return kind;
    return kKinds[0];
}

// Opens the tape's menu where the right button or the Menu key asks for it: on the viewport
// for the mouse, on the box itself for the keyboard.
class TapeMenuFilter : public QObject {
  public:
    TapeMenuFilter(QPlainTextEdit* box, const TapeSaver& saver,
                   std::function<std::string_view()> tape)
        : QObject(box), box_(box), saver_(saver), tape_(std::move(tape)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ContextMenu) return false;
        if (watched != box_ && watched != box_->viewport()) return false;
        createTapeContextMenu(box_, saver_, tape_)
            ->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }

  private:
    QPlainTextEdit* box_;
    const TapeSaver& saver_;
    std::function<std::string_view()> tape_;
};

// Empty, or why the file's bytes could not be brought to the disk.
QString syncToDisk(QSaveFile& file) {
#ifdef _WIN32
    const bool synced = _commit(file.handle()) == 0;
#else
    const bool synced = ::fsync(file.handle()) == 0;
#endif
    return synced ? QString() : QString::fromLocal8Bit(std::strerror(errno));
}

}  // namespace

std::optional<TapeFileChoice> chooseTapeFileWithDialog(QWidget* parent) {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    QFileDialog dialog(parent, QStringLiteral("Save Tape As"), folder);
    dialog.setObjectName(QStringLiteral("SaveTapeAs"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);  // asks before overwriting
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QLatin1String(kKinds[0].filter), QLatin1String(kKinds[1].filter)});
    dialog.setDefaultSuffix(QLatin1String(kKinds[0].suffix));
    dialog.selectFile(QStringLiteral("tape.txt"));
    // Choosing the other kind changes the name's ending with it.
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
            const Kind& kind = kindOfFilter(filter);
            dialog.setDefaultSuffix(QLatin1String(kind.suffix));
            const QStringList typed = dialog.selectedFiles();
            if (typed.isEmpty()) return;
            const QFileInfo name(typed.first());
            const Kind* had = kindOfSuffix(name.suffix());
            if (had && had != &kind)
                dialog.selectFile(name.completeBaseName() + u'.' + QLatin1String(kind.suffix));
        });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const QString path = dialog.selectedFiles().first();
    const Kind* named = kindOfSuffix(QFileInfo(path).suffix());
    return TapeFileChoice{path,
                          named ? named->format : kindOfFilter(dialog.selectedNameFilter()).format};
}

QString writeAll(QSaveFile& file, const QByteArray& bytes) {
    // A short write is followed by another, which reports why the rest did not fit.
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) return file.errorString();
        done += static_cast<qsizetype>(written);
    }
    return {};
}

QString TapeSaver::save(std::string_view tape, const TapeFileChoice& choice) const {
    const std::string text = renderTape(tape, choice.format);
    // The temporary file is written and flushed to disk in the target's folder, then renamed
    // over the target; dropped without a commit, it goes and the target stays as it was.
    // Unbuffered: QSaveFile's commit goes on after a failed flush of its buffer, and after a
    // failed sync, so each write reaches the system at once and the sync is checked here.
    QSaveFile file(choice.path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return file.errorString();
    QString failure = writer_(file, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    if (failure.isEmpty()) failure = syncToDisk(file);
    if (!failure.isEmpty()) {
        file.cancelWriting();
        return failure;
    }
    if (!file.commit()) return file.errorString();
    return {};
}

bool TapeSaver::saveAs(std::string_view tape, QWidget* parent) const {
    const std::optional<TapeFileChoice> choice = chooser_(parent);
    if (!choice) return false;
    const QString failure = save(tape, *choice);
    if (failure.isEmpty()) return true;
    MessagePrompt prompt;
    prompt.icon = QMessageBox::Warning;
    prompt.title = QStringLiteral(TOLMARK_APPLICATION_NAME);
    prompt.text = QStringLiteral("The tape could not be saved to %1.\n\n%2")
                      .arg(QDir::toNativeSeparators(choice->path), failure);
    asker_(parent, prompt);
    return false;
}

QMenu* createTapeContextMenu(QPlainTextEdit* box, const TapeSaver& saver,
                             std::function<std::string_view()> tape) {
    QMenu* menu = box->createStandardContextMenu();
    menu->setParent(box, menu->windowFlags());
    menu->setObjectName(QStringLiteral("TapeContextMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    QAction* save = menu->addAction(QStringLiteral("Save Tape As..."));
    save->setObjectName(QStringLiteral("mnuTapeSaveAs"));
    save->setEnabled(!tape().empty());
    QWidget* window = box->window();
    // Queued: the dialog opens once the menu has closed and let the pointer go.
    QObject::connect(
        save, &QAction::triggered, box,
        [tape, &saver, window] { saver.saveAs(std::string(tape()), window); },
        Qt::QueuedConnection);
    return menu;
}

void installTapeContextMenu(QPlainTextEdit* box, const TapeSaver& saver,
                            std::function<std::string_view()> tape) {
    auto* filter = new TapeMenuFilter(box, saver, std::move(tape));
    box->installEventFilter(filter);
    box->viewport()->installEventFilter(filter);
}

}  // namespace tolmark
