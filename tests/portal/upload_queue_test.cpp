// The upload log: its amounts, the difference limit, and its handlers on the main window.
#include "portal/upload_queue.h"
#include "portal/upload_window_fixture.h"
#include "shell/twips.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>

using namespace kuvela;
using namespace kuvela::portal;

// Each row pairs the portal's total with ours, written with a dot between thousands and a comma
// before decimals, and gives the expected difference of portal minus ours to two decimals. For
// example, 1.234,56 − 1234,5 = 0,06 and 100 − 221,4 = −121,40.
TEST(UploadQueue, AmountsAndDifferencesAreReadAsTurkishNumbers)
{
    struct Row {
        QString portal, ours, difference;
    } const rows[] = {
        {"221,40", "221,4", "0,00"},       {"1.234,56", "1234,5", "0,06"}, {"100", "221,4", "-121,40"},
        {"2.212,40", "2.212,40", "0,00"},
        // A total that is no number is a failed comparison, never a blank.
        {"", "221,4", "Karşılaştırılamadı"},   {"NaN", "221,4", "Karşılaştırılamadı"},
        {"221,40", "Text29", "Karşılaştırılamadı"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(queueDifference(r.portal, r.ours), r.difference) << r.portal.toStdString();
        // totalsCompared must be true exactly when queueDifference gives something other than the
        // uncompared text, so both must agree on which totals parse.
        EXPECT_EQ(totalsCompared(r.portal, r.ours), r.difference != uncomparedDifference()) << r.portal.toStdString();
    }
    // A difference that could not be compared never passes the limit.
    EXPECT_FALSE(withinLimit(uncomparedDifference(), "0,05"));
    // When the portal total could not be read, the text warns that the invoice must be checked on
    // the portal. It names the count of undone steps only when that count is above zero. Zero
    // steps with a read total give the short completion text.
    EXPECT_EQ(uploadDoneText(0, false),
              "Yükleme tamamlandı, ancak portalın toplamı okunamadı! Faturayı portalda kontrol ediniz.");
    EXPECT_EQ(uploadDoneText(2, false),
              "Yükleme tamamlandı, ancak 2 adım yapılamadı ve portalın toplamı okunamadı! Faturayı portalda kontrol ediniz.");
    EXPECT_EQ(uploadDoneText(0, true), "Yükleme tamamlandı.");
    // Seconds are rounded to two decimals with a comma: 3.256 becomes 3,26, and 12 becomes 12,00.
    EXPECT_EQ(uploadSecondsText(3.256), "3,26");
    EXPECT_EQ(uploadSecondsText(12), "12,00");
    // queueAmount pads to two decimals and keeps the thousands dot, so 1.234,5 becomes 1.234,50.
    // Text that is no number gives an empty cell.
    EXPECT_EQ(queueAmount("221,4"), "221,40");
    EXPECT_EQ(queueAmount("1.234,5"), "1.234,50");
    EXPECT_EQ(queueAmount("Text29"), "");
}

TEST(UploadQueue, TheLimitLetsNoUnverifiedInvoiceThrough)
{
    // The comparison is signed, so −10,00 passes. 0,051 must pass while 0,055 must stop, which is
    // what rounding to whole kuruş before comparing would give.
    for (const char* passes : {"0,04", "0,05", "0,049", "0,051", "-10,00", "0,00"})
        EXPECT_TRUE(withinLimit(QString::fromUtf8(passes), "0,05")) << passes;
    for (const char* stopped : {"0,06", "2,00", "10,00", "0,055", "", "NaN"})
        EXPECT_FALSE(withinLimit(QString::fromUtf8(stopped), "0,05")) << stopped;
    // A limit that is no number stops even a small difference.
    EXPECT_FALSE(withinLimit("0,01", "beş kuruş"));
    // The scroll value counts kuruş and trailing zeros are dropped: 5 gives 0,05, 10 gives 0,1,
    // and 100 gives 1.
    EXPECT_EQ(limitFromScroll(0), "0");
    EXPECT_EQ(limitFromScroll(5), "0,05");
    EXPECT_EQ(limitFromScroll(10), "0,1");
    EXPECT_EQ(limitFromScroll(100), "1");
}

TEST(UploadQueue, APanelMovesOnlyWithTheLeftButtonAlone)
{
    PanelDrag drag;
    // With no button pressed, the move only takes the grip at 150, 300 and yields no offset.
    EXPECT_FALSE(drag.mouseMove(0, 150, 300));
    // Left button alone yields the offset from the grip: 450 − 150 = 300 and 200 − 300 = −100.
    EXPECT_EQ(drag.mouseMove(1, 450, 200), QPointF(300, -100));
    EXPECT_EQ(drag.mouseMove(1, 150, 300), QPointF(0, 0));  // the grip stays where it was taken
    EXPECT_FALSE(drag.mouseMove(2, 600, 600));             // right button: recorded only
    EXPECT_FALSE(drag.mouseMove(3, 900, 900));             // both buttons: recorded only
    // The grip now stands where the both-buttons move set it, 900, 900, so 1000, 900 yields 100,
    // 0.
    EXPECT_EQ(drag.mouseMove(1, 1000, 900), QPointF(100, 0));
}

class UploadLogWindow : public test::UploadWindowTest {};

TEST_F(UploadLogWindow, SetHeaderTitlesAlignsAndFitsWithoutTouchingTheCells)
{
    start();
    QTreeWidget* lv = form->ListView3;
    // Before any row exists, the widths only have to fit the header titles, measured in the
    // header's font.
    form->setHeader();
    const QFontMetrics fm(lv->header()->font());
    ASSERT_EQ(lv->columnCount(), 11);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(lv->headerItem()->text(i), queueColumns()[size_t(i)].title);
        EXPECT_EQ(Qt::Alignment(lv->headerItem()->textAlignment(i)), queueColumns()[size_t(i)].align);
        EXPECT_GE(lv->columnWidth(i), fm.horizontalAdvance(lv->headerItem()->text(i))) << i;
    }
    EXPECT_EQ(lv->headerItem()->text(5), "Adı-Soyadı / Ünvanı");
    EXPECT_EQ(Qt::Alignment(lv->headerItem()->textAlignment(3)), Qt::AlignRight | Qt::AlignVCenter);

    const UploadQueueRow row{"1", "f0000000-0000-4000-8000-000000000001", "01/02/2024", "9876543210", "Kadıköy",
                             "Çok Uzun Adlı Bir Alıcı Ticaret ve Sanayi Anonim Şirketi", "Moda Cad. 5 İstanbul",
                             "221,40", "0,00", "", draftWaitsStatus()};
    new QTreeWidgetItem(lv, row.cells());
    // Running setHeader again with a row present must widen columns to fit the cell text in the
    // view's font, and must leave the cell texts as they were.
    form->setHeader();
    const QTreeWidgetItem* item = lv->topLevelItem(0);
    const QFontMetrics cells(lv->font());
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(item->text(i), row.cells()[i]);
        EXPECT_GE(lv->columnWidth(i), cells.horizontalAdvance(item->text(i))) << i;
        EXPECT_EQ(Qt::Alignment(item->textAlignment(i)), queueColumns()[size_t(i)].align);
        EXPECT_EQ(item->toolTip(i), row.cells()[i]) << i;  // a cell cut at its edge is read whole
    }
    // A status written later, as the runs write theirs, is read whole too.
    lv->topLevelItem(0)->setText(10, mayBeCreatedStatus(false));
    // The tooltip follows a setText made after setHeader, not only the text present when setHeader
    // ran.
    EXPECT_EQ(item->toolTip(10), mayBeCreatedStatus(false));
}

