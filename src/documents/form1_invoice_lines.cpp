// "Faturadan Al" and "Excel'e Aktar": the lines of the picked invoice HTML into the
// editor's grid or into a new workbook.
#include "documents/form1_documents_state.h"
#include "documents/invoice_lines.h"
#include "documents/invoice_reader.h"
#include "documents/report_book.h"
#include "invoice/form1_editor_state.h"
#include "invoice/form1_editor_type.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "portal/form1_upload_road.h"
#include "shell/form1.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>
#include <stdexcept>

namespace kuvela {

using namespace documents;

namespace {

// Starts the browser and reads the picked file; a message when the file could not be
// read. Throws when the browser did not start.
bool readPicked(Form1& f, const std::function<void(InvoiceHtmlReader&)>& read)
{
    InvoiceHtmlReader reader;
    reader.start();
    // On failure the reading text on panel 7 is cleared before the message, so it does not stay
    // up.
    if (readInvoiceFile(reader, f.seciliDosya, [&] { read(reader); }))
        return true;
    f.setPanel(7, QString());
    msgBox(QStringLiteral("Fatura dosyası okunamadı: ") + f.seciliDosya, MsgIcon::Exclamation);
    return false;
}

} // namespace

void Form1::Command28_Click()
{
    const PaintingWait painting;
    invoice::LineGrid& grid = lineGrid(*this);
    // The grid is emptied and shown before reading, so a failed read never leaves the previous
    // invoice's lines in view.
    grid.rows.clear();
    ListView2->clear();
    showLineGrid(*this);
    const invoice::InvoiceKind kind = invoiceKindOf(*this);

    LineImport lines;
    std::vector<HtmlTable> totals;
    bool gib = false;
    QString documentType;
    try {
        setPanel(7, QStringLiteral("Fatura satırları okunuyor..."));
        // The result of readPicked is not checked here. After an unreadable file or a thrown
        // error, lines keeps its empty state and the steps below still run with it.
        readPicked(*this, [&](InvoiceHtmlReader& reader) {
            // Withholding reasons are read from the notes tables only for a Tevkifat invoice, and
            // are handed to importLines.
            const QStringList reasons = kind == invoice::InvoiceKind::Tevkifat
                                            ? withholdingReasons(reader.tables(QString::fromLatin1(kNotesTableXPath)))
                                            : QStringList();
            lines = importLines(reader.firstTable(QString::fromLatin1(kLineTableXPath)), kind, reasons, tevkifatListesi,
                                dc);
            const std::vector<HtmlTable> header = reader.tables(QString::fromLatin1(kHeaderTableXPath));
            // The invoice number decides between the GIB page layout and the other one, and that
            // choice picks the totals table's XPath.
            gib = isGibNumber(headerValue(header, QStringLiteral("Fatura No:")));
            documentType = headerValue(header, QStringLiteral("Fatura Tipi:"));
            totals = reader.tables(totalsTableXPath(gib));
        });
    } catch (const std::exception& e) {
        setPanel(7, QString());
        msgBox(browserFailureText(e), MsgIcon::Critical);
    }
    setPanel(7, QString());
    for (const QString& message : lines.headerMessages)
        msgBox(message);
    grid.rows = lines.rows;
    showLineGrid(*this);
    // The totals always follow the grid, so an empty grid never shows the last invoice's.
    try {
        yekunal();
    } catch (const std::overflow_error&) {
        grid.rows.clear();
        msgBox(QStringLiteral("Fatura dosyası okunamadı: ") + seciliDosya, MsgIcon::Exclamation);
        yekunal();
        return;
    }
    // Whatever the reading missed, or read as another type, shows as figures other than the invoice's own.
    QStringList told;
    const EditorTotals editor{kind, editorGrandTotal(*this), editorPayable(*this)};
    for (const QStringList& words :
         {lines.codeMessages, grid.rows.empty() ? QStringList() : importDifferences(editor, documentType, totals, gib)}) {
        if (words.isEmpty())
            continue;
        msgBox(words.join(u'\n'), MsgIcon::Exclamation);
        told << words;
    }
    if (!told.isEmpty())
        setPanel(7, told.join(u' '));
}

void Form1::Command30_Click()
{
    const PaintingWait painting;
    try {
        setPanel(7, QStringLiteral("Fatura satırları okunuyor..."));
        HtmlTable rows;
        if (!readPicked(*this, [&](InvoiceHtmlReader& reader) {
                rows = copiedLineRows(reader.firstTable(QString::fromLatin1(kLineTableXPath)));
            }))
            return;
        SheetTexts texts;
        for (size_t r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                texts[{int(r) + 1, c + 1}] = rows[r][c];
        const std::filesystem::path book = saveReportBook(texts, Clock::instance().now());
        const bool opened = Desktop::instance().openFile(book);
        // A workbook that did not open only adds a note to the status text.
        setPanel(7, QStringLiteral("Excel'e aktarıldı: ") + fromPath(book) + (opened ? QString() : notOpenedNote()));
    } catch (const std::exception& e) {
        setPanel(7, QString());
        msgBox(browserFailureText(e), MsgIcon::Critical);
    }
}

} // namespace kuvela
