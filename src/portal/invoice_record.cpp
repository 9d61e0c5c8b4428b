/*
 * Keeps the company's record of created and unanswered invoices as a tab-separated file.
 * recordEntry normalises a portal result, and enterRecord appends it by rewriting the whole file
 * through QSaveFile. loadRecord and readRecord turn the file back into RecordedInvoice values, and
 * earlierInvoice compares a new invoice against them. Writing and reading apply the same
 * unreadable check, so each line the writer accepts reads back. The remaining functions build the
 * Turkish texts shown to the user.
 */
#include "portal/invoice_record.h"

#include "common/regional.h"
#include "masterdata/header_dates.h"
#include "platform/paths.h"
#include "platform/write_failure.h"
#include "shell/file_pane_logic.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace kuvela::portal {

namespace {

// Written as the first line of an empty or new file; readRecord skips it only when it is the first
// line and matches exactly.
const QString kHeading = QStringLiteral("Durum\tFatura No\tAlıcı VKN/TCKN\tFatura Tarihi\tGenel Toplam\tÖdenecek Tutar");
// The first cell of every line must be one of these two marks, or the line is reported as
// unreadable.
const QString kCreatedMark = QStringLiteral("Oluştu");
const QString kUnansweredMark = QStringLiteral("Oluşmuş olabilir");
// Prefix of a bulk row's status; isPassedOverStatus recognises such rows by it alone.
const QString kPassedOver = QStringLiteral("Oluşturulmadı - ");

// Two decimals, so that "295", "295,0" and "295,00" are one total; no number stays as it is.
QString twoDecimals(const QString& figure)
{
    const std::optional<Decimal> value = regionalConvert(figure);
    return value ? formatAmount(*value, 2) : figure.trimmed();
}

// A serial as the portal gives them: three capitals, then digits.
const QRegularExpression kSerial(QStringLiteral("[A-Z]{3}\\d+"));
// Whole-string form: "GIB2026000000001" matches, "GIB2026000000001 x" does not. kSerial stays
// unanchored so serialOf can find a serial inside a longer text.
const QRegularExpression kWholeSerial(QRegularExpression::anchoredPattern(kSerial.pattern()));

// An unanswered entry needs no serial, so it passes whatever its serial holds.
bool serialReads(const RecordedInvoice& r) { return !r.created || kWholeSerial.match(r.serial).hasMatch(); }

// What keeps a line from being read back; the writer asks it too, so that no invoice it
// enters drops out of the guard. Any date is taken: matching compares it normalised.
std::optional<QString> unreadable(const RecordedInvoice& r)
{
    // Checks run in this order, and only the first failing reason is returned.
    if (!serialReads(r))
        return QStringLiteral("fatura numarası okunamadı");
    if (r.taxNumber.isEmpty() || r.date.isEmpty())
        return QStringLiteral("alıcı VKN/TCKN ya da fatura tarihi boş");
    if (!regionalConvert(r.total))
        return QStringLiteral("genel toplam sayı değil");
    return std::nullopt;
}

// No tab or line break may split the line; a created invoice without a serial that reads
// is kept as one that may have been created.
QString oneLine(QString text)
{
    // Static, so the pattern is built once and reused on every call.
    static const QRegularExpression breaks(QStringLiteral("[\\t\\r\\n]+"));
    return text.replace(breaks, QStringLiteral(" ")).trimmed();
}

// Fields are flattened first because a tab inside a field would give the line more than six cells.
// A created entry whose serial does not read is kept as unanswered, so it still reads back and
// still guards a re-run.
RecordedInvoice writable(RecordedInvoice r)
{
    for (QString* field : {&r.serial, &r.taxNumber, &r.date, &r.total, &r.payable})
        *field = oneLine(*field);
    if (!serialReads(r))
        r.created = false;
    return r;
}

std::optional<RecordedInvoice> lineInvoice(const QString& line)
{
    const QStringList cells = line.split(u'\t');
    // Exactly six cells; any other count is unreadable.
    if (cells.size() != 6)
        return std::nullopt;
    RecordedInvoice r;
    if (cells[0] == kCreatedMark)
        r.created = true;
    else if (cells[0] == kUnansweredMark)
        r.created = false;
    else
        return std::nullopt;
    r.serial = cells[1];
    r.taxNumber = cells[2];
    r.date = cells[3];
    r.total = cells[4];
    r.payable = cells[5];
    // The same check the writer makes, so a hand-edited line that fails it is reported, not
    // matched against.
    if (unreadable(r))
        return std::nullopt;
    return r;
}

} // namespace

QString recordFileName() { return QStringLiteral("Oluşturulan Faturalar.txt"); }

std::filesystem::path recordFile(const std::filesystem::path& programFolder, const QString& company)
{
    return companyFolder(programFolder, company) / toPath(recordFileName());
}

RecordReading readRecord(const QString& text)
{
    RecordReading reading;
    // A mark an editor put before the heading is no part of it.
    const QStringList lines = (text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text).split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        // Files saved with CRLF endings would otherwise keep a trailing carriage return in the
        // last cell.
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || (i == 0 && line == kHeading))
            continue;
        if (const auto invoice = lineInvoice(line))
            reading.invoices.push_back(*invoice);
        else
            reading.faults << QStringLiteral("%1. satır okunamadı: \"%2\"").arg(i + 1).arg(line.left(80));
    }
    return reading;
}

