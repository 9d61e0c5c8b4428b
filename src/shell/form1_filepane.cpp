// The file pane: the folder's lists, picking, opening and deleting the picked file.
#include "shell/form1_filepane.h"

#include "platform/desktop.h"
#include "platform/paths.h"
#include "shell/button_kind.h"
#include "shell/form1.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace kuvela {

namespace {

// Fills and drives the file pane. dirgetir lists the plain files of Dir1's folder into File1 and
// their .xlsx subset into List1. The click handlers turn a picked name into the shared pair
// seciliDosyaAdi and seciliDosya, which Command11_Click opens and Command10_Click deletes. Picking
// always goes through pickName, so the path is rebuilt from the folder shown at that moment.
// Button states come from optional fields, so a handler changes only the buttons it names.
void pickName(Form1& f, const QString& name)
{
    f.seciliDosyaAdi = name;
    f.seciliDosya = fromPath(toPath(f.Dir1Path()) / toPath(name));
}

// An empty string stands for no current row, and each caller here treats it as nothing picked.
QString currentText(const QListWidget* list)
{
    const QListWidgetItem* item = list->currentItem();
    return item ? item->text() : QString();
}

// The double-clicks in File1 and List1.
void openPicked(Form1& f, const QString& name)
{
    // A double-click that yields no name leaves the pick and the buttons as they were.
    if (name.isEmpty())
        return;
    // The opened document shows in front of the window.
    f.lower();
    // The pick must be stored before Command11_Click, which reads seciliDosya to decide what to
    // open.
    pickName(f, name);
    f.Command11_Click();
    f.Label12->setText(shownFolder(f));
    // Command3 is enabled here only while Combo1 shows the kNoInvoiceType text, the opposite of
    // List1_Click, which makes it usable only when another type is shown.
    if (f.Combo1->currentText() == QStringView(kNoInvoiceType))
        f.Command3->setEnabled(true);
}

} // namespace

QString shownFolder(const Form1& form)
{
    return QDir::toNativeSeparators(form.Dir1Path());
}

PaneView currentPaneView(const Form1& f)
{
    // The options are not exclusive, so several can be checked at once; the first in this order
    // wins, e.g. Option4 and Option6 both set give SalesInvoices.
    if (f.Option3->isChecked()) return PaneView::Proforma;
    if (f.Option4->isChecked()) return PaneView::SalesInvoices;
    if (f.Option5->isChecked()) return PaneView::PurchaseInvoices;
    if (f.Option6->isChecked()) return PaneView::Reports;
    if (f.Option7->isChecked()) return PaneView::SalesPdf;
    return PaneView::None;
}

QColor paneColour(ColorKind kind, const QWidget* w)
{
    // The class's own palette: the widget's may carry a colour set earlier.
    return colorFor(kind, QApplication::palette(w));
}

void setPaneBackColour(QWidget* w, ColorKind kind)
{
    setBackColour(w, paneColour(kind, w));
}

void applyButtonState(QWidget* button, const ButtonState& state)
{
    // Each field is optional: an unset one leaves that property as it is, so a PaneButtons value
    // changes only what it names.
    if (state.visible)
        button->setVisible(*state.visible);
    if (state.enabled)
        button->setEnabled(*state.enabled);
    if (state.kind)
        setPaneBackColour(button, *state.kind);
}

void applyPaneButtons(Form1& f, const PaneButtons& b)
{
    applyButtonState(f.Command3, b.Command3);
    applyButtonState(f.Command6, b.Command6);
    applyButtonState(f.Command9, b.Command9);
    applyButtonState(f.Command10, b.Command10);
    applyButtonState(f.Command11, b.Command11);
    applyButtonState(f.Command15, b.Command15);
    applyButtonState(f.Command26, b.Command26);
    applyButtonState(f.Command27, b.Command27);
    applyButtonState(f.Command28, b.Command28);
    applyButtonState(f.Command29, b.Command29);
    applyButtonState(f.Command30, b.Command30);
}

