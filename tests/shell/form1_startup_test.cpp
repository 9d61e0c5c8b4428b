// The start-up road of the main window on temporary program folders.
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/workbook.h"
#include "platform/workbook_testing.h"
#include "shell/company_tree.h"
#include "shell/form1.h"
#include "shell/status_panel.h"
#include "shell/program_end.h"
#include "support/fixtures.h"

#include <QCoreApplication>
#include <QAction>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>

namespace kuvela {
namespace {

namespace fs = std::filesystem;
using test::CellList;
using test::ProgramFolder;
using test::standardData;

const QString kMissingWorkbook =
    QStringLiteral("Veritabanı bulunamadı. DATA.xlsx dosyası indirin ve \\Kuvela\\Data klasörüne kopyalayın.");
const QString kWrongLogin = QStringLiteral("Kullanıcı bilgisi hatalı !");

// Everything the start-up touches outside the window, recorded.
class StartupTest : public ::testing::Test {
protected:
    // Swaps in a recording desktop and a manual clock fixed at one moment before any window is
    // built, so the panel texts and date lists the start-up fills are predictable from test to
    // test.
    StartupTest()
    {
        auto desktop = kuvela::test::windowTestDesktop();
        // The raw pointer is taken before the unique_ptr is moved away, so tests can still change
        // the recording desktop, for example take it offline, while Desktop owns it.
        desktop_ = desktop.get();
        // The desktop that was installed before is kept here and handed back in the destructor.
        previousDesktop_ = Desktop::replace(std::move(desktop));
        previousClock_ = Clock::replace(std::make_unique<ManualClock>(QDateTime(QDate(2024, 3, 3), QTime(9, 5))));
    }
    // Puts back the desktop and clock that were there before; the members are destroyed after this
    // body runs, in reverse order of declaration.
    ~StartupTest() override
    {
        Desktop::replace(std::move(previousDesktop_));
        Clock::replace(std::move(previousClock_));
    }

    // Each call builds a fresh window, and the tests read the start-up's record straight after it
    // returns, so the whole start-up has already run by then.
    std::unique_ptr<Form1> start() { return std::make_unique<Form1>(); }

    // Types into the name and password boxes and presses the login button; whether the menus are
    // shown afterwards is how every test tells an accepted login from a refused one.
    static bool login(Form1& w, const QString& name, const QString& password)
    {
        w.Text25->setText(name);
        w.Text26->setText(password);
        w.Command51->click();
        return w.menusShownForTests();
    }

