// The real program, started as a user starts it, and a picture of its window.
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "shell/form1.h"
#include "shell/program_end.h"
#include "support/fixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace kuvela {
namespace {

// Builds the child's environment from the test's own. KUVELA_HOME is pointed at the given folder.
// KUVELA_DIALOGS=stderr makes message boxes come out as "[msgbox] ..." text lines that the tests
// read back. The offscreen Qt platform lets the program run without a display.
QProcessEnvironment programEnvironment(const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KUVELA_HOME"), home);
    env.insert(QStringLiteral("KUVELA_DIALOGS"), QStringLiteral("stderr"));
    env.insert(QStringLiteral("KUVELA_ONLINE"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// Waits until the process's standard error holds `text` (or it ends, or time runs out).
bool waitForStderr(QProcess& p, QByteArray& seen, const QString& text, int ms)
{
    // `seen` keeps everything read so far, so a message split across two reads still matches, and
    // the caller can print it on failure.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        seen += p.readAllStandardError();
        if (QString::fromUtf8(seen).contains(text))
            return true;
        // A process that has ended cannot print any more, so giving up here avoids waiting out the
        // whole time limit.
        if (p.state() == QProcess::NotRunning)
            return false;
        // Each wait is capped at 100 ms, so standard error is re-read and the deadline and process
        // state are checked again about that often.
        p.waitForReadyRead(100);
    }
    return false;
}

TEST(KuvelaProgram, SecondCopyOnTheSameFolderEndsItselfAndTheFirstRunsOn)
{
    QTemporaryDir home;
    // Checking that the built program exists makes a missing build fail here rather than as a
    // start time-out.
    const QString program = QStringLiteral(KUVELA_BINARY_DIR "/kuvela");
    ASSERT_TRUE(QFileInfo::exists(program));

    QProcess first;
    first.setProcessEnvironment(programEnvironment(home.path()));
    first.start(program, {});
    ASSERT_TRUE(first.waitForStarted(10000));
    // The empty folder has no workbook: the first copy says so and keeps running.
    QByteArray firstErr;
    // The second copy starts only after the first has reached this message, so the first already
    // holds the folder when the second looks.
    ASSERT_TRUE(waitForStderr(first, firstErr, QStringLiteral("Veritabanı bulunamadı."), 20000)) << firstErr.toStdString();

    QProcess second;
    second.setProcessEnvironment(programEnvironment(home.path()));
    second.start(program, {});
    ASSERT_TRUE(second.waitForFinished(20000));
    const QString secondErr = QString::fromUtf8(second.readAllStandardError());
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    // A normal exit with a non-zero code means the second copy ended on its own with a failure
    // status, not by a crash.
    EXPECT_NE(second.exitCode(), 0);
    EXPECT_TRUE(secondErr.contains(
        QStringLiteral("[msgbox] information | Kuvela | Kuvela.exe zaten çalışıyor. İkinci defa başlatılamaz.. !")))
        << secondErr.toStdString();
    // The missing-database message never appears, so the second copy ended before the step that
    // looks for the data.
    EXPECT_FALSE(secondErr.contains(QStringLiteral("Veritabanı")));

    // A wait that times out shows the first copy is still alive. It is then killed because nothing
    // else would end it.
    EXPECT_FALSE(first.waitForFinished(500));
    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished(5000);
}

// A copy that cannot make its lock file says why, as a failed save does, and ends
// before anything else of the start-up.
TEST(KuvelaProgram, LockFileThatCannotBeMadeIsReportedWithItsReason)
{
    const QString program = QStringLiteral(KUVELA_BINARY_DIR "/kuvela");
    QTemporaryDir dir;
    // A plain file named "dosya" makes any path below it impossible to create (ENOTDIR). "dolu" is
    // an empty folder where the lock file can be opened.
    QFile plain(dir.filePath(QStringLiteral("dosya")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("dolu")));
    struct Row {
        const char* what;
        QString home;
        int error;
        // When set, this runs in the child between fork and exec, so it changes only the started
        // program.
        std::function<void()> inChild;
    };
    const Row rows[] = {
        {"program folder under a plain file", dir.filePath(QStringLiteral("dosya/Kuvela")), ENOTDIR, {}},
        // A file is made but nothing goes into it, as on a full disk.
        {"no byte may be written", dir.filePath(QStringLiteral("dolu")), EFBIG, [] {
             // A file-size limit of zero makes any write that would grow a file fail with EFBIG.
             // SIGXFSZ is ignored because by default it would kill the process instead of letting
             // the write return that error.
             const rlimit none{0, 0};
             ::setrlimit(RLIMIT_FSIZE, &none);
             std::signal(SIGXFSZ, SIG_IGN);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QProcess copy;
        copy.setProcessEnvironment(programEnvironment(row.home));
        // An empty std::function converts to false, so only the full-disk row installs a modifier.
        if (row.inChild)
            copy.setChildProcessModifier(row.inChild);
        copy.start(program, {});
        ASSERT_TRUE(copy.waitForFinished(60000));
        const QString err = QString::fromUtf8(copy.readAllStandardError());
        EXPECT_EQ(copy.exitStatus(), QProcess::NormalExit);
        EXPECT_NE(copy.exitCode(), 0);
        // %2 is the system's text for the row's errno. The program must therefore report the errno
        // of the operation that failed, for both the folder and the write case.
        EXPECT_TRUE(err.contains(QStringLiteral("[msgbox] critical | Kuvela | Kilit dosyası oluşturulamadı: %1/Kuvela.lock\n"
                                                "dosya yazılamadı, disk dolu olabilir (%2).\n")
                                     .arg(row.home, QString::fromLocal8Bit(std::strerror(row.error)))))
            << err.toStdString();
        EXPECT_FALSE(err.contains(QStringLiteral("Veritabanı")));
    }
    // Whatever the program made in "dolu" is gone again after it ended.
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("dolu"))).isEmpty());
}

TEST(KuvelaProgram, PictureOfTheMainWindowAfterLogin)
{
    test::ProgramFolder home;
    home.writeData(test::standardData());
    // The recorders and the recording desktop stand in for the real dialogs, program end and
    // desktop. The previous desktop is kept so it can be put back afterwards.
    ScopedRecordingDialogs dialogs;
    ScopedRecordingProgramEnd end;
    auto desktop = std::make_unique<RecordingDesktop>();
    auto previousDesktop = Desktop::replace(std::move(desktop));

    {
        // The inner block destroys the window while the recording desktop is still installed.
        Form1 w;
        w.show();
        w.Text25->setText(QStringLiteral("demo"));
        w.Text26->setText(QStringLiteral("1234"));
        // Logging in with the standard data's user. menusShownForTests confirms the login reached
        // the state where the menus appear.
        w.Command51->click();
        ASSERT_TRUE(w.menusShownForTests());
        // Pending layout and paint events run first, so the grab shows the window as it is after
        // login.
        QCoreApplication::processEvents();

        const QDir shots(QStringLiteral(KUVELA_BINARY_DIR "/screenshots"));
        ASSERT_TRUE(shots.mkpath(QStringLiteral(".")));
        const QString file = shots.filePath(QStringLiteral("main_window_login.png"));
        // Removing an earlier picture means the size check below can pass only for the file saved
        // now.
        QFile::remove(file);
        const QPixmap picture = w.grab();
        ASSERT_FALSE(picture.isNull());
        EXPECT_GE(picture.width(), 800);
        ASSERT_TRUE(picture.save(file, "PNG"));
        EXPECT_GT(QFileInfo(file).size(), 0);
    }
    Desktop::replace(std::move(previousDesktop));
}

} // namespace
} // namespace kuvela