RecordReading loadRecord(const std::filesystem::path& file)
{
    QFile f(fromPath(file));
    // A missing file gives no invoices and no faults.
    if (!f.exists())
        return {};
    if (!f.open(QIODevice::ReadOnly))
        return {{}, {QStringLiteral("dosya açılamadı (%1).").arg(f.errorString())}};
    return readRecord(QString::fromUtf8(f.readAll()));
}

QString recordLine(const RecordedInvoice& invoice)
{
    return QStringList{invoice.created ? kCreatedMark : kUnansweredMark, invoice.serial, invoice.taxNumber,
                       invoice.date, invoice.total, invoice.payable}
        .join(u'\t');
}

std::optional<QString> enterRecord(const std::filesystem::path& file, const RecordedInvoice& entry)
{
    const RecordedInvoice invoice = writable(entry);
    const QString name = fromPath(file);
    const auto failed = [&](const QString& why) {
        return QStringLiteral("Oluşturulan fatura kayda yazılamadı: %1 - %2 %3")
            .arg(name, why, recordLine(invoice).replace(u'\t', QStringLiteral(" | ")));
    };
    // Runs after writable, so only an empty tax number or date, or a total that is not a number,
    // stops the write here.
    if (const auto why = unreadable(invoice))
        return failed(*why + u'.');
    QByteArray bytes;
    QFile old(name);
    if (old.exists()) {
        if (!old.open(QIODevice::ReadOnly))
            return failed(QStringLiteral("dosya açılamadı (%1).").arg(old.errorString()));
        bytes = old.readAll();
        old.close();
    }
    // A missing trailing newline is added so the new entry does not join the last line.
    if (bytes.isEmpty())
        bytes = kHeading.toUtf8() + '\n';
    else if (!bytes.endsWith('\n'))
        bytes += '\n';
    bytes += recordLine(invoice).toUtf8() + '\n';
    // Creates the company folder when it is not there yet.
    QDir().mkpath(fromPath(file.parent_path()));
    QSaveFile out(name);
    // QSaveFile writes to a temporary file and renames it over the record only on commit; on
    // failure the existing file keeps its bytes.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return failed(unwritableFileReason(out.errorString()));
    return std::nullopt;
}

QString unrecordedText(const QStringList& invoices)
{
    return QStringLiteral("Oluşturulan faturalar kaydına (%1) yazılamayan faturalar: %2. Yeniden çalıştırmada bunlar "
                          "tanınmaz ve yeniden oluşturulur; şablondan çıkarınız.")
        .arg(recordFileName(), invoices.join(QStringLiteral(", ")));
}

QString recordFaultText(const QStringList& faults)
{
    return QStringLiteral("Oluşturulan faturalar kaydı (%1) okunamadı: %2 Okunamayan kayıtlar için aynı faturanın "
                          "yeniden oluşturulması denetlenemez; yükleme sürüyor.")
        .arg(recordFileName(), faults.join(QStringLiteral("; ")));
}

RecordedInvoice recordEntry(bool created, const QString& serial, const QString& taxNumber, const QString& date,
                            const QString& total, const QString& payable)
{
    // An empty payable means nothing is withheld, so it takes the total.
    const QString sum = twoDecimals(total);
    return {created, oneLine(serial), oneLine(taxNumber), kuvela::slashDate(oneLine(date)), sum,
            payable.trimmed().isEmpty() ? sum : twoDecimals(payable)};
}

QString serialOf(const QString& portalmsg)
{
    const QString mark = QStringLiteral("Fatura No:");
    const qsizetype at = portalmsg.indexOf(mark);
    // Takes the first serial after the mark: "... Fatura No: GIB2026000000001" gives
    // "GIB2026000000001". Without the mark, or with no serial after it, the result is empty.
    return at < 0 ? QString() : kSerial.match(portalmsg.mid(at + mark.size())).captured();
}

std::optional<RecordedInvoice> earlierInvoice(const std::vector<RecordedInvoice>& record, const QString& taxNumber,
                                              const QString& date, const QString& total)
{
    // The wanted invoice goes through recordEntry, the same normalisation the writer uses.
    // Recorded dates and totals are normalised again so that lines entered by hand compare too.
    const RecordedInvoice wanted = recordEntry(true, {}, taxNumber, date, total, {});
    std::optional<RecordedInvoice> found;
    for (const RecordedInvoice& r : record) {
        if (r.taxNumber != wanted.taxNumber || kuvela::slashDate(r.date) != wanted.date || twoDecimals(r.total) != wanted.total)
            continue;
        // A created match ends the search at once; an unanswered one is only remembered, and a
        // later unanswered match replaces it.
        if (r.created)
            return r;
        found = r;
    }
    return found;
}

QString earlierInvoiceText(const RecordedInvoice& earlier)
{
    return earlier.created
               ? QStringLiteral("Aynı alıcı, tarih ve tutarla daha önce oluşturulan fatura var: %1.").arg(earlier.serial)
               : QStringLiteral("Aynı alıcı, tarih ve tutarla daha önce Oluştur'a basılıp yanıtı gelmeyen bir fatura "
                                "var; portalda oluşmuş olabilir, kontrol ediniz.");
}

QString passedOverStatus(const RecordedInvoice& earlier)
{
    return kPassedOver + (earlier.created ? QStringLiteral("daha önce oluşturuldu: %1").arg(earlier.serial)
                                          : QStringLiteral("daha önce oluşmuş olabilir, portalda kontrol ediniz"));
}

bool isPassedOverStatus(const QString& status) { return status.startsWith(kPassedOver); }

} // namespace kuvela::portal