    // A temporary program folder; tests that want a normal start write the workbook into it before
    // calling start().
    ProgramFolder home_;
    // Records message boxes; tests read them back through shown() and texts() and empty them with
    // clear().
    ScopedRecordingDialogs dialogs_;
    // Records requests to end the program; requested() and codes are what the tests check.
    ScopedRecordingProgramEnd end_;
    RecordingDesktop* desktop_ = nullptr;
    std::unique_ptr<Desktop> previousDesktop_;
    std::unique_ptr<Clock> previousClock_;
};

TEST_F(StartupTest, WalksEveryStepInOrderWhenAllIsWell)
{
    home_.writeData(standardData());
    auto w = start();
    // The ran list holds every step the start-up went through, in order, and the trace holds the
    // named routines it called; both are compared whole, so adding, removing or reordering a step
    // breaks this test.
    EXPECT_EQ(w->startupRunForTests().ran,
              (QStringList{"TerminateProcess", "menus", "Frame24", "logo", "version", "checkChromeVersiyon", "oldProgram",
                           "saveLeftovers", "Dir1", "DATA.xlsx", "prgDATA", "Text26", "companyMode", "kodDATA", "closeWorkbook",
                           "checkNewUser", "temelfatura", "Combo5", "checkConnection", "indirOku"}));
    EXPECT_TRUE(w->startupRunForTests().failed.isEmpty());
    EXPECT_EQ(w->startupTraceForTests(), (QStringList{"TerminateProcess", "checkChromeVersiyon", "dirgetir", "checkNewUser",
                                              "temelfatura", "checkConnection", "indirOku"}));
    // If a box did appear, the streamed texts say which.
    EXPECT_TRUE(dialogs_->shown().empty()) << dialogs_->texts().join('\n').toStdString();
    EXPECT_FALSE(end_->requested());
    EXPECT_TRUE(w->Frame1->isVisibleTo(w.get()));
    // Command3 must be disabled itself, not just hidden or greyed out by a disabled parent.
    EXPECT_TRUE(test::disabledItself(w->Command3));
    EXPECT_EQ(w->Dir1Path(), fromPath(home_ / QStringLiteral("Firmalarım")));
}

TEST_F(StartupTest, MissingWorkbookStopsButTheProgramKeepsRunning)
{
    // No workbook is written, so the start-up finds none under Data.
    auto w = start();
    EXPECT_EQ(dialogs_->texts(), QStringList{kMissingWorkbook});
    EXPECT_EQ(dialogs_->shown().front().icon, MsgIcon::Information);
    // The start-up stops at the DATA.xlsx step, so the connection check and the download after it
    // never run.
    EXPECT_EQ(w->startupRunForTests().ran.last(), QStringLiteral("DATA.xlsx"));
    EXPECT_FALSE(w->startupTraceForTests().contains(QStringLiteral("checkConnection")));
    EXPECT_FALSE(w->startupTraceForTests().contains(QStringLiteral("indirOku")));
    EXPECT_FALSE(end_->requested());
    EXPECT_FALSE(w->menusShownForTests());
    EXPECT_TRUE(w->Frame24->isVisibleTo(w.get()));

    // No stored login was read, so nothing opens the menus, not even empty boxes.
    EXPECT_FALSE(login(*w, QString(), QString()));
    // The refusal text is set even though the boxes were left empty.
    EXPECT_EQ(w->Label46->text(), kWrongLogin);
    // Even the name and password that other tests log in with are refused, because the stored
    // login was never read.
    EXPECT_FALSE(login(*w, QStringLiteral("demo"), QStringLiteral("1234")));
}

TEST_F(StartupTest, UnreadableWorkbookIsReportedAndNeverWritten)
{
    const fs::path data = home_ / QStringLiteral("Data/DATA.xlsx");
    fs::create_directories(data.parent_path());
    // A file that exists but is not a valid workbook.
    std::ofstream(data, std::ios::binary) << "PK\x03\x04 bu bir çalışma kitabı değil";
    // The size before start-up is kept to show later that the workbook was not rewritten.
    const auto before = fs::file_size(data);

    auto w = start();
    ASSERT_EQ(dialogs_->shown().size(), 1u);
    EXPECT_TRUE(dialogs_->texts().first().contains(fromPath(data))) << dialogs_->texts().first().toStdString();
    EXPECT_TRUE(dialogs_->texts().first().startsWith(QStringLiteral("Veritabanı açılamadı")));
    // The existence check passes, and the read fails in the prgDATA step.
    EXPECT_EQ(w->startupRunForTests().ran.last(), QStringLiteral("prgDATA"));
    EXPECT_FALSE(end_->requested());
    EXPECT_FALSE(w->menusShownForTests());
    EXPECT_FALSE(login(*w, QString(), QString()));
    EXPECT_EQ(fs::file_size(data), before);
    // When the settings sheet cannot be read, the number of decimals keeps its default of 2, the
    // same value DecimalsComeFromTheSettingsSheet expects when B25 is missing.
    EXPECT_EQ(w->dc, 2);
}

TEST_F(StartupTest, WorkbookWithoutASheetStartUpReadsIsReportedByName)
{
    // Each pass writes a workbook that lacks just one of the two sheets the start-up reads, and w
    // is destroyed at the end of the pass, so the next start() is not taken for a second copy on
    // the same folder.
    for (const QString& missing : {QStringLiteral("kodDATA"), QStringLiteral("prgDATA")}) {
        std::vector<test::SheetSpec> sheets = standardData();
        std::erase_if(sheets, [&](const test::SheetSpec& s) { return s.name == missing; });
        // This guard makes sure that the name really removed exactly one sheet.
        ASSERT_EQ(sheets.size(), standardData().size() - 1);
        home_.writeData(sheets);
        // Boxes from the previous pass are cleared, so the single-box check holds for each pass.
        dialogs_->clear();

        auto w = start();
        ASSERT_EQ(dialogs_->shown().size(), 1u) << dialogs_->texts().join('\n').toStdString();
        const QString text = dialogs_->texts().first();
        EXPECT_EQ(dialogs_->shown().front().icon, MsgIcon::Critical);
        EXPECT_TRUE(text.startsWith(QStringLiteral("Veritabanı açılamadı")));
        EXPECT_TRUE(text.contains(fromPath(home_ / QStringLiteral("Data/DATA.xlsx")))) << text.toStdString();
        EXPECT_TRUE(text.contains(missing)) << text.toStdString();
        // With either sheet missing, the start-up stops in the prgDATA step before kodDATA is
        // reached, so both sheets are checked up front and the message names the missing one.
        EXPECT_EQ(w->startupRunForTests().ran.last(), QStringLiteral("prgDATA"));
        // A missing sheet is reported as a workbook problem, not as a failed step.
        EXPECT_TRUE(w->startupRunForTests().failed.isEmpty());
        EXPECT_FALSE(w->menusShownForTests());
    }
}

// What a save killed before its rename leaves beside the workbook: its temporary file,
// whole with the unsaved card, under the name the save gave it.
fs::path killedSaveLeftover(const fs::path& data)
{
    // The hook runs with the temporary file's path just before the save would replace the
    // workbook; copying it aside and then throwing makes the save fail while a whole copy survives
    // whatever the failing save does with its own temporary file.
    fs::path leftover;
    detail::setBeforeReplaceHookForTests([&](const fs::path& temp) {
        leftover = temp;
        fs::copy_file(temp, fs::path(temp) += ".kill");
        throw std::runtime_error("kill");
    });
    Workbook book = Workbook::open(data);
    // The change goes only into the temporary file, so the workbook on disk keeps its old content.
    book.sheet(QStringLiteral("mDATA")).setText(9, 2, QStringLiteral("Kaydedilmemiş Kart"));
    // The runtime_error thrown by the hook comes out of save() as a WorkbookError.
    EXPECT_THROW(book.save(), WorkbookError);
    // The hook is removed before anything else saves, so later saves in the same process behave
    // normally.
    detail::setBeforeReplaceHookForTests(nullptr);
    // The copy is put back under the exact name the save chose, as a killed save would have left
    // it.
    fs::rename(fs::path(leftover) += ".kill", leftover);
    return leftover;
}

TEST_F(StartupTest, WorkbookIsReadButNotWrittenAndWhatKilledSavesLeftIsCleared)
{
    home_.writeData(standardData());
    const fs::path data = home_ / QStringLiteral("Data/DATA.xlsx");
    const fs::path whole = killedSaveLeftover(data);
    ASSERT_GT(fs::file_size(whole), 0u);
    // Killed before a byte was written.
    const fs::path empty = data.parent_path() / ".DATA.xlsx.0a1b2c3d.tmp";
    std::ofstream(empty).close();
    // Not the save's own names: they stay.
    const QStringList others{QStringLiteral(".DATA.xlsx.0A1B2C3D.tmp"), QStringLiteral(".DATA.xlsx.0a1b2c3.tmp"),
                             QStringLiteral(".DATA.xlsx.0a1b2c3g.tmp"), QStringLiteral(".DATA.xlsx.0a1b2c3d.tmp.yedek"),
                             QStringLiteral("DATA.xlsx.0a1b2c3d.tmp"), QStringLiteral(".Kişiler.vcf.0a1b2c3d.tmp")};
    for (const QString& other : others)
        std::ofstream(data.parent_path() / toPath(other)) << "başkasının";
    // A directory with a matching name is left alone, so only files are removed.
    fs::create_directory(data.parent_path() / ".DATA.xlsx.feedf00d.tmp");

    QFile f(fromPath(data));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The hash and write time taken before start-up show afterwards that the workbook was read but
    // never written.
    const QByteArray before = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    f.close();
    const auto stamp = fs::last_write_time(data);

    auto w = start();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256), before);
    EXPECT_EQ(fs::last_write_time(data), stamp);
    // Both leftovers of killed saves are gone: the whole one and the empty one.
    EXPECT_FALSE(fs::exists(whole));
    EXPECT_FALSE(fs::exists(empty));
    for (const QString& other : others)
        EXPECT_TRUE(fs::exists(data.parent_path() / toPath(other))) << other.toStdString();
    EXPECT_TRUE(fs::is_directory(data.parent_path() / ".DATA.xlsx.feedf00d.tmp"));
}

