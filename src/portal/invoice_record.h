#pragma once
// The company's record of the invoices the program created on the portal, and of those
// whose "Oluştur" got no answer: a tab-separated text file a person can read, so that
// running a sheet again never creates an invoice twice.
#include <QString>
#include <QStringList>
#include <filesystem>
#include <optional>
#include <vector>

namespace kuvela::portal {

struct RecordedInvoice {
    bool created = true;  // false: "Oluştur" was pressed and no answer came
    QString serial;       // "GIB2026000000001"; empty when unanswered
    QString taxNumber;    // buyer VKN/TCKN
    QString date;         // dd/mm/yyyy
    QString total;        // "GENEL TOPLAM", two decimals
    QString payable;      // "Ödenecek Tutar", two decimals
    bool operator==(const RecordedInvoice&) const = default;
};

// "Oluşturulan Faturalar.txt", in the company's folder.
QString recordFileName();
std::filesystem::path recordFile(const std::filesystem::path& programFolder, const QString& company);

struct RecordReading {
    std::vector<RecordedInvoice> invoices;
    QStringList faults;  // one Turkish text per line or file that could not be read
};
// The record's text: its heading line, then one invoice a line. A line that does not
// read is told and left out; the rest still count.
RecordReading readRecord(const QString& text);
// The record file; a missing file is an empty record.
RecordReading loadRecord(const std::filesystem::path& file);
// Adds one invoice to the record file, written whole to a temporary and renamed over it.
// A record that cannot be read keeps its bytes. The Turkish failure text, or nothing.
std::optional<QString> enterRecord(const std::filesystem::path& file, const RecordedInvoice& invoice);
QString recordLine(const RecordedInvoice& invoice);
// The invoices of a run the record could not take, as "S.No 2 (GIB...)": a re-run would
// not know them.
QString unrecordedText(const QStringList& invoices);
// What is told of an unreadable record: the uploads go on without its guard.
QString recordFaultText(const QStringList& faults);

// The invoice as the record keeps it: the date as dd/mm/yyyy, the figures with two
// decimals; the payable is the total when nothing is withheld.
RecordedInvoice recordEntry(bool created, const QString& serial, const QString& taxNumber, const QString& date,
                            const QString& total, const QString& payable);
// The serial of the portal's "Faturanız başarıyla oluşturulmuştur. Fatura No: ..." text.
QString serialOf(const QString& portalmsg);

// An earlier invoice for the same buyer, date and total; a created one before one that
// may have been created.
std::optional<RecordedInvoice> earlierInvoice(const std::vector<RecordedInvoice>& record, const QString& taxNumber,
                                              const QString& date, const QString& total);
// Names it: "Aynı alıcı, tarih ve tutarla daha önce oluşturulan fatura var: GIB...".
QString earlierInvoiceText(const RecordedInvoice& earlier);
// The row of a bulk invoice not created because of it.
QString passedOverStatus(const RecordedInvoice& earlier);
bool isPassedOverStatus(const QString& status);

} // namespace kuvela::portal
