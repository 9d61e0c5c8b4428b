// The start-up road, the login panel, the ways out, the connection test and the
// company folder trees.
#include "shell/invoice_dates.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "platform/clock.h"
#include "platform/workbook.h"
#include "shell/company_tree.h"
#include "shell/folder_list.h"
#include "shell/form1.h"
#include "shell/program_end.h"
#include "shell/single_instance.h"
#include "shell/twips.h"
#include "shell/combo_items.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <optional>

namespace kuvela {

namespace fs = std::filesystem;

namespace {

// The exit code given to ProgramEnd on every abnormal end here: another copy already running, a
// lock failure, no connection at start-up, and a fatal start-up error. A normal close in
// Form_Unload passes 0.
constexpr int kEndedCode = 1;

// The existence check, the cleanup of save leftovers and the open all use this same path.
fs::path workbookPath()
{
    return programFolder() / "Data" / "DATA.xlsx";
}

fs::path programFiles()
{
    return programFolder() / toPath(QStringLiteral("prgDosyaları"));
}


} // namespace

// Records names in the order the steps and procedures call it. Only some steps trace themselves.
void Form1::traceCall(const QString& name)
{
    startupTrace_ << name;
}

// Kills no process. It takes a lock file in the program folder, and ProcessName only appears in
// the message. The SingleInstance is stored in single_ rather than a local, so it lives on after
// this call.
bool Form1::TerminateProcess(const QString& ProcessName)
{
    single_ = std::make_unique<SingleInstance>(programFolder() / "Kuvela.lock");
    switch (single_->acquire()) {
    case SingleInstance::Outcome::Alone:
        return true;
    case SingleInstance::Outcome::AnotherRunning:
        msgBox(ProcessName + QStringLiteral(" zaten çalışıyor. İkinci defa başlatılamaz.. !"), MsgIcon::Information);
        break;
    case SingleInstance::Outcome::Failed:
        msgBox(single_->failureText(), MsgIcon::Critical);
        break;
    }
    // Both refused outcomes end the program. Returning false makes the first step report
    // EndProgram.
    ProgramEnd::instance().end(kEndedCode);
    return false;
}

// The order of the steps matters. The settings lambda and the kodDATA step read the workbook, so
// they must come after prgDATA opens it and before closeWorkbook empties it.
std::vector<StartupStep> Form1::startupSteps()
{
    // Shared between the workbook steps: opened once, dropped unsaved.
    auto book = std::make_shared<std::optional<Workbook>>();
    // Dereferences the optional without a check, so it is valid only between a successful prgDATA
    // and closeWorkbook.
    auto settings = [book]() -> Sheet& { return (*book)->sheet(QStringLiteral("prgDATA")); };
    // A step that only runs one of the window's procedures.
    auto procedure = [this](const QString& name, void (Form1::*method)()) {
        // The name is captured by value, so each wrapped procedure traces under its own step name.
        return StartupStep{name, [this, name, method] {
                               traceCall(name);
                               (this->*method)();
                               return StepEnd::Next;
                           }};
    };

    return {
        {QStringLiteral("TerminateProcess"),
         [this] {
             traceCall(QStringLiteral("TerminateProcess"));
             return TerminateProcess(QStringLiteral("Kuvela.exe")) ? StepEnd::Next : StepEnd::EndProgram;
         }},
        {QStringLiteral("menus"),
         [this] {
             for (QAction* a : menuBarEntries())
                 a->setVisible(false);
             return StepEnd::Next;
         }},
        {QStringLiteral("Frame24"),
         [this] {
             // The work area stays disabled, and the menus stay hidden, until Command51_Click
             // accepts a login.
             workArea_->setEnabled(false);  // nothing under the login panel works before login
             placeLogin();
             Frame24->show();
             return StepEnd::Next;
         }},
        {QStringLiteral("logo"),
         [this] {
             // A missing logo gives a null pixmap and Image1 is left as it is. Otherwise the
             // height is capped at 160 px: an image 400 px tall is scaled to 160, while one 100 px
             // tall keeps its size.
             const QPixmap logo(fromPath(programFiles() / "KuvelaLogo.jpg"));
             if (!logo.isNull())
                 Image1->setPixmap(logo.scaledToHeight(std::min(logo.height(), 160), Qt::SmoothTransformation));
             resize(width(), twipsToPixels(11900));
             return StepEnd::Next;
         }},
        {QStringLiteral("version"),
         [this] {
             prgVersiyon = kProgramVersion;
             const QString v = versionDigits(prgVersiyon);
             Label21->setText(QStringLiteral("Versiyon ") + v);
             Label43->setText(QStringLiteral("v ") + v);
             setPanel(2, QStringLiteral("v") + v);
             return StepEnd::Next;
         }},
        {QStringLiteral("checkChromeVersiyon"),
         [this] {
             traceCall(QStringLiteral("checkChromeVersiyon"));
             checkChromeVersiyon();
             // Panels 4 and 6 show values that checkChromeVersiyon has just set.
             setPanel(4, tamChVer);
             setPanel(6, driVers);
             return StepEnd::Next;
         }},
        {QStringLiteral("oldProgram"),
         [] {
             std::error_code ec;
             // The error_code overload turns a missing file into a silent no-op instead of an
             // exception.
             fs::remove(programFiles() / "Kuvela.exe", ec);
             return StepEnd::Next;
         }},
        {QStringLiteral("saveLeftovers"),
         [] {
             // Past the lock no other copy can be amid a save of the workbook: what a
             // killed save left beside it is nobody's any more.
             removeSaveLeftovers(workbookPath());
             return StepEnd::Next;
         }},
        {QStringLiteral("Dir1"),
         [this] {
             // The root of the company trees; made here when missing, as the trees are later.
             const fs::path companies = programFolder() / toPath(companiesFolderName());
             std::error_code ec;
             // An existing folder is not an error. If the folder still cannot be used, setDir1Path
             // returns false and the step throws.
             fs::create_directory(companies, ec);
             if (!setDir1Path(fromPath(companies)))
                 throw std::runtime_error("Firmalarım klasörü yok");
             traceCall(QStringLiteral("dirgetir"));
             dirgetir();
             Frame1->show();
             Command3->setEnabled(false);
             return StepEnd::Next;
         }},
        {QStringLiteral("DATA.xlsx"),
         [] {
             std::error_code ec;
             // An error while checking counts the same as a missing file.
             if (fs::exists(workbookPath(), ec))
                 return StepEnd::Next;
             msgBox(QStringLiteral("Veritabanı bulunamadı. DATA.xlsx dosyası indirin ve \\Kuvela\\Data klasörüne kopyalayın."),
                    MsgIcon::Information);
             // Stops before prgDATA, so no workbook step runs.
             return StepEnd::Stop;
         }},
        {QStringLiteral("prgDATA"),
         [this, book, settings] {
             // A workbook that is there but cannot be read stops start-up like a missing one.
             QString failure;
             try {
                 book->emplace(Workbook::open(workbookPath()));
             } catch (const WorkbookError& e) {
                 // A WorkbookError keeps its own number in the text. Any other exception uses only
                 // its what() text.
                 failure = QStringLiteral("%1 Hata No: %2").arg(e.message()).arg(e.code());
             } catch (const std::exception& e) {
                 failure = QString::fromLocal8Bit(e.what());
             }
             // A sheet that start-up reads but the workbook lacks would leave every login refused
             // without a word: it is as unreadable as a broken file.
             if (failure.isEmpty())
                 if (const QString missing = missingSheet(**book, kStartupSheets); !missing.isEmpty())
                     failure = QStringLiteral("%1 sayfası bulunamadı.").arg(missing);
             if (!failure.isEmpty()) {
                 // Emptying the optional keeps the settings lambda from being reached on a broken
                 // workbook.
                 book->reset();
                 msgBox(QStringLiteral("Veritabanı açılamadı: %1\n%2").arg(fromPath(workbookPath()), failure),
                        MsgIcon::Critical);
                 return StepEnd::Stop;
             }
             const Sheet& s = settings();
             // The stored login is read from cells (4,2) and (5,2) of prgDATA, and Command51_Click
             // compares against it.
             prgUserName = s.text(4, 2);
             prgUserPass = s.text(5, 2);
             storedLogin_ = {prgUserName, prgUserPass, true};
             // The decimals setting comes from cell (25,2).
             dc = decimalsSetting(s.value(25, 2));
             return StepEnd::Next;
         }},
        {QStringLiteral("Text26"),
         [this] {
             Text26->setEchoMode(QLineEdit::Password);
             return StepEnd::Next;
         }},
        {QStringLiteral("companyMode"),
         [this, settings] {
             const Sheet& s = settings();
             // In single-company mode the name in cell (2,2) is fixed into Combo4, its folder tree
             // is made, and Combo4_LostFocus is run directly. Otherwise Combo4 shows "Firmalarım"
             // and lists the entries from position (2,2).
             if (isSingleCompanyMode(s.value(15, 2))) {
                 prgMOD->setText(QStringLiteral("S"));
                 const QString company = s.text(2, 2);
                 Combo4->setEditText(company);
                 Text1->setText(QStringLiteral("2"));
                 // The one company's tree must be there before it is loaded.
                 traceCall(QStringLiteral("companyTree"));
                 const CompanyTreeResult tree = makeCompanyTree(programFolder(), company);
                 // A tree failure only shows in panel 7 and does not stop start-up.
                 if (!tree.failure.isEmpty())
                     setPanel(7, tree.failure);
                 traceCall(QStringLiteral("Combo4_LostFocus"));
                 Combo4_LostFocus();
                 Combo4->setEnabled(false);
                 Label19->setEnabled(false);
             } else {
                 Combo4->setEditText(QStringLiteral("Firmalarım"));
                 addItemsKeepingText(Combo4, rowUntilEmpty(s, 2, 2));
             }
             return StepEnd::Next;
         }},
        {QStringLiteral("kodDATA"),
         [this, book] {
             // Three lists are filled from positions (8,2), (10,2) and (12,2) of the kodDATA
             // sheet, plus the withholding items.
             const Sheet& codes = (*book)->sheet(QStringLiteral("kodDATA"));
             addItemsKeepingText(Combo1, columnUntilEmpty(codes, 8, 2));
             ulkeListesi = columnUntilEmpty(codes, 10, 2);
             tevkifatListesi = withholdingItems(codes);
             addItemsKeepingText(Combo2, columnUntilEmpty(codes, 12, 2));
             return StepEnd::Next;
         }},
        {QStringLiteral("closeWorkbook"),
         [book] {
             // Once this runs, the settings lambda must not be called again.
             book->reset();  // never saved
             return StepEnd::Next;
         }},
        procedure(QStringLiteral("checkNewUser"), &Form1::checkNewUser),
        procedure(QStringLiteral("temelfatura"), &Form1::temelfatura),
        {QStringLiteral("Combo5"),
         [this] {
             // The invoice dates are built from today's date as the Clock reports it.
             addItemsKeepingText(Combo5, invoiceDateList(Clock::instance().now().date()));
             return StepEnd::Next;
         }},
        {QStringLiteral("checkConnection"),
         [this] {
             traceCall(QStringLiteral("checkConnection"));
             // Offline ends start-up here. Form_Click, in contrast, only shows OFF.
             checkConnection();
             if (Ret == 0) {
                 setPanel(8, QStringLiteral("OFF"));
                 setPanel(7, QStringLiteral("İnternete bağlı değilsiniz...!"));
                 msgBox(QStringLiteral("İnternet bağlantınız yok. Kuvela başlatılamaz !"), MsgIcon::Information);
                 ProgramEnd::instance().end(kEndedCode);
                 return StepEnd::EndProgram;
             }
             setPanel(8, QStringLiteral("ON"));
             return StepEnd::Next;
         }},
        procedure(QStringLiteral("indirOku"), &Form1::indirOku),
    };
}

void Form1::Form_Load()
{
    // The run's result is kept in startupRun_. A non-empty fatal text gets a critical message and
    // then ends the program.
    startupRun_ = runStartupSteps(startupSteps());
    if (!startupRun_.fatal.isEmpty()) {
        msgBox(startupRun_.fatal, MsgIcon::Critical);
        ProgramEnd::instance().end(kEndedCode);
    }
}

// On success this undoes the Frame24 and menus steps: the panel goes away, the work area works
// again and the menus come back.
void Form1::Command51_Click()
{
    // The name and the password are told apart by no message: both give the same text.
    if (!loginAccepted(Text25->text(), Text26->text(), storedLogin_)) {
        Label46->setText(QStringLiteral("Kullanıcı bilgisi hatalı !"));
        return;
    }
    Frame24->hide();
    workArea_->setEnabled(true);
    for (QAction* a : menuBarEntries())
        a->setVisible(true);
}

// Any typing in either login box clears the error left by a refused login.
void Form1::Text25_Change()
{
    Label46->clear();
}

void Form1::Text26_Change()
{
    Label46->clear();
}

void Form1::Command2_Click()
{
    close();
}

void Form1::quit_Click()
{
    close();
}

// The unloading_ guard makes ProgramEnd end with 0 only once, even when unload is reached more
// than once.
void Form1::Form_Unload()
{
    if (unloading_)
        return;
    unloading_ = true;
    ProgramEnd::instance().end(0);
}

void Form1::checkConnection()
{
    // Ret is 1 when online and 0 otherwise. Form_Click and the start-up step read it right after
    // this call.
    Ret = Desktop::instance().isOnline() ? 1 : 0;
    if (Ret == 0) {
        setPanel(8, QStringLiteral("OFF"));
        setPanel(7, QStringLiteral("İnternete bağlı değilsiniz...!"));
    } else {
        setPanel(8, QStringLiteral("ON"));
    }
}

// Only Combo4's list items are passed, not its edit text. Failures and refused names are joined
// with " | " into panel 7, and nothing is shown when all trees are made.
void Form1::checkNewUser()
{
    QStringList companies;
    for (int i = 0; i < Combo4->count(); ++i)
        companies << Combo4->itemText(i);
    const CompanyTreesReport report = makeCompanyTrees(programFolder(), companies);
    QStringList problems = report.failures;
    for (const QString& name : report.refused)
        problems << QStringLiteral("Firma klasörü oluşturulamadı: %1").arg(name);
    if (!problems.isEmpty())
        setPanel(7, problems.join(QStringLiteral(" | ")));
}

} // namespace kuvela
