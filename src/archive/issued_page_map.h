#pragma once
// The portal's page of issued documents ("Düzenlenen Belgeler e-Arşiv Fatura
// (İnteraktif)") as data: its ids, buttons and paging, and the cells of a result row
// with what they mean. The download of a month and the last invoice read the page
// through these alone; the browser work is in issued_page.
#include "archive/invoice_file_name.h"

#include <QString>
#include <optional>
#include <vector>

namespace kuvela {

namespace issued {
// Date boxes: the "img" inside opens the picker.
inline const QString StartDateBox = QStringLiteral("gen__1024");
inline const QString EndDateBox = QStringLiteral("gen__1025");
inline const QString PickerMonth = QStringLiteral("//*[@id='ui-datepicker-div']/div[1]/div/select[1]");
inline const QString PickerYear = QStringLiteral("//*[@id='ui-datepicker-div']/div[1]/div/select[2]");
inline const QString PickerClose = QStringLiteral("Kapat");  // link text
inline const QString FirstDay = QStringLiteral("1");         // link text of day 1
// Buttons: "input" elements found by their value.
inline const QString QueryButton = QStringLiteral("Sorgula");
inline const QString DownloadButton = QStringLiteral("İndir");
// The result table, its answer when empty, and its paging.
inline const QString ResultBody = QStringLiteral("gen__1036-b");
inline const QString ResultHeadRows = QStringLiteral("//*[@id='gen__1036']/thead/tr");
inline const QString PopupMessage = QStringLiteral(".csc-popup .msg");
inline const QString NoRecords = QStringLiteral("Kayıt bulunamadı");
inline const QString PagingBoxClass = QStringLiteral("csc-tale-paging-div");
inline const QString PagingLead = QStringLiteral("Sayfa 1 /");
inline const QString NextPageClass = QStringLiteral("csc-table-paging-btn csc-table-seek-next");

// Cells of a result row, from 1.
namespace cell {
inline constexpr int Tick = 1;
inline constexpr int Number = 2;
inline constexpr int TaxNumber = 3;
inline constexpr int Buyer = 4;
inline constexpr int Date = 5;
inline constexpr int Type = 6;
inline constexpr int Status = 7;     // its "i" carries the status class
inline constexpr int Objection = 8;  // the cancellation or objection text
inline constexpr int Count = 8;      // an invoice row has at least these
} // namespace cell

// The objection cell of an invoice without a cancellation or objection.
inline const QString NoObjection = QStringLiteral("----------");
} // namespace issued

// "Sayfa 1 / 3" → 3; the number after "Sayfa 1 /" read up to its first non-digit.
// 0 when the text holds no "Sayfa 1 /".
int pageCountFromPagingText(const QString& text);

// One cell of a result row: its visible text and the class of an "i" inside it
// (absent when the cell holds none).
struct RowCell {
    QString text;
    std::optional<QString> iconClass;
};

// The row's cell at a position of issued::cell; the row must have it.
const RowCell& cellAt(const std::vector<RowCell>& cells, int position);
// The invoice number's cell, "" when the row is shorter.
QString numberCellOf(const std::vector<RowCell>& cells);
// Cells 2 to 8 of a row as the portal shows them (needs issued::cell::Count cells).
PortalInvoiceRow rowFromCells(const std::vector<RowCell>& cells);

// A status class ending in "emove" marks a cancelled invoice.
bool isCancelled(const PortalInvoiceRow& row);
// The objection cell holds a cancellation or objection text (not the ten dashes).
bool hasObjection(const QString& objectionCell);
// The objection text, when there is one, goes after the type: "SATIŞ-İTİRAZ".
void addObjectionToType(PortalInvoiceRow& row);

} // namespace kuvela