void setCaptionColour(QGroupBox* frame, const QColor& colour)
{
    // Only the caption: the controls inside keep their own text colour.
    for (QWidget* child : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Pinning each direct child's WindowText to its class default makes that role explicitly
        // set, and Qt does not pass the frame's later palette change down to a role a child has
        // set.
        QPalette own = child->palette();
        own.setColor(QPalette::WindowText, QApplication::palette(child).color(QPalette::WindowText));
        child->setPalette(own);
    }
    QPalette p = frame->palette();
    p.setColor(QPalette::WindowText, colour);
    frame->setPalette(p);
}

void Form1::dirgetir()
{
    // Both lists are cleared first, so an empty folder path leaves the pane empty instead of
    // showing the previous folder.
    List1->clear();
    File1->clear();
    const QString folder = Dir1Path();
    if (folder.isEmpty())
        return;
    // Plain files only: no folders, no hidden or special entries.
    QStringList names;
    // Sorted by name without regard to case, so File1 and List1 come out in the same order.
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
        if (matchesFilePanePattern(name))
            names << name;
    File1->addItems(names);
    // List1 keeps only names ending in .xlsx in any case: for a.XLSX and b.pdf, File1 shows both
    // and List1 shows a.XLSX.
    for (const QString& name : names)
        if (name.toLower().endsWith(u".xlsx"))
            List1->addItem(name);
}

void Form1::Dir1_Change()
{
    // Label12 is set before the refill, so it shows the new folder even when the path is empty and
    // dirgetir returns early.
    makeUnusable(Command29);
    Label12->setText(shownFolder(*this));
    dirgetir();
}

void Form1::Dir1_Click()
{
    // Only the first three views are unset; Option6 and Option7 keep their state.
    for (QRadioButton* o : {Option3, Option4, Option5})
        o->setChecked(false);
}

void Form1::File1_DblClick()
{
    openPicked(*this, currentText(File1));
}

void Form1::List1_DblClick()
{
    openPicked(*this, currentText(List1));
}

void Form1::List1_Click()
{
    // Cleared before the empty check, so a click that lands on no row leaves no earlier file
    // picked.
    seciliDosya.clear();
    const QString name = currentText(List1);
    if (name.isEmpty())
        return;
    pickName(*this, name);
    Label12->setText(shownFolder(*this));
    if (Combo1->currentText() != QStringView(kNoInvoiceType)) {
        makeUsable(Command3, ButtonKind::Import);
        makeUsable(Command10, ButtonKind::Delete);
        makeUsable(Command11, ButtonKind::Open);
        makeUsable(Command15, ButtonKind::Mail);
    }
}

void Form1::Command11_Click()
{
    beginRoad();
    // The last three letters, lower-cased, stand for the extension: report.XLSX gives lsx,
    // page.html gives tml, page.htm gives htm; an empty pick gives an empty string, which is not
    // in kOpened.
    const QString ending = seciliDosya.right(3).toLower();
    static const QStringList kOpened = {QStringLiteral("lsx"), QStringLiteral("htm"), QStringLiteral("tml"),
                                        QStringLiteral("txt"), QStringLiteral("pdf")};
    // Any other ending opens nothing and leaves Label12 unchanged.
    if (!kOpened.contains(ending))
        return;
    if (ending == u"lsx")
        lower();
    const std::filesystem::path file = toPath(seciliDosya);
    // On failure, panel 7 shows only the file's name, not its folder.
    if (!Desktop::instance().openFile(file))
        setPanel(7, QStringLiteral("Dosya açılamadı: ") + fromPath(file.filename()));
    Label12->setText(shownFolder(*this));
}

void Form1::Command10_Click()
{
    beginRoad();
    const DeleteResult r = deletePickedFile(seciliDosya, toPath(Dir1Path()));
    // Cleared before the refresh, so the pick no longer points at the deleted file.
    seciliDosya.clear();
    Dir1_Change();
    Label12->setText(shownFolder(*this));
    // Applied after Dir1_Change, so the result's button states override what the refresh set,
    // Command29's among them.
    applyPaneButtons(*this, r.buttons);
    if (!r.message.isEmpty())
        setPanel(7, r.message);
}

} // namespace kuvela
