#pragma once
// The bulk run's plain decisions and texts: which answer creates an invoice, which
// difference may be created, what the portal's result text means for the queue row.
#include <QString>
#include <QStringList>
#include <optional>

namespace kuvela::portal {

// What the run does with an uploaded invoice after the confirm wait.
enum class RunAnswer { Create, Cancel, End };
// Only "OLUŞTUR" creates and only "VAZGEÇ" cancels; "GÜVENLİ ÇIKIŞ", the panel's "X" or
// any other word ends the run with the invoice left as it is.
RunAnswer answerOf(const QString& karar);

// The queue row's status for the result text; nothing while the portal has not answered.
std::optional<QString> resultStatus(const QString& portalmsg);
bool isCreatedMessage(const QString& portalmsg);
QString noAnswerStatus();  // "Portaldan yanıt alınamadı ! Faturayı portalda kontrol ediniz."
// The row of an invoice the user created with the page's own "Oluştur" and then answered
// on the panel too: created all the same.
QString createdOnPageStatus();
// The log's line for it, naming the serial in the portal's words; `button` is the panel's
// answer pressed after it ("OLUŞTUR", "VAZGEÇ"), if any.
QString createdOnPageLog(int number, const QString& portalmsg, const QString& button);
// The question of "Kaydetmeden Önce Sor" as the portal's page shows it.
QString confirmQuestionText(int version, int queued, int number, const QString& earlierNote);

// A run that stopped, told by its queue's statuses: the S.No of the invoices created, of
// those whose creation was asked without an answer, of those passed over for an earlier
// invoice of the record, and of the rest.
struct StoppedRun {
    QStringList created;
    QStringList unknown;
    QStringList notCreated;
    QStringList passed = {};
};
StoppedRun stoppedRunOf(const QStringList& statuses);
// Its one message: what the run created and what it did not, never "nothing" for all.
QString runStoppedText(const QString& headline, const StoppedRun& run);
// The end of a run that passed invoices over: how many, and which.
QString passedOverText(const QStringList& numbers);

QString runStartedStatus();                        // panel 7 on "SIRAYLA YÜKLE"
QString runStartedLog();                           // Text28 on "SIRAYLA YÜKLE"
QString uploadedText(int queued, int number);      // "3/1. fatura yüklendi."
QString handledLog(int handled);                   // "2 adet fatura yükleme sonrası ..."
QString loggedOutText();                           // "Portaldan Güvenli Çıkış yapıldı..."
// The portal user is another taxpayer than the company: both uploads warn; a run that
// does not ask ends before its first invoice.
QString taxpayerMismatchText();
QString otherTaxpayerRunText();
QString failureMessage();                          // the failure road's message box
QString failureLog(const QString& description);    // its Text28 line
QString failureStatus(const QString& description); // its panel 7
QString triedText(int tries);                      // "3 defa denendi."

} // namespace kuvela::portal
