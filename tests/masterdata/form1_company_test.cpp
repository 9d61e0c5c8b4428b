// The seller company loaded into the main window from a fixture DATA.xlsx.
#include "invoice/form2.h"
#include "masterdata/form1_window_fixture.h"
#include "shell/button_kind.h"
#include "shell/company_tree.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace kuvela {
namespace {

namespace fs = std::filesystem;

// Fixture for the company-load tests; it adds a hash of the workbook so that a test can show a
// load leaves the file unchanged byte for byte.
class Form1CompanyTest : public test::MasterdataWindowTest {
protected:
    // Hashes the whole of Data/DATA.xlsx with SHA-256, so two calls compare equal only when every
    // byte matches. The open is checked with EXPECT rather than ASSERT, so a failed open is
    // reported and the test still runs on.
    QByteArray dataHash() const
    {
        QFile f(fromPath(home_ / QStringLiteral("Data/DATA.xlsx")));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
};

// One expected outcome per company of the fixture, as UTF-8 text compared with the window after
// that company is chosen. An empty string means the window must show nothing for that field.
struct CompanyCase {
    const char* company;
    const char* label22;
    const char* vkn;
    const char* user;
    const char* pass;
    const char* ledger;
    const char* mailUser;
    // The three note rows joined in order. A row that is present ends in CRLF, and an empty row
    // adds nothing.
    const char* notes;  // Text6
    // Expected in prmMatStr, while wordsFlag below is expected in prmYazStr. Both are compared as
    // given, with no meaning assumed for the letters.
    const char* vatFlag;
    const char* wordsFlag;
};

// All three companies are loaded one after another into one window. Each load must therefore
// overwrite every field of the previous company, including the fields the next company leaves
// empty.
TEST_F(Form1CompanyTest, EachCompanyColumnReachesTheWindow)
{
    // Column C is the leftmost "Beta Yazılım" (E repeats the name); its tax number is
    // a number cell; D holds only the middle note line.
    const CompanyCase cases[] = {
        {"Alfa Ticaret", "Alfa Ticaret Ltd. Şti.", "0123456789", "11111111111", "pw1", "B", "alfa@example.test",
         "\u2022 Not 1\r\n\u2022 Not 3\r\n", "E", "e"},
        {"Beta Yazılım", "", "1234567890", "22222222222", "pw2", "İ", "beta@example.test", "", "h", ""},
        {"Gama Gıda", "Gama Gıda A.Ş.", "9876543210", "", "pw3", "S", "", "\u2022 Yalnız orta satır\r\n", "", ""},
    };
    Form1& w = startWith(base_);
    // Taken after start-up, so that only the three company loads are measured by the final
    // comparison.
    const QByteArray before = dataHash();
    for (const CompanyCase& c : cases) {
        // Tags every failure inside the loop with the company's name, since all three cases share
        // one test body.
        SCOPED_TRACE(c.company);
        chooseCompany(QString::fromUtf8(c.company));
        EXPECT_EQ(w.Label22->text(), QString::fromUtf8(c.label22));
        EXPECT_EQ(w.firmaVKN, QString::fromUtf8(c.vkn));
        EXPECT_EQ(w.user->text(), QString::fromUtf8(c.user));
        EXPECT_EQ(w.pass->text(), QString::fromUtf8(c.pass));
        EXPECT_EQ(w.firmaMukellefiyet, QString::fromUtf8(c.ledger));
        EXPECT_EQ(w.yandexUser, QString::fromUtf8(c.mailUser));
        // Checked as one sum because the rows are split differently per company. For example, Gama
        // has empty first and third rows, and its whole note sits in the middle row.
        EXPECT_EQ(w.userNot1 + w.userNot2 + w.userNot3, QString::fromUtf8(c.notes));
        // The note box keeps its lines; it shows a line break as LF.
        EXPECT_EQ(w.Text6->toPlainText(), QString::fromUtf8(c.notes).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        EXPECT_EQ(w.prmMatStr, QString::fromUtf8(c.vatFlag));
        EXPECT_EQ(w.prmYazStr, QString::fromUtf8(c.wordsFlag));
        // The accountant credentials and whoTriggered do not depend on the company. Finding the
        // same values after every load shows that switching company leaves them alone.
        EXPECT_EQ(w.smmmID, QStringLiteral("12345678901"));
        EXPECT_EQ(w.smmmPW, QStringLiteral("smmmpw"));
        EXPECT_EQ(w.whoTriggered, QStringLiteral("x"));
        // The working folder is the chosen company's own folder under Firmalarım in the home
        // folder, built from the chosen name.
        EXPECT_EQ(w.Dir1Path(), fromPath(home_ / (QStringLiteral("Firmalarım/") + QString::fromUtf8(c.company))));
        // Any status text in panel 7 after a successful load would mean a warning was raised; the
        // text is printed so the failure shows which one.
        EXPECT_TRUE(w.panelText(7).isEmpty()) << w.panelText(7).toStdString();
    }
    // After the loop the window holds Gama, the last case, so these checks pin down how its lone
    // middle note row is split.
    EXPECT_EQ(w.userNot1, QStringLiteral("")) << "Gama's first note row is empty";
    EXPECT_EQ(w.userNot2, QString::fromUtf8("\u2022 Yalnız orta satır\r\n"));
    EXPECT_TRUE(dialogs_->shown().empty()) << dialogs_->texts().join('\n').toStdString();
    // The final hash must equal the one taken before the loop, across all three loads.
    EXPECT_EQ(dataHash(), before) << "a company load never writes DATA.xlsx";
}

// Alfa's customer sheet must fill the buyer combo and two lists, in row order and including the
// customer after which the sheet has its first gap.
TEST_F(Form1CompanyTest, CustomersFillTheBuyerListsUpToTheFirstGap)
{
    Form1& w = startWith(base_);
    chooseCompany(QStringLiteral("Alfa Ticaret"));
    // The duplicate "ABC LTD ŞTİ" appears twice because the lists follow the rows and are not made
    // unique by name.
    const QStringList names = {"ABC LTD ŞTİ", "AHMET·YILMAZ", "Şahin Gıda", "ABC LTD ŞTİ", "Kısa No Ltd"};
    EXPECT_EQ(items(w.Combo3), names);
    EXPECT_EQ(items(w.List2), names);
    // Each List4 entry is the number, then a space, then the name. The 11-digit number has no
    // leading space, while the 10-digit and 9-digit numbers each get exactly one, so this is not
    // right-alignment to a fixed width.
    EXPECT_EQ(items(w.List4), (QStringList{" 0123456789 ABC LTD ŞTİ", "12345678901 AHMET·YILMAZ", " 1234567890 Şahin Gıda",
                                          " 1111111111 ABC LTD ŞTİ", " 123456789 Kısa No Ltd"}));
    // The combo is filled but nothing is selected. The lists that depend on a chosen buyer (List3
    // and List5) stay empty.
    EXPECT_TRUE(w.Combo3->currentText().isEmpty());
    EXPECT_TRUE(w.List3->count() == 0 && w.List5->count() == 0);
}

TEST_F(Form1CompanyTest, EmptyCustomerSheetLeavesTheListsEmpty)
{
    // The emptyCustomers_ fixture has no customer rows. The lists stay empty, yet the company's
    // own account still loads, as the user box shows.
    Form1& w = startWith(emptyCustomers_);
    chooseCompany(QStringLiteral("Alfa Ticaret"));
    EXPECT_EQ(w.Combo3->count(), 0);
    EXPECT_EQ(w.List2->count(), 0);
    EXPECT_EQ(w.List4->count(), 0);
    EXPECT_EQ(w.user->text(), QStringLiteral("11111111111"));
}

// Builds up invoice state on Alfa, including one reference in Form2, then switches company and
// checks that each piece was reset.
TEST_F(Form1CompanyTest, LoadStartsANewInvoice)
{
    Form1& w = startWith(base_);
    chooseCompany(QStringLiteral("Alfa Ticaret"));
    w.Text19->setText(QStringLiteral("abc"));
    w.Text4->setText(QStringLiteral("999"));
    w.Text9->setText(QStringLiteral("10:00:00"));
    w.Combo1->setEditText(QStringLiteral("SATIŞ"));
    w.Option4->setChecked(true);
    w.Label20->setText(QStringLiteral("3"));
    w.Label20->show();
    w.kdvMatStr = QStringLiteral("eski");
    w.secildi = QStringLiteral("Evet");
    w.setPanel(7, QStringLiteral("eski mesaj"));
    Form2& refs = form2(w);
    refs.Combo1->setCurrentText(QStringLiteral("2024"));
    refs.Combo2->setCurrentText(QStringLiteral("03"));
    refs.Combo3->setCurrentText(QStringLiteral("01"));
    // Called directly because setCurrentText raises no focus-out event, and the day combo's
    // handler is what completes the date.
    refs.Combo3_LostFocus();
    refs.Text1->setText(QStringLiteral("GIB2024000000014"));
    refs.Command1->click();
    // Stops here if the reference was not added, since the reset checks below would then prove
    // nothing; Form2's panel 2 is printed to show why.
    ASSERT_EQ(refs.references().size(), 1) << refs.panelText(2).toStdString();

    chooseCompany(QStringLiteral("Gama Gıda"));
    EXPECT_TRUE(refs.references().isEmpty());
    EXPECT_FALSE(refs.isVisible());
    EXPECT_EQ(w.Combo1->currentText(), QStringLiteral("Fatura Türü Seçin"));
    // Each buyer and header box named here must be empty; objectName identifies the failing box.
    for (QLineEdit* e : {w.Text19, w.Text20, w.Text4, w.Text9, w.Text2, w.aad, w.uunvan})
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    EXPECT_TRUE(w.kdvMatStr.isEmpty());
    EXPECT_TRUE(w.secildi.isEmpty());
    EXPECT_TRUE(w.panelText(7).isEmpty());
    // Label20 is both hidden and reset to "0", so the counter is not merely out of sight.
    EXPECT_TRUE(w.Label20->isHidden());
    EXPECT_EQ(w.Label20->text(), QStringLiteral("0"));
    EXPECT_TRUE(w.Frame13->isHidden() && w.Frame14->isHidden());
    for (QRadioButton* o : {w.Option3, w.Option4, w.Option5, w.Option6, w.Option7})
        EXPECT_FALSE(o->isChecked()) << o->objectName().toStdString();
    EXPECT_TRUE(test::disabledItself(w.Option3));
    // Each of these buttons must end up disabled on its own and painted white after the switch.
    for (QPushButton* b : {w.Command27, w.Command3, w.Command7, w.Command8, w.Command9, w.Command10, w.Command11,
                           w.Command15, w.Command29, w.Command26}) {
        EXPECT_TRUE(test::disabledItself(b)) << b->objectName().toStdString();
        EXPECT_EQ(test::backColour(b), QColor(Qt::white)) << b->objectName().toStdString();
    }
    // Command4, which form4_test uses to open the customer card, stays enabled after the reset.
    EXPECT_FALSE(test::disabledItself(w.Command4));
    // These three buttons must be hidden after the switch.
    for (QPushButton* b : {w.Command5, w.Command28, w.Command30})
        EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
}

// Covers a company whose folder exists but which has no settings on the workbook's sheet; nothing
// of the previously loaded company may remain.
TEST_F(Form1CompanyTest, CompanyMissingFromTheSettingsSheetKeepsNothingOfThePreviousOne)
{
    Form1& w = startWith(base_);
    chooseCompany(QStringLiteral("Alfa Ticaret"));
    ASSERT_FALSE(w.user->text().isEmpty());
    // "Delta Gizli" stands behind the gap in row 2: not a company of the list, but its folder is there.
    ASSERT_TRUE(makeCompanyTree(home_.path(), QStringLiteral("Delta Gizli")).failure.isEmpty());

    chooseCompany(QStringLiteral("Delta Gizli"));
    // Every account field and label is listed, so a field left over from Alfa fails with its own
    // value printed.
    for (const QString& v : {w.user->text(), w.pass->text(), w.firmaVKN, w.firmaMukellefiyet, w.yandexUser, w.yandexPass,
                             w.userNot1, w.userNot3, w.prmMatStr, w.prmYazStr, w.Label22->text(), w.Text6->toPlainText()})
        EXPECT_TRUE(v.isEmpty()) << v.toStdString();
    // Panel 7 must name the company that was not found.
    EXPECT_TRUE(w.panelText(7).contains(QStringLiteral("Delta Gizli"))) << w.panelText(7).toStdString();
    EXPECT_TRUE(w.panelText(7).contains(QStringLiteral("bulunamadı")));
    EXPECT_EQ(w.List2->count(), 5) << "the customers are loaded all the same";
    EXPECT_TRUE(dialogs_->shown().empty());
}

// Three folder names that must each be refused. "../Data" would resolve to the home's existing
// Data folder, so the load must reject it by its form and not only because the folder is missing.
TEST_F(Form1CompanyTest, MissingCompanyFolderIsToldAndClearsTheAccount)
{
    Form1& w = startWith(base_);
    chooseCompany(QStringLiteral("Alfa Ticaret"));
    const QString shown = w.Dir1Path();
    for (const char* name : {"Olmayan Firma", "../Data", "a/b"}) {
        // Cleared for each name, so that exactly one message is expected per attempt.
        dialogs_->clear();
        chooseCompany(QString::fromUtf8(name));
        ASSERT_EQ(dialogs_->texts(), QStringList{QStringLiteral("Kullanıcı klasörü bulunamadı...")}) << name;
        EXPECT_EQ(dialogs_->shown().front().icon, MsgIcon::Exclamation);
        // After a refused name the window still points at Alfa's folder, yet the account fields
        // are emptied, as checked next.
        EXPECT_EQ(w.Dir1Path(), shown) << name;
        EXPECT_TRUE(w.user->text().isEmpty() && w.pass->text().isEmpty() && w.firmaVKN.isEmpty()) << name;
    }
}

TEST_F(Form1CompanyTest, NoCompanyChosenDoesNothing)
{
    Form1& w = startWith(base_);
    chooseCompany(QStringLiteral("Alfa Ticaret"));
    // Typing the parent folder's own name counts as no company chosen. The focus-out handler must
    // then leave the account and the invoice text untouched and show no dialog.
    w.Combo4->setEditText(QStringLiteral("Firmalarım"));
    w.Text19->setText(QStringLiteral("kalsın"));
    w.Combo4_LostFocus();
    EXPECT_EQ(w.user->text(), QStringLiteral("11111111111"));
    EXPECT_EQ(w.Text19->text(), QStringLiteral("kalsın"));
    EXPECT_TRUE(dialogs_->shown().empty());
    // Typed into the box, even the loaded company's name again loads it afresh: the typing emptied its note.
    chooseCompany(QStringLiteral("Alfa Ticaret"));
    EXPECT_EQ(w.Text6->toPlainText(), QStringLiteral("• Not 1\n• Not 3\n"));
}

TEST_F(Form1CompanyTest, SellerLabelResetsBulkModeBuyerAndCompany)
{
    Form1& w = startWith(base_);
    chooseCompany(QStringLiteral("Alfa Ticaret"));
    // Choosing a buyer locks the company combo; the assertion guards the premise that the seller
    // label must undo.
    w.Combo3->setEditText(QStringLiteral("AHMET·YILMAZ"));
    w.Combo3_LostFocus();
    ASSERT_TRUE(test::disabledItself(w.Combo4));
    // Bulk mode is switched on by hand here so that the label click can be seen clearing it.
    w.Check5->setEnabled(true);
    w.Check5->setChecked(true);
    w.Text19->setEnabled(false);
    w.Combo1->setEditText(QStringLiteral("SATIŞ"));

    // Clicking the seller label resets bulk mode, the buyer and the company lock, and reloads the
    // same company.
    w.Label19_Click();
    EXPECT_EQ(w.Combo1->currentText(), QStringLiteral("Fatura Türü Seçin")) << "the same company, a new invoice";
    EXPECT_FALSE(w.Check5->isChecked());
    EXPECT_TRUE(test::disabledItself(w.Check5));
    EXPECT_FALSE(test::disabledItself(w.Combo4));
    EXPECT_FALSE(test::disabledItself(w.Combo3));
    EXPECT_FALSE(test::disabledItself(w.Text19));
    EXPECT_TRUE(w.Text2->text().isEmpty());
    EXPECT_EQ(w.List2->count(), 5) << "the company was loaded again";
    EXPECT_EQ(w.user->text(), QStringLiteral("11111111111"));
}

TEST_F(Form1CompanyTest, SingleCompanyModeLoadsTheCompanyOnAFreshFolder)
{
    // The standard workbook with five cells overridden: B2 holds the name, B7 the tax number, B8
    // and B9 the credentials, and B15 is set to "S". With these, the test expects the company to
    // load at start-up with no choice made.
    home_.writeData(test::standardData({{QStringLiteral("B15"), QStringLiteral("S")},
                                        {QStringLiteral("B2"), QStringLiteral("Tek Şirket")},
                                        {QStringLiteral("B7"), QStringLiteral("0011223344")},
                                        {QStringLiteral("B8"), QStringLiteral("tekuser")},
                                        {QStringLiteral("B9"), QStringLiteral("tekpw")}}));
    // The folder does not exist before start-up, so any folders found afterwards were created by
    // the start-up itself.
    ASSERT_FALSE(fs::exists(home_ / QStringLiteral("Firmalarım")));
    Form1& w = start();
    EXPECT_EQ(w.user->text(), QStringLiteral("tekuser"));
    EXPECT_EQ(w.pass->text(), QStringLiteral("tekpw"));
    EXPECT_EQ(w.firmaVKN, QStringLiteral("0011223344"));
    EXPECT_EQ(w.Dir1Path(), fromPath(home_ / QStringLiteral("Firmalarım/Tek Şirket")));
    // companyTreeFolders lists the company's tree relative to Firmalarım, and each listed path
    // must now be a directory.
    for (const QString& rel : companyTreeFolders(QStringLiteral("Tek Şirket")))
        EXPECT_TRUE(fs::is_directory(home_ / (QStringLiteral("Firmalarım/") + rel))) << rel.toStdString();

    // The one company stays chosen: neither buyer nor seller label unlocks it.
    w.Label1_Click();
    EXPECT_TRUE(test::disabledItself(w.Combo4));
    w.Label19_Click();
    EXPECT_TRUE(test::disabledItself(w.Combo4));
    EXPECT_EQ(w.user->text(), QStringLiteral("tekuser"));
}

} // namespace
} // namespace kuvela
