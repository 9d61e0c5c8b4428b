// The notice file: its header read as plain text, then the whole road of the main
// window against a local HTTP server, the new version's download in real headless
// chromium included.
#include "platform/download_test_support.h"
#include "platform/paths.h"
#include "shell/notice_file.h"
#include "shell/recorded_window.h"

#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace kuvela {
namespace {

namespace fs = std::filesystem;
using test::LocalHttpServer;

// ---- the header ---------------------------------------------------------------------

struct HeaderCase {
    // One input text and what readNotice must make of it. The fields after `found` are checked
    // only when a header is found. `error` is the expected errorNumber: 13 for the rejected
    // headers and 0 otherwise.
    const char* name;
    QString file;
    bool found;
    QString flag;
    QString version;
    QString notice;
    bool arrived;
    int error;
};

// Reading "||1|147|||Merhaba [A] test*gizli": after the "||" marker the "|"-separated fields give
// flag "1" and version "147". The notice runs to the "*", and what follows the star is dropped.
// The text is cut at 4001 characters counted from the marker: the ten header characters
// "||1|146|||" leave 3991 notice characters, with or without a star.
TEST(NoticeHeader, FieldsCountedFromTheMarker)
{
    const QString long5000 = QString(5000, u'x');
    const std::vector<HeaderCase> cases = {
        {"plain", "||1|147|||Merhaba [A] test*gizli", true, "1", "147", "Merhaba [A] test", true, 0},
        {"marker inside a field", "önce||0|146|||duyuru*", true, "0", "146", "duyuru", true, 0},
        {"among other lines", "satır bir\r\nsatır iki\r\n||1|146|||metin*\r\nson", true, "1", "146", "metin", true, 0},
        {"quoted keeps commas", "\"||1|146|||a, b, c*\"", true, "1", "146", "a, b, c", true, 0},
        {"unquoted stops at a comma", "||1|146|||a, b, c*", true, "1", "146", "a", true, 0},
        {"no star: cut at 4001", "||1|146|||" + long5000, true, "1", "146", QString(3991, u'x'), true, 0},
        {"star after 4001", "||1|146|||" + long5000 + "*", true, "1", "146", QString(3991, u'x'), true, 0},
        {"star right at the start", "||1|146|||*gizli", true, "1", "146", "", false, 0},
        {"short header", "||1|14", true, "1", "14", "", false, 0},
        {"later header wins, notice stays announced", "||1|147|||ilk*,||2|146|||*", true, "2", "146", "", true, 0},
        {"no marker", "|1|147|yok*\r\nbaşka|", false, "", "", "", false, 0},
        {"empty file", "", false, "", "", "", false, 0},
        {"blank flag", "|| |146|||x*", false, "", "", "", false, 13},
        {"letter flag", "||a|146|||x*", false, "", "", "", false, 13},
        {"nothing after the marker", "||", false, "", "", "", false, 13},
        {"a third pipe is the flag", "|||146|||x*", false, "", "", "", false, 13},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A later header replaces flag and version, but noticeArrived, once set by a non-empty
        // notice, stays set. A notice that ends at once (an immediate "*" or no notice field)
        // leaves it false.
        const NoticeReading r = readNotice(c.file);
        EXPECT_EQ(r.errorNumber, c.error);
        EXPECT_EQ(r.headerFound, c.found);
        if (!c.found)
            continue;
        EXPECT_EQ(r.header.supportFlag, c.flag);
        EXPECT_EQ(r.header.latestVersion, c.version);
        EXPECT_EQ(r.header.notice, c.notice);
        EXPECT_EQ(r.noticeArrived, c.arrived);
    }
}

TEST(NoticeHeader, LineBreaksBeforeEveryBracket)
{
    // Two CRLF pairs go before each "[", even one at the very start. Text without brackets comes
    // back unchanged.
    EXPECT_EQ(noticeForDisplay("a[b] c[d"), "a\r\n\r\n[b] c\r\n\r\n[d");
    EXPECT_EQ(noticeForDisplay("[baş"), "\r\n\r\n[baş");
    EXPECT_EQ(noticeForDisplay("yok"), "yok");
}

TEST(NoticeHeader, VerdictAgainstTheRunningVersion)
{
    // Compared against running version 146. Flag "0" or no header means SupportEnded; a version
    // above 146 means NewerVersion. An equal or lower version counts as Supported, and so do a
    // version with a letter in it and a blank one.
    const std::vector<std::pair<QString, NoticeVerdict>> cases = {
        {"||0|146|||", NoticeVerdict::SupportEnded}, {"başlık yok", NoticeVerdict::SupportEnded},
        {"||1|147|||", NoticeVerdict::NewerVersion}, {"||9|200|||", NoticeVerdict::NewerVersion},
        {"||1|146|||", NoticeVerdict::Supported},    {"||1|100|||", NoticeVerdict::Supported},
        {"||1|1a9|||", NoticeVerdict::Supported},    {"||1|   |||", NoticeVerdict::Supported},
    };
    for (const auto& [file, verdict] : cases)
        EXPECT_EQ(noticeVerdict(readNotice(file), 146), verdict) << file.toStdString();
}

// ---- the road on the main window --------------------------------------------------------

const QString kPage = QStringLiteral("https://kod.example/yapimci/kuvela");
// The tests compare whole dialog texts, so any change in the program's wording must be matched in
// these constants.
const QString kSupportEnded = QStringLiteral(
    "Bu versiyonun güncelleme desteği sonlandırıldı. Lütfen yeni versiyon indiriniz. Bilgi ve indirmek için adres: "
    "https://kod.example/yapimci/kuvela");
const QString kQuestion = QStringLiteral(
    "Kuvela'in güncel bir versiyonu tespit edildi! Evet seçeneği ile yeni versiyon KodDeposu üzerinden indirilir ve "
    "KuvelaUpdate tarafından kurulum yapılır. Hayır seçeneği ile çıkış yapılır. \nŞimdi güncelleme yapmak istiyor "
    "musunuz ?");
const QString kDownloaded = QStringLiteral(
    "Yeni Kuvela.Exe KodDeposu üzerindeki Kuvela Proje sayfasından indirildi. Güncelleme için Chrome SAKLA butonu ile "
    "kaydediniz. KAPAT seçeneği ile eski versiyona devam edebilirsiniz.");
const QString kUpdaterMissing = QStringLiteral(
    "\\Kuvela\\KuvelaUpdate.exe bulunamadı. Güncellemeyi tamamlamak için programdan çıkın ve \\Kuvela\\prgDosyaları\\ "
    "klasöründe bulunan (Yeni) Kuvela.EXE 'yi  \\Kuvela\\ klasöründeki (Eski) Kuvela.EXE ile değiştirin.");
// For example, failure(53) is the text expected when the server has no notice file.
QString failure(int n) { return QStringLiteral("Bir hata oluştu. Daha sonra tekrar deneyiniz. Hata No: ") + QString::number(n); }

void write(const fs::path& p, const QByteArray& bytes)
{
    // Parent folders are made first. An ASSERT failing in this void helper ends only the helper,
    // not the calling test.
    fs::create_directories(p.parent_path());
    QFile f(fromPath(p));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class NoticeRoadTest : public ::testing::Test, protected test::RecordedWindow {
protected:
    // served_ is declared before server_, so the folder exists when the server is built to serve
    // from it.
    NoticeRoadTest() : server_(toPath(served_.path()))
    {
        window_ = &open();
        // The settings go into Kuvela.ini in the program folder. The notice address points at the
        // served path that serveNotice writes to.
        setting("notice/url", server_.url("/yapimci/kuvela/blob/main/DRIVE.txt"));
        setting("project/page", kPage);
        setting("project/site", "KodDeposu");
        setting("headless", "1");
    }

    // A file written here is served at the matching URL path, "/yapimci/kuvela/blob/main/<name>".
    fs::path served(const QString& name) const { return toPath(served_.path()) / "yapimci/kuvela/blob/main" / toPath(name); }
    void setting(const QString& key, const QString& value)
    {
        QSettings ini(fromPath(programFiles() / "Kuvela.ini"), QSettings::IniFormat);
        // QSettings writes the value when `ini` is destroyed at the end of this call, before the
        // window reads the file.
        ini.setValue(key, value);
    }
    void serveNotice(const QByteArray& text) { write(served(QStringLiteral("DRIVE.txt")), text); }
    int requests() const
    {
        QTemporaryDir d;
        // The server's "/__count" path answers with how many requests it has had. The answer is
        // saved to a temporary file and read back, and -1 means nothing was written.
        Http::get(server_.url(QStringLiteral("/__count")), toPath(d.path()) / "n", HttpOptions{5000, 5000});
        QFile f(d.filePath(QStringLiteral("n")));
        return f.open(QIODevice::ReadOnly) ? f.readAll().toInt() : -1;
    }

    QTemporaryDir served_;
    LocalHttpServer server_;
    Form1* window_ = nullptr;
};

struct RoadCase {
    const char* name;
    QByteArray file;  // empty: the server has none
    QStringList texts;
    bool ended;
};

TEST_F(NoticeRoadTest, OutcomesOfTheHeader)
{
    // A "||0|" flag and a file without a marker both lead to the support-ended text and the end of
    // the program. A newer version ends it after the question, and a missing file (404) gives
    // failure(53).
    const std::vector<RoadCase> cases = {
        {"support ended", "||0|146|||Destek bitti*", {kSupportEnded}, true},
        {"no marker", "duyuru yok\r\n", {kSupportEnded}, true},
        {"newer version refused", "||1|147|||Yeni sürüm*", {kQuestion}, true},
        {"same version", "||1|146|||Bilgi*", {}, false},
        {"older version", "||1|100|||Bilgi*", {}, false},
        {"blank flag", "|| |146|||Bilgi*", {failure(13)}, true},
        {"no notice file (404)", {}, {failure(53)}, true},
    };
    for (const RoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The dialog and end recorders are reset so each case sees only its own results.
        dialogs_->clear();
        *end_ = RecordingProgramEnd();
        // The previous case's notice is removed, so the 404 case really finds no file.
        fs::remove(served(QStringLiteral("DRIVE.txt")));
        if (!c.file.isEmpty())
            serveNotice(c.file);
        window_->indirOku();
        EXPECT_EQ(dialogs_->texts(), c.texts);
        EXPECT_EQ(end_->requested(), c.ended);
        // With the desktop online, panel 8 reads "ON". The notice is fetched into DRIVE.txt in the
        // program folder, as myPath shows.
        EXPECT_EQ(window_->panelText(8), "ON");
        EXPECT_EQ(window_->myPath, fromPath(programFiles() / "DRIVE.txt"));
    }
}

TEST_F(NoticeRoadTest, TheUpdateQuestionDefaultsToNo)
{
    // No answer is queued here, yet the road still ends the program, as in the refused case above.
    serveNotice("||1|147|||*");
    window_->indirOku();
    ASSERT_EQ(dialogs_->shown().size(), 1u);
    const MessageRequest& q = dialogs_->shown().front();
    EXPECT_EQ(q.icon, MsgIcon::Question);
    EXPECT_EQ(q.buttons, MsgButtons::YesNo);
    EXPECT_EQ(q.defaultButton, MsgResult::No);
    EXPECT_EQ(q.title, "Kuvela");
    EXPECT_TRUE(end_->requested());
}

TEST_F(NoticeRoadTest, ANoticeIsShownAndAnnounced)
{
    // The clipboard is filled first, so finding it empty afterwards shows that the road cleared
    // it.
    QGuiApplication::clipboard()->setText(QStringLiteral("panodaki metin"));
    // The header line is quoted, so the commas stay in the notice. "*gizli" is cut off, and
    // "[Mart]" gets its blank line before it.
    serveNotice("satır\r\n\"||1|146|||Bakım: 1, 2 ve 3 [Mart] günleri*gizli\"\r\n");
    window_->indirOku();
    EXPECT_TRUE(dialogs_->texts().isEmpty());
    EXPECT_FALSE(end_->requested());
    EXPECT_EQ(window_->Text21->toPlainText(), "Bakım: 1, 2 ve 3 \n\n[Mart] günleri");
    EXPECT_FALSE(window_->Label26->isHidden());
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
    EXPECT_FALSE(fs::exists(programFiles() / "DRIVE.txt")) << "the local copy goes after reading";
    EXPECT_EQ(window_->myUrl, server_.url("/yapimci/kuvela/blob/main/DRIVE.txt"));
}

TEST_F(NoticeRoadTest, ALongNoticeIsCutAndAnEmptyOneNotAnnounced)
{
    // 4500 characters are cut to 3991, as in the header test, and the notice is still announced.
    serveNotice("||1|146|||" + QByteArray(4500, 'n'));
    window_->indirOku();
    EXPECT_EQ(window_->Text21->toPlainText().size(), 3991);
    EXPECT_FALSE(window_->Label26->isHidden());

    // A fresh window is opened so Label26 does not keep its visible state from the first read.
    window_ = &open();
    serveNotice("||1|146|||*");
    window_->indirOku();
    EXPECT_TRUE(window_->Text21->toPlainText().isEmpty());
    EXPECT_TRUE(window_->Label26->isHidden());
}

TEST_F(NoticeRoadTest, OfflineNothingIsFetched)
{
    serveNotice("||0|146|||*");
    // With the desktop offline, panel 8 reads "OFF". The server sees no request, and no dialog or
    // program end follows.
    desktop_->online = false;
    window_->indirOku();
    EXPECT_EQ(window_->panelText(8), "OFF");
    EXPECT_EQ(requests(), 0);
    EXPECT_TRUE(dialogs_->texts().isEmpty());
    EXPECT_FALSE(end_->requested());
}

TEST_F(NoticeRoadTest, WithoutANoticeAddressTheStepIsSkipped)
{
    // An empty notice address skips the whole step, even though a notice that would end support is
    // being served.
    setting("notice/url", "");
    serveNotice("||0|146|||*");
    window_->indirOku();
    EXPECT_EQ(requests(), 0);
    EXPECT_TRUE(dialogs_->texts().isEmpty());
    EXPECT_FALSE(end_->requested());
}

TEST_F(NoticeRoadTest, AStalledServerEndsInTheErrorRoadNotAHang)
{
    // The "/__hang" path never answers. With the time-out setting at 1, the read fails well within
    // the 10 s bound and takes the error road with failure(1052).
    setting("notice/url", server_.url("/__hang/DRIVE.txt"));
    setting("http/timeout", "1");
    QElapsedTimer t;
    t.start();
    window_->indirOku();
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_EQ(dialogs_->texts(), QStringList{failure(1052)});
    EXPECT_TRUE(end_->requested());
}

// ---- the new version, through the HTTP layer ------------------------------------------------

class NewVersionTest : public NoticeRoadTest {
protected:
    NewVersionTest()
    {
        // A newer version is served and Yes is queued, so the question leads to the download.
        serveNotice("||1|147|||Yeni sürüm çıktı*");
        dialogs_->queueAnswerForTests(MsgResult::Yes);
    }
    fs::path newProgram() const { return programFiles() / "Kuvela.exe"; }
    fs::path updaterMark() const { return home_ / QStringLiteral("güncelleyici-çalıştı"); }
    // A shell script named KuvelaUpdate.exe is placed in the program folder. It writes its working
    // directory into a mark file next to itself, so the test can see that it ran and from where.
    // The owner's permissions are added so it can be executed.
    void installUpdater()
    {
        const fs::path updater = home_ / QStringLiteral("KuvelaUpdate.exe");
        write(updater, "#!/bin/sh\npwd > \"$(dirname \"$0\")/güncelleyici-çalıştı\"\n");
        fs::permissions(updater, fs::perms::owner_all, fs::perm_options::add);
    }
    bool waitFor(const fs::path& p)
    {
        // The updater runs as a separate process, so its mark is polled every 50 ms for up to 10
        // s.
        QElapsedTimer t;
        t.start();
        while (!fs::exists(p) && t.elapsed() < 10000)
            QThread::msleep(50);
        return fs::exists(p);
    }
};

TEST_F(NewVersionTest, TheUpdaterTakesOverWhenTheNewProgramArrived)
{
    write(served(QStringLiteral("Kuvela.exe")), QByteArray(20000, 'K'));
    installUpdater();
    window_->indirOku();
    EXPECT_EQ(dialogs_->texts(), (QStringList{kQuestion, kDownloaded}));
    // The download is the served file byte for byte in size, 20000 bytes.
    EXPECT_EQ(fs::file_size(newProgram()), 20000u);
    ASSERT_TRUE(waitFor(updaterMark()));
    QFile mark(fromPath(updaterMark()));
    ASSERT_TRUE(mark.open(QIODevice::ReadOnly));
    // The mark holds the updater's working directory, which must be the program folder. The
    // program then ends with code 0.
    EXPECT_EQ(toPath(QString::fromUtf8(mark.readAll()).trimmed()), home_.path()) << "started from the program folder";
    EXPECT_TRUE(end_->requested());
    EXPECT_EQ(end_->code(), 0);
}

TEST_F(NewVersionTest, WithoutTheUpdaterTheProgramGoesOn)
{
    write(served(QStringLiteral("Kuvela.exe")), QByteArray(100, 'K'));
    window_->indirOku();
    // Without the updater the third message, an exclamation, tells the user to swap the program by
    // hand. The program keeps running, and the notice copy is still removed.
    EXPECT_EQ(dialogs_->texts(), (QStringList{kQuestion, kDownloaded, kUpdaterMissing}));
    EXPECT_EQ(dialogs_->shown().back().icon, MsgIcon::Exclamation);
    EXPECT_TRUE(fs::exists(newProgram()));
    EXPECT_FALSE(end_->requested());
    EXPECT_FALSE(fs::exists(programFiles() / "DRIVE.txt"));
}

TEST_F(NewVersionTest, NoNewProgramNoUpdater)
{
    // No Kuvela.exe is served, so the download fails. The second message names the expected file
    // in native separators, and the program is not ended.
    installUpdater();  // there, but must not start without the new program
    window_->indirOku();
    const QStringList texts = dialogs_->texts();
    // Nothing came, so nothing is said to have come.
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[1].startsWith("Yeni versiyon indirilemedi: "));
    EXPECT_TRUE(texts[1].contains(QDir::toNativeSeparators(fromPath(newProgram())))) << texts[1].toStdString();
    EXPECT_FALSE(end_->requested());
    // The pause gives an updater that was started by mistake time to leave its mark.
    QThread::msleep(300);
    EXPECT_FALSE(fs::exists(updaterMark()));
}

TEST_F(NewVersionTest, AnUnreachableAddressEndsInTheErrorRoad)
{
    // Nothing answers at this address, so the download ends in the error road. The program ends
    // with code 1 and the updater never runs.
    setting("update/url", "http://127.0.0.1:9/Kuvela.exe");
    installUpdater();
    window_->indirOku();
    const QStringList texts = dialogs_->texts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0], kQuestion);
    EXPECT_TRUE(texts[1].startsWith("Bir hata oluştu. Daha sonra tekrar deneyiniz. Hata No: ")) << texts[1].toStdString();
    EXPECT_TRUE(end_->requested());
    EXPECT_EQ(end_->code(), 1);
    QThread::msleep(300);
    EXPECT_FALSE(fs::exists(updaterMark()));
}

} // namespace
} // namespace kuvela
