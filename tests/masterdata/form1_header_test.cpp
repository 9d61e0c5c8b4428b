// The header's small handlers, the contact list and the workbook opened for editing.
#include "masterdata/form1_window_fixture.h"
#include "masterdata/header_dates.h"
#include "support/real_input.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <fstream>

namespace kuvela {
namespace {

namespace fs = std::filesystem;

// Fixture that writes the standard workbook into the home folder before starting the main window.
class Form1HeaderTest : public test::WindowTest {
protected:
    Form1& startStandard()
    {
        home_.writeData(test::standardData());
        return start();
    }
};

TEST_F(Form1HeaderTest, IssueTimeIsTheClocksTimeInTwentyFourHours)
{
    Form1& w = startStandard();
    struct Case { QTime now; const char* shown; };
    // The clock is set to each case in turn. The time must be two-digit and 24-hour: 21:05 shows
    // as "21:05:00", and nine seconds past midnight shows as "00:00:09".
    for (const Case& c : {Case{QTime(9, 5, 7), "09:05:07"}, Case{QTime(21, 5, 0), "21:05:00"}, Case{QTime(0, 0, 9), "00:00:09"}}) {
        clock_->set(QDateTime(QDate(2024, 3, 3), c.now));
        w.Label9_Click();
        EXPECT_EQ(w.Text9->text(), QString::fromUtf8(c.shown));
    }
}

TEST_F(Form1HeaderTest, DateLabelsBringTheirListsBack)
{
    Form1& w = startStandard();
    // Nothing else tells that a picked date's list comes back this way.
    EXPECT_EQ(w.Label8->toolTip(), QStringLiteral("Tarih listesini yeniden açmak için tıklayın.."));
    // Both lists are hidden first, so the label clicks alone must bring them back and hide the
    // boxes that show the picked dates.
    w.Combo5->hide();
    w.Combo6->hide();
    w.Label8_Click();
    EXPECT_FALSE(w.Combo5->isHidden());
    EXPECT_TRUE(w.Text8->isHidden());
    w.Label10_Click();
    EXPECT_FALSE(w.Combo6->isHidden());
    EXPECT_TRUE(w.Text10->isHidden());
    EXPECT_EQ(w.Combo6->count(), 0) << "no invoice date was chosen yet";
}

TEST_F(Form1HeaderTest, ContactsComeFromTheVCardFileOncePerClick)
{
    Form1& w = startStandard();
    w.List6->addItem(QStringLiteral("önceki"));
    w.Label14_Click();
    // Without the vCard file, the existing entry stays and panel 7 names the missing file.
    EXPECT_EQ(items(w.List6), QStringList{QStringLiteral("önceki")}) << "no file: the list stays";
    EXPECT_TRUE(w.panelText(7).contains(QStringLiteral("Kişiler.vcf"))) << w.panelText(7).toStdString();

    // Three cards are written: one with a name and an e-mail, one group card, and one with only a
    // phone number. The group card must be skipped, and the card without an e-mail gets an empty
    // field before the tab.
    std::ofstream(home_ / QStringLiteral("Data/Kişiler.vcf"), std::ios::binary)
        << "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ali Veli\r\nEMAIL;TYPE=INTERNET:ali@example.test\r\nEND:VCARD\r\n"
           "BEGIN:VCARD\r\nVERSION:4.0\r\nKIND:group\r\nFN:Muhasebe Grubu\r\nEND:VCARD\r\n"
           "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ayşe Kaya\r\nTEL:123\r\nEND:VCARD\r\n";
    // Two clicks give the same two entries, so each click replaces the list rather than appending
    // to it, and the earlier "önceki" item is dropped.
    for (int click = 0; click < 2; ++click) {
        w.Label14_Click();
        EXPECT_EQ(items(w.List6), (QStringList{QStringLiteral("ali@example.test\tAli Veli"), QStringLiteral("\tAyşe Kaya")}));
    }
}

TEST_F(Form1HeaderTest, DefinitionsMenuOpensTheWorkbookWithTheDesktopsProgram)
{
    Form1& w = startStandard();
    w.setPanel(7, QStringLiteral("eski"));
    // The parameters action must hand the workbook to the desktop fake exactly once and clear
    // panel 7, without any dialog.
    w.parameters->trigger();
    ASSERT_EQ(desktop_->opened.size(), 1u);
    EXPECT_EQ(desktop_->opened.front(), home_ / QStringLiteral("Data/DATA.xlsx"));
    EXPECT_TRUE(w.panelText(7).isEmpty());
    EXPECT_TRUE(dialogs_->shown().empty());
}

// By mouse: the type picked from its list, then one click on the invoice-date list opens it.
TEST_F(Form1HeaderTest, InvoiceDateListOpensOnTheFirstClickAfterTheTypePick)
{
    Form1& w = startStandard();
    // The window must be shown and active because the rest of this test drives it with real mouse
    // and key events.
    ASSERT_TRUE(test::showActive(w));
    ASSERT_TRUE(test::pickFromCombo(w.Combo4, QStringLiteral("Çağdaş Gıda")));
    test::click(w.Text5);
    ASSERT_TRUE(test::pickFromCombo(w.Combo1, QStringLiteral("SATIŞ")));
    ASSERT_GT(w.Combo5->count(), 1);
    // Recorded before the pick, because the header row reflows when the list gives way to the date
    // box. The later click targets whatever widget then sits at this point.
    const QPoint timeBox = w.Text9->mapTo(&w, QPoint(w.Text9->width() - 4, w.Text9->height() / 2));
    // Clicks near the combo's right edge, over its arrow, so one click opens the popup.
    QTest::mouseClick(w.Combo5, Qt::LeftButton, {}, QPoint(w.Combo5->width() - 6, w.Combo5->height() / 2));
    EXPECT_TRUE(w.Combo5->view()->isVisible());
    EXPECT_TRUE(w.Combo5->isVisible());
    EXPECT_NE(test::focusName(), QStringLiteral("Text9"));
    // Picked from the open list and left, the list gives way to the date.
    const QString picked = w.Combo5->itemText(1);
    ASSERT_TRUE(test::pickFromOpenList(w.Combo5, picked));
    test::click(w.Text5);
    EXPECT_TRUE(w.Combo5->isHidden());
    EXPECT_EQ(w.Text8->text(), slashDate(picked));

    // Typed where the time box stood before the pick, once the row has settled.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QWidget* there = w.childAt(timeBox);
    ASSERT_TRUE(there);
    QTest::mouseClick(there, Qt::LeftButton, {}, there->mapFrom(&w, timeBox));
    test::typeKeys(QApplication::focusWidget(), QStringLiteral("10:20:00"));
    EXPECT_EQ(w.Text9->text(), QStringLiteral("10:20:00"));
    // The list shown again takes no typed text as a date.
    test::click(w.Label8);
    // Backtab from the time box reaches Combo5, which shows the list is back in the tab order just
    // before it.
    QTest::keyClick(w.Text9, Qt::Key_Backtab);
    ASSERT_EQ(test::focusName(), QStringLiteral("Combo5"));
    test::typeKeys(w.Combo5, QStringLiteral("abc"));
    test::click(w.Text5);
    // The typed "abc" is not taken as a date; Text8 keeps the date picked earlier.
    EXPECT_EQ(w.Text8->text(), slashDate(picked));
    // Nor does the despatch-date list.
    test::click(w.Text9);
    QTest::keyClick(w.Text9, Qt::Key_Tab);
    ASSERT_EQ(test::focusName(), QStringLiteral("Combo6"));
    test::typeKeys(w.Combo6, QStringLiteral("abc"));
    test::click(w.Text5);
    // The despatch-date box stays empty after text is typed into its list.
    EXPECT_EQ(w.Text10->text(), QString());
}

} // namespace
} // namespace kuvela