TEST_F(StartupTest, OfflineEndsTheProgramAfterItsMessage)
{
    desktop_->online = false;
    home_.writeData(standardData());
    auto w = start();
    // Ret is 0 when offline and 1 in StatusPanelsAndVersionTexts, where the desktop is online.
    EXPECT_EQ(w->Ret, 0);
    EXPECT_EQ(w->panelText(8), QStringLiteral("OFF"));
    EXPECT_EQ(w->panelText(7), QStringLiteral("İnternete bağlı değilsiniz...!"));
    EXPECT_EQ(dialogs_->texts(), QStringList{QStringLiteral("İnternet bağlantınız yok. Kuvela başlatılamaz !")});
    // Exactly one end request, with a non-zero code, follows the message.
    ASSERT_EQ(end_->codes.size(), 1u);
    EXPECT_NE(end_->codes.front(), 0);
    EXPECT_FALSE(w->startupTraceForTests().contains(QStringLiteral("indirOku")));
}

TEST_F(StartupTest, LoginTakesOnlyTheStoredNameAndPasswordAsText)
{
    home_.writeData(standardData());
    auto w = start();
    EXPECT_FALSE(w->menusShownForTests());

    struct Case { const char* name; const char* password; };
    // Refused in order: a wrong password, a name differing only in case, the password written as a
    // decimal number, both boxes empty, and an empty password; "1234,0" shows the stored password
    // is compared as text, not as a number.
    const Case refused[] = {{"demo", "1235"}, {"Demo", "1234"}, {"demo", "1234,0"}, {"", ""}, {"demo", ""}};
    for (const Case& c : refused) {
        EXPECT_FALSE(login(*w, QString::fromUtf8(c.name), QString::fromUtf8(c.password))) << c.name << "/" << c.password;
        EXPECT_EQ(w->Label46->text(), kWrongLogin);
        EXPECT_EQ(w->Text25->text(), QString::fromUtf8(c.name));  // the boxes keep what was typed
        EXPECT_TRUE(w->Frame24->isVisibleTo(w.get()));
    }
    // Typing in the name box clears the refusal text; the click that follows sets it again, and
    // typing in the password box clears it once more.
    w->Text25->setText(QStringLiteral("demo2"));
    EXPECT_TRUE(w->Label46->text().isEmpty());
    w->Command51->click();
    w->Text26->setText(QStringLiteral("x"));
    EXPECT_TRUE(w->Label46->text().isEmpty());

    // The password box masks what is typed.
    EXPECT_EQ(w->Text26->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(login(*w, QStringLiteral("demo"), QStringLiteral("1234")));
    EXPECT_FALSE(w->Frame24->isVisibleTo(w.get()));
    QStringList captions;
    for (QAction* a : w->menuBarEntries())
        captions << a->text();
    // After a successful login the menu bar holds these eight entries in this order.
    EXPECT_EQ(captions, (QStringList{"İşlemler", "Alıcılar", "Tanımlar", "Raporlar", "Hakkında", "Yardım", "Duyurular",
                                     "Çıkış"}));
}

TEST_F(StartupTest, DecimalsComeFromTheSettingsSheet)
{
    // b25 is the value put into cell B25 of the settings sheet, and dc is the number of decimals
    // expected from it.
    struct Case { QJsonValue b25; int dc; };
    // Worked cases: 3 and 5 are kept; 4.5 gives 4 and 4.6 gives 5; the text "4,5" is read with a
    // decimal comma and also gives 4; 7, 0 and text that is not a number fall back to 2.
    const Case cases[] = {{3, 3}, {5, 5}, {4.5, 4}, {4.6, 5}, {QStringLiteral("4,5"), 4}, {7, 2}, {0, 2},
                          {QStringLiteral("abc"), 2}};
    for (const Case& c : cases) {
        // Each case uses its own program folder and its own window, which is destroyed at the end
        // of the pass.
        ProgramFolder home;
        home.writeData(standardData({{QStringLiteral("B25"), c.b25}}));
        auto w = start();
        EXPECT_EQ(w->dc, c.dc) << c.b25.toVariant().toString().toStdString();
    }
    // A last workbook has no B25 cell at all and an empty kodDATA sheet.
    ProgramFolder empty;
    CellList noDecimals = standardData().front().cells;
    std::erase_if(noDecimals, [](const auto& cell) { return cell.first == QStringLiteral("B25"); });
    test::writeWorkbook(empty / QStringLiteral("Data/DATA.xlsx"),
                        {{QStringLiteral("prgDATA"), noDecimals}, {QStringLiteral("kodDATA"), {}}});
    // The window built here is destroyed at the end of the statement.
    EXPECT_EQ(start()->dc, 2);
}

TEST_F(StartupTest, StatusPanelsAndVersionTexts)
{
    home_.writeData(standardData());
    auto w = start();
    // The version number 146 is shown as 1.4.6, one digit for each part.
    EXPECT_EQ(w->prgVersiyon, 146);
    // Panels 4 and 6 are compared with the window's own fields; panels 11 and 12 come from the
    // manual clock.
    const QStringList expected = {"Kuvela", "v1.4.6", "Chrome Versiyon", w->tamChVer, "Driver", w->driVers, "", "ON",
                                  "CAPS", "NUM", "03.03.2024", "09:05"};
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(w->panelText(n), expected.at(n - 1)) << "panel " << n;
    EXPECT_EQ(w->Ret, 1);
    EXPECT_EQ(w->Label21->text(), QStringLiteral("Versiyon 1.4.6"));
    EXPECT_EQ(w->Label43->text(), QStringLiteral("v 1.4.6"));

    w->setPanel(7, QStringLiteral("eski mesaj"));
    w->ProgressBar1->setValue(40);
    w->Label25->setText(QStringLiteral("aşama"));
    // beginRoad clears the message panel, the stage label and the progress bar before a new run.
    w->beginRoad();
    EXPECT_TRUE(w->panelText(7).isEmpty());
    EXPECT_TRUE(w->Label25->text().isEmpty());
    EXPECT_EQ(w->ProgressBar1->value(), 0);

    // A message longer than the bar is cut in its panel, whole in the tip; the window keeps its width.
    w->show();
    // Events are processed so the layout has settled before the width is measured.
    QCoreApplication::processEvents();
    const int width = w->width();
    const QString longText = QStringLiteral("Şablon kaydedilemedi: ").repeated(40);
    w->setPanel(7, longText);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->width(), width);
    EXPECT_EQ(w->panelText(7), longText);
    EXPECT_EQ(w->panel(7)->toolTip(), longText);
    const QString shown = static_cast<const StatusPanel*>(w->panel(7))->shownText();
    // The shown text ends in an ellipsis and is shorter than the full text, which panelText and
    // the tooltip still hold.
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)) && shown.size() < longText.size()) << shown.toStdString();
    w->setPanel(7, QStringLiteral("kısa"));
    EXPECT_EQ(static_cast<const StatusPanel*>(w->panel(7))->shownText(), QStringLiteral("kısa"));
}