TEST_F(UploadLogWindow, LimitLogBoxPanelsAndTheSafeExit)
{
    start();
    // The bar starts where the start text stands, and a step moves a kuruş.
    EXPECT_EQ(form->VScroll1->value(), 5);
    EXPECT_EQ(form->Text29->text(), "0,05");
    EXPECT_EQ(form->VScroll1->minimum(), 0);
    EXPECT_GE(form->VScroll1->maximum(), 100);
    form->VScroll1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(form->Text29->text(), "0,06");
    form->VScroll1->setValue(10);
    EXPECT_EQ(form->Text29->text(), "0,1");

    QString many;
    for (int i = 1; i <= 60; ++i)
        many += QStringLiteral("%1. fatura yüklendi.\n").arg(i);
    form->Text28->setPlainText(many);
    // After sixty lines are set, the cursor must stand at the very end of the log text.
    EXPECT_EQ(form->Text28->textCursor().position(), int(form->Text28->toPlainText().size()));

    const QPoint before = form->Frame26->pos();
    form->Frame26_MouseMove(0, 0, 150, 150);
    form->Frame26_MouseMove(2, 0, 900, 900);
    EXPECT_EQ(form->Frame26->pos(), before);
    form->Frame26_MouseMove(1, 0, 1650, 450);
    // The right-button move set the grip to 900, 900, so the left move to 1650, 450 shifts the
    // panel by 750 and −450 twips, converted to pixels.
    EXPECT_EQ(form->Frame26->pos(), before + QPoint(twipsToPixels(750), twipsToPixels(-450)));
    const QPoint other = form->Frame23->pos();
    form->Frame23_MouseMove(1, 0, 300, 300);  // Frame23 keeps its own grip, still at 0, 0
    EXPECT_EQ(form->Frame23->pos(), other + QPoint(twipsToPixels(300), twipsToPixels(300)));

    // "GÜVENLİ ÇIKIŞ" with no upload waiting still leaves its word and hides itself.
    form->Command12->setEnabled(false);
    form->Command50->show();
    // Even with Command12 disabled, the exit sets karar to QUIT, hides its own button and enables
    // Command12 again.
    form->Command50->click();
    EXPECT_EQ(form->karar, "QUIT");
    EXPECT_TRUE(form->Command50->isHidden());
    EXPECT_TRUE(form->Command12->isEnabled());
}
