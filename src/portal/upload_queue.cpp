/*
 * Turns upload-queue state into the texts the queue shows: the column layout, row statuses, the
 * amount and difference cells, and the limit test that decides whether a bulk invoice may be
 * created. Amounts arrive as regional strings and go through regionalConvert. A failed conversion
 * becomes the uncomparedDifference() text rather than a blank, and the limit tests fail any
 * difference that does not convert. The longer messages build on each other: draftStoppedText
 * joins lossHeadline, notLoggedOutText and checkCreatedHint. PanelDrag keeps the pointer position
 * between moves so that it can turn a drag into an offset.
 */
#include "portal/upload_queue.h"

#include "common/regional.h"
#include "platform/browser_session.h"

#include <algorithm>

namespace kuvela::portal {

const std::vector<QueueColumn>& queueColumns()
{
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment centre = Qt::AlignHCenter | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // Built once on the first call and returned by reference for the rest of the program. Its
    // order is the on-screen column order, eleven columns.
    static const std::vector<QueueColumn> columns = {
        {QStringLiteral("S.No"), left},
        {QStringLiteral("ETTN No"), centre},
        {QStringLiteral("Tarih"), centre},
        {QStringLiteral("Vergi Kimlik No"), right},
        {QStringLiteral("Vergi Dairesi"), left},
        {QStringLiteral("Adı-Soyadı / Ünvanı"), left},
        {QStringLiteral("Adresi"), left},
        {QStringLiteral("Tutar"), right},
        {QStringLiteral("Fark"), centre},
        {QStringLiteral("Satırlar"), centre},
        {QStringLiteral("Durum"), left},
    };
    return columns;
}

QString draftWaitsStatus() { return QStringLiteral("Yüklendi-Taslak Oluştur'u bekliyor"); }
QString answerWaitsStatus() { return QStringLiteral("Oluştur ya da Vazgeç bekleniyor..."); }
QString overLimitStatus() { return QStringLiteral("Limit üzerinde Toplam Farkı var. Kaydedilmedi !"); }
QString cancelledStatus() { return QStringLiteral("Vazgeçildi"); }
QString createdStatus() { return QStringLiteral("GIB SERİ NO OLUŞTU"); }
QString uncomparedStatus() { return QStringLiteral("Portal toplamı okunamadı. Kaydedilmedi !"); }

QString notUploadedStatus(bool browserClosed)
{
    return browserClosed ? QStringLiteral("Yüklenmedi - tarayıcı kapandı")
                         : QStringLiteral("Yüklenmedi - portal yanıt vermiyor");
}

QString roadStoppedText(bool browserClosed)
{
    return lossHeadline(browserClosed) + QStringLiteral(" Fatura yüklenmedi, portalda bir şey oluşturulmadı. ") +
           (browserClosed ? QStringLiteral("Faturayı yeniden yükleyebilirsiniz.")
                          : QStringLiteral("Daha sonra tekrar deneyiniz."));
}

QString mayBeCreatedStatus(bool browserClosed)
{
    return browserClosed ? QStringLiteral("Oluşmuş olabilir - tarayıcı kapandı, kontrol ediniz")
                         : QStringLiteral("Oluşmuş olabilir - portal yanıt vermiyor, kontrol ediniz");
}

QString checkCreatedHint()
{
    return QStringLiteral("Yeniden yüklemeden önce \"Son Faturayı İndir\" ile ya da portalın düzenlenen belgeler "
                          "listesinden kontrol ediniz.");
}

QString draftStoppedText(bool browserClosed)
{
    return lossHeadline(browserClosed) + u' ' + notLoggedOutText() +
           QStringLiteral(" Fatura taslağı portala yüklenmişti: Oluştur'a bastıysanız fatura portalda oluşmuş "
                          "olabilir. ") +
           checkCreatedHint();
}

QString payableOverLimitStatus(const QString& difference)
{
    // Compared by text with the sentinel, so an uncompared payable gets its own message instead of
    // being pasted into the over-limit one.
    if (difference == uncomparedDifference())
        return QStringLiteral("Portalın Ödenecek Tutarı okunamadı. Kaydedilmedi !");
    return QStringLiteral("Limit üzerinde Ödenecek Tutar Farkı var (%1). Kaydedilmedi !").arg(difference);
}

namespace {
QString shownPayable(const QString& portalPayable)
{
    // An unread portal figure is shown as "okunamadı", so the message never has an empty slot.
    return portalPayable.isEmpty() ? QStringLiteral("okunamadı") : portalPayable;
}
} // namespace

QString payableDiffersText(const QString& editorPayable, const QString& portalPayable)
{
    // The two-argument arg substitutes both figures in one pass, so a '%' inside the editor's
    // figure is not read as a placeholder.
    return QStringLiteral("Portalın Ödenecek Tutarı programınkinden farklı! Program: %1, Portal: %2. Tevkifat "
                          "portala eksik yazılmış olabilir; faturayı portalda kontrol etmeden Oluştur butonuna "
                          "tıklamayın.")
        .arg(editorPayable, shownPayable(portalPayable));
}

QString payableDiffersStatus(const QString& editorPayable, const QString& portalPayable)
{
    return QStringLiteral("Ödenecek Tutar farklı (program %1, portal %2) - kontrol ediniz")
        .arg(editorPayable, shownPayable(portalPayable));
}

QString queueAmount(const QString& checkTotal)
{
    const std::optional<Decimal> total = regionalConvert(checkTotal);
    // With only one figure there is nothing to compare, so a non-number gives an empty cell rather
    // than the uncompared text.
    return total ? formatAmount(*total, 2) : QString();
}

QString queueDifference(const QString& portalTotal, const QString& checkTotal)
{
    const std::optional<Decimal> portal = regionalConvert(portalTotal);
    const std::optional<Decimal> ours = regionalConvert(checkTotal);
    // A failure on either side gives the uncompared text, for example a portal total read as
    // "NaN".
    if (!portal || !ours)
        return uncomparedDifference();
    // The sign is portal minus program: a portal total of 100,05 against a program total of 100,00
    // gives 0,05.
    return formatAmount(*portal - *ours, 2);
}

QString uncomparedDifference() { return QStringLiteral("Karşılaştırılamadı"); }

bool totalsCompared(const QString& portalTotal, const QString& checkTotal)
{
    // Converts both strings again instead of testing for the sentinel text. It is true exactly
    // when queueDifference would produce a number.
    return regionalConvert(portalTotal) && regionalConvert(checkTotal);
}

QString uploadSecondsText(double seconds)
{
    // QString::number always uses '.', so the replace yields the comma: 3.254 gives "3.25" and
    // then "3,25".
    return QString::number(seconds, 'f', 2).replace(u'.', u',');
}

bool withinLimit(const QString& difference, const QString& limit)
{
    const std::optional<Decimal> diff = regionalConvert(difference);
    const std::optional<Decimal> most = regionalConvert(limit);
    if (!diff || !most)
        return false;
    // Both sides are rounded before comparing. A difference of 0,054 rounds to 0,05 and so passes
    // a limit of 0,05.
    return diff->roundHalfAway(2) <= most->roundHalfAway(2);
}

bool differencePasses(const QString& difference, const QString& limit)
{
    // Only one leading minus is stripped to get the magnitude: "-10,00" is tested as "10,00".
    QString magnitude = difference.trimmed();
    if (magnitude.startsWith(u'-'))
        magnitude.remove(0, 1);
    // A second minus, as in "--5", is malformed and fails outright rather than being read as
    // positive.
    if (magnitude.startsWith(u'-'))
        return false;
    return withinLimit(magnitude, limit);
}

// The division is done in Decimal, so a value of 5 gives exactly 0.05 with no binary rounding.
QString limitFromScroll(int value) { return formatPlain(Decimal(value) / Decimal(100)); }

QString singleUploadNumber() { return QStringLiteral("1"); }

QString portalWaitText(const QString& subject, int seconds)
{
    if (subject.isEmpty())
        return QStringLiteral("Portalın yanıtı bekleniyor... %1 sn").arg(seconds);
    // The subject goes through the multi-argument arg, so a '%' in the subject is not taken as a
    // placeholder.
    return QStringLiteral("%1: portalın yanıtı bekleniyor... %2 sn").arg(subject, QString::number(seconds));
}

QString draftLoadedLog()
{
    return QStringLiteral("Fatura bilgileri yüklendi. Portal üzerinden Oluştur butonuna tıkladığınızda portala "
                          "kaydedilecek ve GIB seri numarası oluşacaktır.");
}

QString notLoggedOutText() { return QStringLiteral("Portaldan çıkış yapılamadı; tarayıcı kapatıldı."); }

QString uploadDoneText(int skippedSteps, bool totalsCompared)
{
    // A negative count is treated like zero.
    if (skippedSteps <= 0 && totalsCompared)
        return QStringLiteral("Yükleme tamamlandı.");
    QString faults;
    if (skippedSteps > 0)
        faults = QStringLiteral("%1 adım yapılamadı").arg(skippedSteps);
    if (!totalsCompared)
        faults += (faults.isEmpty() ? QString() : QStringLiteral(" ve ")) + QStringLiteral("portalın toplamı okunamadı");
    return QStringLiteral("Yükleme tamamlandı, ancak %1! Faturayı portalda kontrol ediniz.").arg(faults);
}

QString uncomparedNote(bool totalsCompared)
{
    return totalsCompared ? QString() : QStringLiteral(" (portalın toplamı okunamadı)");
}

QString skippedNote(int skippedSteps)
{
    if (skippedSteps <= 0)
        return {};
    return QStringLiteral(" (%1 adım yapılamadı, ayrıntılar yükleme panelinde)").arg(skippedSteps);
}

QString skippedStepsLog(const std::vector<SkippedStep>& steps, size_t from, size_t to)
{
    to = std::min(to, steps.size());
    if (from >= to)
        return {};
    QString log = QStringLiteral("Portalda yapılamayan adımlar (portal değişmiş olabilir):");
    for (size_t i = from; i < to; ++i) {
        // The driver's first line says why; the rest is its own diagnostics.
        const QString why = steps[i].why.section(u'\n', 0, 0).left(200);
        log += QStringLiteral("\n- ") + steps[i].what + QStringLiteral(": ") + why;
    }
    return log;
}

std::optional<QPointF> PanelDrag::mouseMove(int button, float x, float y)
{
    // During a drag x0_ and y0_ are not updated, so every result is the pointer minus the point
    // recorded by the last non-drag move. That point is 0,0 if there was no earlier move.
    if (button == 1)
        return QPointF(x - x0_, y - y0_);
    x0_ = x;
    y0_ = y;
    return std::nullopt;
}

} // namespace kuvela::portal