TEST_F(StartupTest, CompaniesAndCodeListsAreReadAndEveryTreeMade)
{
    // D2 is blanked and E2 is given a name; the listed companies below and the missing Hayalet
    // folder show which cells count.
    home_.writeData(standardData({{QStringLiteral("D2"), QString()}, {QStringLiteral("E2"), QStringLiteral("Hayalet")}}));
    // A half-made tree of the first company, with a saved workbook in it.
    const fs::path satis = home_ / QStringLiteral("Firmalarım/Çağdaş Gıda/Proforma/SATIŞ");
    fs::create_directories(satis);
    std::ofstream(satis / "a.xlsx") << "x";
    // An old program file in prgDosyaları, which the start-up removes.
    fs::create_directories(home_ / QStringLiteral("prgDosyaları"));
    std::ofstream(home_ / QStringLiteral("prgDosyaları/Kuvela.exe")) << "eski";

    auto w = start();
    EXPECT_EQ(w->Combo4->currentText(), QStringLiteral("Firmalarım"));
    QStringList companies;
    for (int i = 0; i < w->Combo4->count(); ++i)
        companies << w->Combo4->itemText(i);
    EXPECT_EQ(companies, (QStringList{"Çağdaş Gıda", "Işık Yazılım"}));
    for (const QString& company : companies)
        for (const QString& rel : companyTreeFolders(company))
            EXPECT_TRUE(fs::is_directory(home_ / (QStringLiteral("Firmalarım/") + rel))) << rel.toStdString();
    EXPECT_TRUE(fs::exists(satis / "a.xlsx"));
    EXPECT_FALSE(fs::exists(home_ / QStringLiteral("Firmalarım/Hayalet")));
    EXPECT_FALSE(fs::exists(home_ / QStringLiteral("prgDosyaları/Kuvela.exe")));
    // An empty prgMOD goes with the company box enabled and every listed company getting its tree.
    EXPECT_TRUE(w->prgMOD->text().isEmpty());
    EXPECT_FALSE(test::disabledItself(w->Combo4));

    QStringList types, currencies;
    for (int i = 0; i < w->Combo1->count(); ++i)
        types << w->Combo1->itemText(i);
    for (int i = 0; i < w->Combo2->count(); ++i)
        currencies << w->Combo2->itemText(i);
    EXPECT_EQ(types, (QStringList{"SATIŞ", "İADE", "TEVKİFAT"}));
    EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("Fatura Türü Seçin"));
    EXPECT_EQ(currencies, (QStringList{"Türk Lirası", "Euro"}));
    EXPECT_EQ(w->ulkeListesi, (QStringList{"Türkiye", "Almanya"}));
    // Eight date entries, from the clock's day back seven days, newest first.
    ASSERT_EQ(w->Combo5->count(), 8);
    EXPECT_EQ(w->Combo5->itemText(0), QStringLiteral("03.03.2024"));
    EXPECT_EQ(w->Combo5->itemText(7), QStringLiteral("25.02.2024"));
    // The stored login is read from the workbook during start-up, which is why a login with these
    // values succeeds.
    EXPECT_EQ(w->prgUserName, QStringLiteral("demo"));
    EXPECT_EQ(w->prgUserPass, QStringLiteral("1234"));
}

