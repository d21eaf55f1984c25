// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Tolmark Calculator developers <calc@tolmark.example>
// The system-information tool on Linux: found by name on PATH, started detached.
// Each case puts stand-in tools in temporary folders and makes PATH name only those.
#include "platform/system_information.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>

namespace {

// A stand-in tool: a script that writes its arguments and its session id to
// "<name>.ran" in the folder given, once the file named by release exists (at once when
// release is empty). The file appears whole, by a rename.
void writeStandIn(const QString& folder, const QString& name, const QString& reportFolder,
                  const QString& release = {}) {
    const QString report = reportFolder + "/" + name + ".ran";
    QString script = "#!/bin/sh\nPATH=/usr/bin:/bin\n";
    if (!release.isEmpty()) {
        script += "i=0\nwhile [ ! -e '" + release +
                  "' ] && [ $i -lt 200 ]; do sleep 0.05; "
                  "i=$((i+1)); done\n";
    }
    script += "{ echo \"$*\"; cat /proc/$$/stat; } > '" + report +
              ".part'\n"
              "mv '" +
              report + ".part' '" + report + "'\n";
    QFile file(folder + "/" + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(script.toUtf8());
    file.close();
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// The arguments and the session id a stand-in recorded.
struct Report {
    QString arguments;
    pid_t session = 0;
};

Report readReport(const QString& path) {
    QFile file(path);
    Report report;
    if (!file.open(QIODevice::ReadOnly)) {
        return report;
    }
    report.arguments = QString::fromUtf8(file.readLine()).chopped(1);
    // /proc/<pid>/stat: pid (name) state ppid pgrp session ...
    const QString stat = QString::fromUtf8(file.readLine());
    const QStringList fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    report.session = fields.size() > 3 ? fields[3].toInt() : 0;
    return report;
}

}  // namespace

class TestSystemInformation : public QObject {
    Q_OBJECT

  private slots:
    void init() {
#ifdef Q_OS_WIN
        QSKIP("the Windows registry path is tested under wine (tests/win32)");
#endif
        savedPath_ = qgetenv("PATH");
    }
    void cleanup() {
        qputenv("PATH", savedPath_);
    }

    void startsTheToolWithItsArguments_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("arguments");
        QTest::newRow("KDE") << "kinfocenter"
                             << "";
        QTest::newRow("GNOME") << "gnome-control-center"
                               << "info-overview";
        QTest::newRow("Cinnamon") << "cinnamon-settings"
                                  << "info";
        QTest::newRow("Xfce") << "xfce4-about"
                              << "";
        QTest::newRow("MATE") << "mate-system-monitor"
                              << "--show-system-tab";
        QTest::newRow("stand-alone") << "hardinfo"
                                     << "";
    }
    void startsTheToolWithItsArguments() {
        QFETCH(QString, name);
        QFETCH(QString, arguments);
        QTemporaryDir tools;
        QVERIFY(tools.isValid());
        writeStandIn(tools.path(), name, tools.path());
        qputenv("PATH", QFile::encodeName(tools.path()));

        QVERIFY(tolmark::platform::startSystemInformation());

        const QString report = tools.filePath(name + ".ran");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(report), 10000);
        const Report ran = readReport(report);
        QCOMPARE(ran.arguments, arguments);
        // Detached: the tool runs in a session of its own.
        QVERIFY(ran.session > 0);
        QVERIFY(ran.session != getsid(0));
    }

    // The list decides which tool is taken, not the order of the folders on PATH.
    void takesTheFirstToolOfTheList() {
        QTemporaryDir early;
        QTemporaryDir late;
        QVERIFY(early.isValid() && late.isValid());
        writeStandIn(early.path(), "hardinfo", early.path());
        writeStandIn(late.path(), "kinfocenter", late.path());
        writeStandIn(late.path(), "xfce4-about", late.path());
        qputenv("PATH", QFile::encodeName(early.path() + ":" + late.path()));

        QVERIFY(tolmark::platform::startSystemInformation());

        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(late.filePath("kinfocenter.ran")), 10000);
        QVERIFY(!QFile::exists(early.filePath("hardinfo.ran")));
        QVERIFY(!QFile::exists(late.filePath("xfce4-about.ran")));
    }

    // It returns while the tool still runs, and the tool is not left as our child.
    void doesNotWaitForTheTool() {
        QTemporaryDir tools;
        QVERIFY(tools.isValid());
        const QString release = tools.filePath("release");
        writeStandIn(tools.path(), "kinfocenter", tools.path(), release);
        qputenv("PATH", QFile::encodeName(tools.path()));

        QVERIFY(tolmark::platform::startSystemInformation());

        QVERIFY(!QFile::exists(tools.filePath("kinfocenter.ran")));
        errno = 0;
        QCOMPARE(waitpid(-1, nullptr, WNOHANG), -1);
        QCOMPARE(errno, ECHILD);
        QFile releaseFile(release);
        QVERIFY(releaseFile.open(QIODevice::WriteOnly));
        releaseFile.close();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(tools.filePath("kinfocenter.ran")), 10000);
    }

    void falseWhenNoToolCanBeStarted_data() {
        QTest::addColumn<QString>("setup");
        QTest::newRow("no tool on PATH") << "none";
        QTest::newRow("not executable") << "plain file";
        QTest::newRow("a folder of the name") << "folder";
        QTest::newRow("fails to start") << "broken";
        QTest::newRow("PATH empty") << "empty PATH";
    }
    void falseWhenNoToolCanBeStarted() {
        QFETCH(QString, setup);
        QTemporaryDir tools;
        QVERIFY(tools.isValid());
        const QString tool = tools.filePath("kinfocenter");
        if (setup == "plain file") {
            QFile file(tool);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("#!/bin/sh\n");
        } else if (setup == "folder") {
            QVERIFY(QDir(tools.path()).mkdir("kinfocenter"));
        } else if (setup == "broken") {
            // Found, but its interpreter does not exist, so it cannot be started.
            QFile file(tool);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("#!/nonexistent/interpreter\n");
            file.close();
            QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::ExeOwner));
        }
        qputenv("PATH", setup == "empty PATH" ? QByteArray() : QFile::encodeName(tools.path()));

        QVERIFY(!tolmark::platform::startSystemInformation());
    }

  private:
    QByteArray savedPath_;
};

QTEST_GUILESS_MAIN(TestSystemInformation)
#include "test_system_information.moc"
