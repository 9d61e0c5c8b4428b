// The install road from the window's buttons, on temporary folders.
#include "setup/setup_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QThread>

namespace kuvela::setup::test {
namespace {

using kuvela::test::zipFile;
using kuvela::test::zipLink;

// kQuestion is the driver-script question each road asks. kDone and kIncomplete are the two
// endings shown in Text12. kCloseHint is Text14's text once the road has run.
const QString kQuestion = QStringLiteral("Chrome bağlantı ayarları şimdi yapılsın mı ? (EVET önerilir.)");
const QString kDone = QStringLiteral("Kurulum işlemleri tamamlandı !");
const QString kIncomplete = QStringLiteral("Kurulum tamamlanamadı !");
const QString kCloseHint =
    QStringLiteral("Lütfen şimdi Kapat butonu ile Kur'u kapatın, Kuvela otomatik olarak başlatılacaktır.");

// Names of files and folders alike, without "." and "..", sorted by name.
QStringList entries(const fs::path& folder)
{
    return QDir(fromPath(folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
}

class SetupRoadTest : public SetupFixture {};

TEST_F(SetupRoadTest, FreshRunWithTheTableBuildsTheProgramFolder)
{
    // The driver comes from the table, and the served package for 112.0.5615.49 holds an
    // executable driver (mode 0755) and a licence file.
    useTable();
    servePackage(QStringLiteral("112.0.5615.49"),
                 {zipFile("chromedriver", "#!/bin/sh\necho 'ChromeDriver 112.0.5615.49'\n", 0755),
                  zipFile("LICENSE.chromedriver", "lisans")});
    fs::permissions(delivery_ / "DATA.xlsx", fs::perms::owner_read | fs::perms::group_read, fs::perm_options::replace);
    auto form = runSetup();

    // The only dialog is the driver-script question, with No as its default and a title made of
    // the version followed by "KuvelaKur ".
    EXPECT_EQ(dialogs_->texts(), QStringList{kQuestion});
    EXPECT_EQ(dialogs_->shown().front().defaultButton, MsgResult::No);
    EXPECT_EQ(dialogs_->shown().front().title, QStringLiteral("v1.4.6KuvelaKur "));
    EXPECT_EQ(form->road().failed, QStringList());
    EXPECT_EQ(form->road().absent, QStringList{"KuvelaUpdate"});  // this delivery has no updater
    EXPECT_EQ(form->Text12->toPlainText(), kDone);
    EXPECT_EQ(form->Text13->toPlainText(),
              QStringLiteral("Gerekli Windows bileşenleri masaüstü\\Kuvela\\prgDosyaları klasörüne başarıyla kaydedildi !"));
    EXPECT_EQ(form->Text14->toPlainText(), kCloseHint);
    EXPECT_FALSE(form->Command3->isHidden());
    EXPECT_TRUE(form->Command1->isHidden());
    EXPECT_TRUE(form->Command2->isHidden());

    // Sorted by QDir::Name, so the uppercase names come before "kuvela" and "prgDosyaları".
    EXPECT_EQ(entries(program()), (QStringList{"Data", QStringLiteral("Firmalarım"), "Raporlar", "Yedek", "kuvela",
                                               QStringLiteral("prgDosyaları")}));
    EXPECT_TRUE(isExecutable(program() / "kuvela"));
    EXPECT_EQ(readAll(program() / "kuvela"), readAll(delivery_ / "kuvela"));
    EXPECT_EQ(readAll(program() / "Data" / "DATA.xlsx"), "starter workbook");
    // Copied from read-only media, the workbook can still be saved by the program.
    EXPECT_NE(fs::status(program() / "Data" / "DATA.xlsx").permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_EQ(entries(programFiles()), (QStringList{"ChromeDriverVersiyon.txt", "KuvelaLogo.jpg"}));
    EXPECT_EQ(readAll(programFiles() / "KuvelaLogo.jpg"), "logo");
    // The recorded driver version is the browser's major in brackets, ended by CR LF.
    EXPECT_EQ(readAll(versionFile()), "[112]\r\n");
    // The package was fetched whole and unpacked beside install.sh, the driver executable.
    const fs::path driver = delivery_ / "Kuvela-Nadrik" / "chromedriver";
    EXPECT_TRUE(isExecutable(driver));
    EXPECT_FALSE(isExecutable(delivery_ / "Kuvela-Nadrik" / "LICENSE.chromedriver"));
    // The address is the served version folder followed by chromedriver_linux64.zip.
    EXPECT_EQ(form->road().driverAddress, server_.url(QStringLiteral("/112.0.5615.49/chromedriver_linux64.zip")));

    const fs::path shortcut = desktop_ / "Kuvela.desktop";
    // The Exec path is quoted, and every % in it is doubled to %%, as desktop entries require.
    EXPECT_EQ(QString::fromUtf8(readAll(shortcut)),
              QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\nName=Kuvela\nComment=eBelge Movraanı\n"
                             "Exec=\"") +
                  fromPath(program() / "kuvela").replace(QStringLiteral("%"), QStringLiteral("%%")) +
                  QStringLiteral("\"\nTerminal=false\n"));
    EXPECT_TRUE(isExecutable(shortcut));
    EXPECT_FALSE(end_->requested());
}

TEST_F(SetupRoadTest, SecondRunKeepsTheWorkbookAndFillsInMissingFolders)
{
    // A workbook with arbitrary bytes must survive byte for byte.
    const QByteArray kept("the user's own workbook \x01\x02");
    write(program() / "Data" / "DATA.xlsx", kept);
    write(program() / "Raporlar" / "rapor.txt", "rapor");
    write(program() / "kuvela", "old program", true);
    write(versionFile(), "[111]\r\n");
    auto form = runSetup();

    EXPECT_EQ(readAll(program() / "Data" / "DATA.xlsx"), kept);
    // The second of the two dialogs is the notice that the old workbook is kept, shown as
    // information under the title "v1.4.6Kuvela ".
    ASSERT_EQ(dialogs_->shown().size(), 2u);
    const MessageRequest& keep = dialogs_->shown()[1];
    EXPECT_EQ(keep.text, QStringLiteral("Eski bir Veritabanı dosyası tespit edildi, veri kaybı olmaması için eski "
                                        "dosyanız korunacaktır."));
    EXPECT_EQ(keep.title, QStringLiteral("v1.4.6Kuvela "));
    EXPECT_EQ(keep.icon, MsgIcon::Information);
    EXPECT_EQ(readAll(program() / "Raporlar" / "rapor.txt"), "rapor");
    for (const char* folder : {"Firmalarım", "prgDosyaları", "Yedek"})
        EXPECT_TRUE(fs::is_directory(program() / fs::u8path(folder))) << folder;
    // The old program is replaced by the delivered one, and the file "kuvela.kur-yeni" is gone
    // afterwards.
    EXPECT_EQ(readAll(program() / "kuvela"), readAll(delivery_ / "kuvela"));
    EXPECT_FALSE(fs::exists(program() / "kuvela.kur-yeni"));
    EXPECT_EQ(readAll(versionFile()), "[112]\r\n");  // the system driver matches the browser
    EXPECT_EQ(form->Text12->toPlainText(), kDone);
}

TEST_F(SetupRoadTest, UnsupportedBrowserVersionsAreSaidAndRecorded)
{
    useTable();
    // The bracketed record holds three characters of the version in both cases: "113" for
    // 113.0.5672.63 and "99." for 99.0.4844.51.
    const std::vector<std::pair<QString, QByteArray>> cases = {{"113.0.5672.63", "[113]\r\n"},
                                                              {"99.0.4844.51", "[99.]\r\n"}};
    for (const auto& [version, record] : cases) {
        SCOPED_TRACE(version.toStdString());
        // Each case starts with no dialogs and no program folder, so the cases do not see each
        // other's results.
        dialogs_->clear();
        fs::remove_all(program());
        setBrowser(version);
        auto form = runSetup();
        ASSERT_EQ(dialogs_->shown().size(), 2u);
        EXPECT_EQ(dialogs_->shown()[0].text,
                  QStringLiteral(" Chrome Tarayıcı versiyonu 100.x ile 112.x arası destekleniyor. Sizin versiyonunuz: ") +
                      version + QStringLiteral(" lütfen destek isteyiniz. destek@example.com"));
        // The version message has no icon and comes before the script question. The road still
        // ends as done, and with nothing fetched there is no driver address.
        EXPECT_EQ(dialogs_->shown()[0].icon, MsgIcon::None);
        EXPECT_EQ(dialogs_->shown()[1].text, kQuestion);
        EXPECT_EQ(readAll(versionFile()), record);
        EXPECT_EQ(form->Text12->toPlainText(), kDone);
        EXPECT_TRUE(form->road().driverAddress.isEmpty());
    }
}

// The browser is judged before anything is made, and the folders go where the desktop
// is when the road makes them.
TEST_F(SetupRoadTest, FoldersAfterTheBrowserCheckOnTheDesktopReadAgain)
{
    useTable();
    setBrowser(QStringLiteral("113.0.5672.63"));
    const fs::path later = base() / toPath(QStringLiteral("yeni masaüstü"));
    SetupContext c = context();
    // Each time the road reads the desktop it gets "later", a folder other than desktop_, so
    // whatever is made shows up only there.
    c.places.readDesktop = [&] { return later; };
    std::vector<bool> folderThere;
    // Records, at each dialog, whether the Kuvela folder exists yet. It is absent at the version
    // message and present at the script question.
    dialogs_->onShow = [&](const MessageRequest&) { folderThere.push_back(fs::exists(later / "Kuvela")); };
    KurForm form(c);
    form.Command1->click();
    EXPECT_EQ(folderThere, (std::vector<bool>{false, true}));  // the version message, then the script question
    EXPECT_TRUE(fs::is_regular_file(later / "Kuvela" / "kuvela"));
    EXPECT_TRUE(fs::exists(later / "Kuvela.desktop"));
    // The program folder under the original desktop is never made.
    EXPECT_FALSE(fs::exists(program()));
    form.Command3->click();
    // Close starts the program from where the road actually installed it.
    EXPECT_EQ(launcher_.starts, QStringList{fromPath(later / "Kuvela" / "kuvela")});
}

// A program folder that cannot be made stops the road at once with one line; a copy
// that fails names its target.
TEST_F(SetupRoadTest, FolderAndCopyFailuresNameWhatFailed)
{
    // A regular file where the program folder belongs makes the folder impossible to create. The
    // road stops with one failed line and no dialog. Close stays hidden and the exit button stays
    // usable, and neither the shortcut nor the version file is made.
    write(program(), "a file where the folder goes");
    auto stopped = runSetup();
    EXPECT_EQ(dialogs_->texts(), QStringList());
    EXPECT_EQ(stopped->road().failed, QStringList{QStringLiteral("Program klasörü oluşturulamadı: ") + fromPath(program())});
    EXPECT_EQ(stopped->Text12->toPlainText(), kIncomplete);
    EXPECT_EQ(stopped->Text13->toPlainText(), stopped->road().failed.join(u'\n'));
    EXPECT_TRUE(stopped->Command3->isHidden());
    EXPECT_FALSE(stopped->Command2->isHidden());
    EXPECT_TRUE(stopped->Command2->isEnabled());
    EXPECT_FALSE(fs::exists(desktop_ / "Kuvela.desktop"));
    EXPECT_FALSE(fs::exists(versionFile()));

    // Now a non-empty folder stands where the program binary goes, so the copy fails and names its
    // target.
    fs::remove(program());
    write(program() / "kuvela" / "içinde", "a folder where the program goes");
    auto copied = runSetup();
    EXPECT_EQ(copied->road().failed, QStringList{QStringLiteral("Program kopyalanamadı: ") + fromPath(program() / "kuvela")});
    EXPECT_EQ(copied->Text12->toPlainText(), kIncomplete);
}

TEST_F(SetupRoadTest, NoBrowserEndsTheSetupWithNothingMade)
{
    // Points the browser setting at a file that does not exist.
    env_.set("KUVELA_BROWSER_BINARY", fromPath(base() / "yok" / "chromium"));
    auto form = runSetup();
    EXPECT_EQ(dialogs_->texts(),
              QStringList{QStringLiteral(" Chrome yüklü değil ! Öncelikle Chrome Browser kurulumu yapınız. Daha sonra "
                                         "KuvelaKur 'u yeniden çalıştırınız.")});
    EXPECT_EQ(dialogs_->shown().front().icon, MsgIcon::Information);
    EXPECT_TRUE(end_->requested());
    // Nothing at all is left on the desktop.
    EXPECT_EQ(entries(desktop_), QStringList());

    // A browser that prints its version only on standard error counts as none.
    write(base() / "bin" / "chromium", "#!/bin/sh\necho 'Chromium 112.0.5615.49' >&2\n", true);
    EXPECT_EQ(browserVersion(fromPath(base() / "bin" / "chromium")), QString());
}

// A driver that cannot be had: the rest goes in, the step is said and listed, and the
// version recorded by an earlier run is taken away.
TEST_F(SetupRoadTest, DriverFailuresAreSaidListedAndLeaveNoRecord)
{
    // download is the start of every message after the first case; mismatch is the message when
    // the system driver is the wrong version.
    const QString download = QStringLiteral("Kurulum sırasında hata oluştu ! Hata No: ");
    const QString mismatch = QStringLiteral(" Chrome sürücüsü bulunamadı veya sürümü uyuşmuyor ! chromium-driver paketini "
                                            "kurunuz. Tarayıcı sürümünüz: 112.0.5615.49");
    struct Case {
        const char* name;
        QString systemDriver; // set: the system's driver is used, not the table
        QJsonArray package;   // empty: nothing served (404)
        QString message;
        QString outside;      // a file the archive must not have written
        QString listed;       // how the failed step starts in the list
    };
    // "../evil" would land at delivery_/evil if unpacked beside install.sh. The link entry must
    // not be unpacked. A driver without its execute bit is reported like a package with no driver
    // at all.
    const std::vector<Case> cases = {
        {"system driver of another version", QStringLiteral("111.0.5563.19"), {}, mismatch, {},
         QStringLiteral("Chrome sürücüsü bulunamadı veya sürümü uyuşmuyor: ")},
        {"404", {}, {}, download + "404", {}, QStringLiteral("Chrome sürücüsü indirilemedi (Hata No: 404): ")},
        {"zip-slip", {}, {zipFile("chromedriver", "x", 0755), zipFile("../evil", "kötü")}, download + "1022",
         QStringLiteral("evil"), QStringLiteral("Chrome sürücüsü açılamadı (Hata No: 1022): ")},
        {"link", {}, {zipLink("chromedriver", "/usr/bin/sh")}, download + "1022", {},
         QStringLiteral("Chrome sürücüsü açılamadı (Hata No: 1022): ")},
        {"no driver in the package", {}, {zipFile("LICENSE.chromedriver", "lisans")}, download + "53", {},
         QStringLiteral("Chrome sürücüsü kullanılamıyor (Hata No: 53): Pakette sürücü yok: chromedriver")},
        {"a driver that cannot run", {}, {zipFile("chromedriver", "#!/bin/sh\necho 'ChromeDriver 112.0.5615.49'\n")},
         download + "53", {}, QStringLiteral("Chrome sürücüsü kullanılamıyor (Hata No: 53): Pakette sürücü yok: chromedriver")},
        {"a driver of another major", {}, {zipFile("chromedriver", "#!/bin/sh\necho 'ChromeDriver 111.0.5563.19'\n", 0755)},
         download + "1032", {},
         QStringLiteral("Chrome sürücüsü kullanılamıyor (Hata No: 1032): Paketteki sürücünün sürümü tarayıcıya uymuyor: "
                        "111.0.5563.19")},
    };
    // Each case clears the program, the served package, any unpacked driver and the shortcut left
    // by the previous case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs_->clear();
        fs::remove_all(program());
        fs::remove_all(served_ / "112.0.5615.49");
        fs::remove(delivery_ / "Kuvela-Nadrik" / "chromedriver");
        fs::remove(desktop_ / "Kuvela.desktop");
        if (c.systemDriver.isEmpty())
            useTable();
        else
            setSystemDriver(c.systemDriver);
        if (!c.package.isEmpty())
            servePackage(QStringLiteral("112.0.5615.49"), c.package);
        // Written beforehand, so the case can check that a failed driver step removes an earlier
        // record.
        write(versionFile(), "[112]\r\n");
        auto form = runSetup();
        // The failure message comes first and the script question second, which shows the road
        // went on after the failure.
        ASSERT_EQ(dialogs_->texts().size(), 2);
        EXPECT_EQ(dialogs_->texts()[0], c.message);
        EXPECT_EQ(dialogs_->texts()[1], kQuestion);  // the road went on
        EXPECT_FALSE(fs::exists(versionFile()));
        EXPECT_EQ(form->Text12->toPlainText(), kIncomplete);
        EXPECT_EQ(form->road().failed.size(), 1) << form->road().failed.join(u'\n').toStdString();
        EXPECT_TRUE(form->Text13->toPlainText().startsWith(c.listed)) << form->Text13->toPlainText().toStdString();
        EXPECT_EQ(form->Text14->toPlainText(), kCloseHint);
        EXPECT_FALSE(form->Command3->isHidden());
        // symlink_status counts even a dangling link, so no link or file may be left at the driver
        // path.
        EXPECT_FALSE(fs::exists(fs::symlink_status(delivery_ / "Kuvela-Nadrik" / "chromedriver")));
        if (!c.outside.isEmpty())
            EXPECT_FALSE(fs::exists(delivery_ / toPath(c.outside)));
        // Everything else went in.
        EXPECT_EQ(readAll(program() / "Data" / "DATA.xlsx"), "starter workbook");
        EXPECT_TRUE(fs::exists(desktop_ / "Kuvela.desktop"));
    }
}

TEST_F(SetupRoadTest, TheDriverScriptStartsOnlyOnYes)
{
    const QString script = fromPath(delivery_ / "Kuvela-Nadrik" / "install.sh");
    // With no answer queued, the script question takes its default and nothing is started.
    runSetup();
    EXPECT_EQ(launcher_.starts, QStringList());

    dialogs_->queueAnswerForTests(MsgResult::Yes);
    auto yes = runSetup();
    // The launcher gets the script run by sh, with its full path.
    EXPECT_EQ(launcher_.starts, QStringList{QStringLiteral("sh ") + script});
    EXPECT_EQ(yes->Text12->toPlainText(), kDone);

    // Asked for but missing from the delivery: a failed step.
    fs::remove(delivery_ / "Kuvela-Nadrik" / "install.sh");
    dialogs_->queueAnswerForTests(MsgResult::Yes);
    auto missing = runSetup();
    EXPECT_EQ(launcher_.starts.size(), 1);
    EXPECT_EQ(missing->Text12->toPlainText(), kIncomplete);
    EXPECT_TRUE(missing->Text13->toPlainText().contains(script));
}

TEST_F(SetupRoadTest, MissingComponentsAreListedCopiedAndOfferedForRegistration)
{
    // With every component missing, Text13 lists them one per line after a leading newline.
    FakeComponentLayer fake;
    fake.missing = componentNames();
    components_ = &fake;
    {
        KurForm every(context());
        EXPECT_EQ(every.Text13->toPlainText(), QStringLiteral("\n") + componentNames().join(u'\n'));
    }

    fake.missing = QStringList{"MSCOMCTL.OCX", "MSCOMCTL.SRG"};
    KurForm form(context());
    EXPECT_EQ(form.Text13->toPlainText(), QStringLiteral("\nMSCOMCTL.OCX\nMSCOMCTL.SRG"));
    EXPECT_TRUE(form.Text12->toPlainText().startsWith(QStringLiteral("Kuvela çalışabilmek için")));
    EXPECT_TRUE(form.Text14->toPlainText().contains(QStringLiteral("'YÖNETİCİ'")));
    QStringList boxes;
    for (QLineEdit* box : form.Text1)
        boxes << box->text();
    // Only the boxes at the places of the two missing components are filled; the other five stay
    // empty.
    EXPECT_EQ(boxes, (QStringList{"", "", "", "MSCOMCTL.OCX", "", "MSCOMCTL.SRG", ""}));

    // Queued answers are used in dialog order. Only the OCX gets a registration question, so only
    // it gets a regsvr32 command.
    dialogs_->queueAnswerForTests(MsgResult::No);   // driver script
    dialogs_->queueAnswerForTests(MsgResult::Ok);   // "Registering işlemleri başlatılıyor ..."
    dialogs_->queueAnswerForTests(MsgResult::Yes);  // MSCOMCTL.OCX
    form.Command1->click();
    EXPECT_EQ(readAll(programFiles() / "MSCOMCTL.OCX"), "MSCOMCTL.OCX");
    EXPECT_EQ(readAll(programFiles() / "MSCOMCTL.SRG"), "MSCOMCTL.SRG");
    // The logo is copied before the missing components.
    EXPECT_EQ(fake.copied, (QStringList{"KuvelaLogo.jpg", "MSCOMCTL.OCX", "MSCOMCTL.SRG"}));
    EXPECT_EQ(fake.commands, QStringList{"regsvr32 /s C:\\Windows\\SysWOW64\\MSCOMCTL.OCX"});
    EXPECT_EQ(dialogs_->texts(), (QStringList{kQuestion, "Registering işlemleri başlatılıyor ...",
                                              "MSCOMCTL.OCX Register edilsin mi ? (EVET önerilir)",
                                              "Registering işlemleri tamamlandı ..."}));
    EXPECT_EQ(form.Text12->toPlainText(), kDone);

    // Without the rights for the system folder: the step ends naming the target.
    fake.refuseCopies = true;
    KurForm refused(context());
    refused.Command1->click();
    EXPECT_EQ(refused.road().failed,
              QStringList{"Sistem klasörüne kopyalanamadı: C:\\Windows\\SysWOW64\\ChromeDriverVersiyon.txt"});

    // On Linux nothing is missing and nothing is asked about.
    components_ = &linuxComponents_;
    KurForm onLinux(context());
    EXPECT_EQ(onLinux.Text13->toPlainText(), QString());
    EXPECT_EQ(onLinux.Text14->toPlainText(), QStringLiteral("Bir sonraki kurulum aşamasına geçmek için Devam butonunu tıklayın."));
    EXPECT_FALSE(end_->requested());
    // The exit button requests the program end.
    onLinux.Command2->click();  // "Kurulumdan Çık"
    EXPECT_TRUE(end_->requested());
}

TEST_F(SetupRoadTest, CloseStartsTheInstalledProgramOrSaysWhyNot)
{
    // A real launcher, so the installed file is actually run.
    Launcher real;
    SetupContext c = context();
    c.launcher = &real;
    KurForm form(c);
    form.Command1->click();
    ASSERT_FALSE(form.Command3->isHidden());

    // With the program removed, Close reports error 53 under the setup title and does not end the
    // setup.
    fs::remove(program() / "kuvela");
    form.Command3->click();
    EXPECT_EQ(dialogs_->texts().last(), QStringLiteral("Program başlatma sırasında hata oluştu ! Hata No: 53"));
    EXPECT_EQ(dialogs_->shown().back().title, QStringLiteral("v1.4.6KuvelaKur "));
    EXPECT_FALSE(end_->requested());

    // A script that writes started.txt beside itself.
    write(program() / "kuvela", "#!/bin/sh\necho started > \"$(dirname \"$0\")/started.txt\"\n", true);
    form.Command3->click();
    // Close requests the end. The started program runs on its own, so the file is polled every 20
    // ms for up to 10 s.
    EXPECT_TRUE(end_->requested());
    QElapsedTimer t;
    t.start();
    while (!fs::exists(program() / "started.txt") && t.elapsed() < 10000)
        QThread::msleep(20);
    EXPECT_EQ(readAll(program() / "started.txt"), "started\n");
}

} // namespace
} // namespace kuvela::setup::test