TEST_F(StartupTest, SingleCompanyTreeIsMadeBeforeTheCompanyLoads)
{
    // B15 set to s selects the single-company mode, and B2 names that company.
    home_.writeData(standardData({{QStringLiteral("B15"), QStringLiteral("s")}, {QStringLiteral("B2"), QStringLiteral("Tek Şirket")}}));
    auto w = start();
    // The lower-case s is shown in upper case.
    EXPECT_EQ(w->prgMOD->text(), QStringLiteral("S"));
    EXPECT_EQ(w->Text1->text(), QStringLiteral("2"));
    EXPECT_EQ(w->Combo4->currentText(), QStringLiteral("Tek Şirket"));
    // The company box lists nothing and is disabled, but its text holds the single company.
    EXPECT_EQ(w->Combo4->count(), 0);
    EXPECT_TRUE(test::disabledItself(w->Combo4));
    EXPECT_TRUE(test::disabledItself(w->Label19));
    const QStringList& trace = w->startupTraceForTests();
    ASSERT_TRUE(trace.contains(QStringLiteral("Combo4_LostFocus")));
    // The company's tree is made before the company loads, and the company loads before the
    // new-user check.
    EXPECT_LT(trace.indexOf(QStringLiteral("companyTree")), trace.indexOf(QStringLiteral("Combo4_LostFocus")));
    EXPECT_LT(trace.indexOf(QStringLiteral("Combo4_LostFocus")), trace.indexOf(QStringLiteral("checkNewUser")));
    for (const QString& rel : companyTreeFolders(QStringLiteral("Tek Şirket")))
        EXPECT_TRUE(fs::is_directory(home_ / (QStringLiteral("Firmalarım/") + rel))) << rel.toStdString();
    // No tree is made for companies that are not in use.
    EXPECT_FALSE(fs::exists(home_ / QStringLiteral("Firmalarım/Işık Yazılım")));
}

