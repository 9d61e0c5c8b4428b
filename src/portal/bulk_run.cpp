/*
 * Turns the portal's answers and the statuses of a bulk run's upload queue into decisions and
 * Turkish texts. answerOf maps the panel's button word to what happens to the uploaded invoice.
 * resultStatus and stoppedRunOf classify the portal's reply and each queue row's status.
 * runStoppedText assembles one message from the resulting StoppedRun. The remaining functions
 * return fixed or numbered texts for the status panel, the log and message boxes.
 */
#include "portal/bulk_run.h"

#include "portal/invoice_record.h"
#include "portal/upload_queue.h"

namespace kuvela::portal {

namespace {
// Its 35 characters are the length isCreatedMessage compares, so any reply that begins with this
// sentence counts as a creation.
const QString kCreated = QStringLiteral("Faturanız başarıyla oluşturulmuştur");
}

// The match is exact and case-sensitive, so "oluştur" or a word with trailing blanks falls through
// to End.
RunAnswer answerOf(const QString& karar)
{
    if (karar == QStringLiteral("OLUŞTUR"))
        return RunAnswer::Create;
    if (karar == QStringLiteral("VAZGEÇ"))
        return RunAnswer::Cancel;
    return RunAnswer::End;
}

// A prefix test: "Faturanız başarıyla oluşturulmuştur. ..." matches, whatever serial or text
// follows.
bool isCreatedMessage(const QString& portalmsg) { return portalmsg.left(35) == kCreated; }

// An empty text means the portal has not answered yet, so there is no status to write. A creation
// reply is replaced by createdStatus(). Any other reply becomes the status word for word.
std::optional<QString> resultStatus(const QString& portalmsg)
{
    if (portalmsg.isEmpty())
        return std::nullopt;
    return isCreatedMessage(portalmsg) ? createdStatus() : portalmsg;
}

QString noAnswerStatus() { return QStringLiteral("Portaldan yanıt alınamadı ! Faturayı portalda kontrol ediniz."); }

QString createdOnPageStatus() { return createdStatus() + QStringLiteral(" - portal sayfasında oluşturuldu"); }

QString createdOnPageLog(int number, const QString& portalmsg, const QString& button)
{
    QString text = QStringLiteral("%1. fatura portal sayfasındaki Oluştur ile oluşturuldu").arg(number);
    if (!button.isEmpty())
        text += QStringLiteral(" (%1 uygulanmadı)").arg(button);
    return text + QStringLiteral(": ") + portalmsg;
}

// The note follows after one blank, and only when it is non-empty. Otherwise the text ends at the
// instruction sentence.
QString confirmQuestionText(int version, int queued, int number, const QString& earlierNote)
{
    QString text = QStringLiteral("Kuvela v%1: %2 Kaydetmek istiyorsanız programdaki OLUŞTUR ya da aşağıdaki Oluştur "
                                  "butonuna, istemiyorsanız programdaki VAZGEÇ butonuna tıklayın.")
                       .arg(version)
                       .arg(uploadedText(queued, number));
    return earlierNote.isEmpty() ? text : text + u' ' + earlierNote;
}

// S.No is one-based: statuses[0] is invoice "1". The created test comes first, so
// createdOnPageStatus(), which begins with createdStatus(), is counted as created rather than
// falling to notCreated.
StoppedRun stoppedRunOf(const QStringList& statuses)
{
    StoppedRun run;
    // These three exact texts mark a create that was pressed without a known outcome.
    const QStringList unknown = {mayBeCreatedStatus(false), mayBeCreatedStatus(true), noAnswerStatus()};
    for (int i = 0; i < statuses.size(); ++i) {
        const QString number = QString::number(i + 1);
        if (statuses[i].startsWith(createdStatus()))
            run.created << number;
        else if (unknown.contains(statuses[i]))
            run.unknown << number;
        else if (isPassedOverStatus(statuses[i]))
            run.passed << number;
        else
            run.notCreated << number;
    }
    return run;
}

namespace {

// "2 adet (S.No 1, 3)"; a long list is cut after ten numbers.
QString counted(const QStringList& numbers)
{
    constexpr int kShown = 10;
    QString list = numbers.mid(0, kShown).join(QStringLiteral(", "));
    if (numbers.size() > kShown)
        list += QStringLiteral(", ...");
    return QStringLiteral("%1 adet (S.No %2)").arg(numbers.size()).arg(list);
}

} // namespace

// Each part after the created sentence is added only when its list is non-empty. The re-upload
// note appears only when something was or may have been created.
QString runStoppedText(const QString& headline, const StoppedRun& run)
{
    QString text = headline + QStringLiteral(" Toplu yükleme yarıda kaldı. ");
    text += run.created.isEmpty() ? QStringLiteral("Bu yüklemede oluşturulan fatura yok.")
                                  : QStringLiteral("Oluşturulan faturalar: ") + counted(run.created) + u'.';
    if (!run.unknown.isEmpty())
        text += QStringLiteral(" Oluştur'a basılıp yanıtı gelmeyen faturalar: ") + counted(run.unknown) +
                QStringLiteral("; bunlar portalda oluşmuş olabilir. ") + checkCreatedHint();
    if (!run.passed.isEmpty())
        text += u' ' + passedOverText(run.passed);
    if (!run.notCreated.isEmpty())
        text += QStringLiteral(" Oluşturulmayan faturalar: ") + counted(run.notCreated) + u'.';
    if (!run.created.isEmpty() || !run.unknown.isEmpty())
        text += QStringLiteral(" Aynı şablon yeniden yüklendiğinde oluşturulan faturalar geçilir, ikinci kez "
                               "oluşturulmaz; oluşmuş olabilecekler de geçilir ve satırlarında kontrol etmeniz "
                               "istenir.");
    return text;
}

QString passedOverText(const QStringList& numbers)
{
    return QStringLiteral("Daha önce oluşturulduğu ya da oluşmuş olabileceği için oluşturulmayan faturalar: ") +
           counted(numbers) + u'.';
}

QString runStartedStatus() { return QStringLiteral("Fatura yükleme işlemi başlatıldı..."); }
QString runStartedLog() { return QStringLiteral("Faturalar sırayla portala yükleniyor..."); }

QString uploadedText(int queued, int number)
{
    // The queue position comes first, then the invoice number: uploadedText(3, 1) gives "3/1.
    // fatura yüklendi.".
    return QStringLiteral("%1/%2. fatura yüklendi.").arg(queued).arg(number);
}

QString handledLog(int handled)
{
    return QString::number(handled) + QStringLiteral(" adet fatura yükleme sonrası Onaylandı yada Vazgeçildi...");
}

QString loggedOutText() { return QStringLiteral("Portaldan Güvenli Çıkış yapıldı..."); }
QString taxpayerMismatchText()
{
    return QStringLiteral("Dikkat ! kullanıcı ile mükellef vergi no uyuşmuyor !!! \nprgDATA sayfanızı kontrol edin!!!");
}
QString otherTaxpayerRunText()
{
    return QStringLiteral("Başka bir mükellefin hesabına fatura oluşturulmaması için otomatik yükleme başlamadan "
                          "durduruldu; hiçbir fatura yüklenmedi.");
}
QString failureMessage() { return QStringLiteral("Portalda hata oluştu daha sonra tekrar deneyiniz !"); }
QString failureLog(const QString& description) { return failureMessage() + QStringLiteral(" - ") + description; }
QString failureStatus(const QString& description)
{
    return QStringLiteral("Portalda hata oluştu.Hata Açıklaması: ") + description;
}
QString triedText(int tries) { return QString::number(tries) + QStringLiteral(" defa denendi."); }

} // namespace kuvela::portal