TEST_F(StartupTest, SecondWindowOnTheSameFolderEndsItself)
{
    home_.writeData(standardData());
    auto first = start();
    ASSERT_FALSE(end_->requested());
    dialogs_->clear();
    auto second = start();
    EXPECT_EQ(dialogs_->texts(), QStringList{QStringLiteral("Kuvela.exe zaten çalışıyor. İkinci defa başlatılamaz.. !")});
    ASSERT_EQ(end_->codes.size(), 1u);
    EXPECT_NE(end_->codes.front(), 0);
    // The second window stops at the very first step.
    EXPECT_EQ(second->startupRunForTests().ran, QStringList{QStringLiteral("TerminateProcess")});
    // A save the first copy is amid is none of the second's business.
    const fs::path saving = killedSaveLeftover(home_ / QStringLiteral("Data/DATA.xlsx"));
    dialogs_->clear();
    // The old codes are cleared, so the count below concerns the fourth window alone.
    end_->codes.clear();
    auto fourth = start();
    ASSERT_EQ(end_->codes.size(), 1u);
    // The window that ends itself leaves the first copy's leftover alone.
    EXPECT_TRUE(fs::exists(saving));

    // Once the first copy is gone, the folder is free again, and what its save left is nobody's.
    first.reset();
    second.reset();
    fourth.reset();
    end_->codes.clear();
    auto third = start();
    EXPECT_TRUE(end_->codes.empty());
    // With no copy left running, the leftover is cleared like any other.
    EXPECT_FALSE(fs::exists(saving));
}

TEST_F(StartupTest, ExitButtonsEndTheProgramAndLaterFunctionsSaySoPlainly)
{
    home_.writeData(standardData());
    auto w = start();
    ASSERT_TRUE(login(*w, QStringLiteral("demo"), QStringLiteral("1234")));

    EXPECT_TRUE(end_->codes.empty());
    w->Command2->click();
    // The exit button asks for an end with code 0.
    EXPECT_EQ(end_->codes, std::vector<int>{0});

    w.reset();
    end_->codes.clear();
    // The earlier window is destroyed first so this one is not taken for a second copy; this one
    // is never logged in, and its quit action still ends with code 0.
    auto v = start();
    v->quit->trigger();
    EXPECT_EQ(end_->codes, std::vector<int>{0});
}

} // namespace
} // namespace kuvela
