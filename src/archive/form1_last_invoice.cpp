// "Son Faturayı İndir": the latest issued invoice of the current month, filed from
// the main window, and the main window's own filing routines.
#include "archive/invoice_filing.h"
#include "archive/issued_page.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/paths.h"
#include "shell/form1.h"

#include <QComboBox>
#include <QLineEdit>
#include <stdexcept>

namespace kuvela {

namespace {

// Copies the window's seven portal fields, gibFatNo to gibFatIpt, into one row so they can be
// passed to the filing code as a single value; store below writes them back in the same order.
PortalInvoiceRow rowOf(const Form1& f)
{
    return {f.gibFatNo, f.gibFatVN, f.gibFatTar, f.gibFatUn, f.gibBelTur, f.gibFatDur, f.gibFatIpt};
}

// Writes every field of the row into the window; store(f, {}) clears all seven, which is how each
// run and each paging pass starts from no invoice.
void store(Form1& f, const PortalInvoiceRow& r)
{
    f.gibFatNo = r.gibFatNo;
    f.gibFatVN = r.gibFatVN;
    f.gibFatTar = r.gibFatTar;
    f.gibFatUn = r.gibFatUn;
    f.gibBelTur = r.gibBelTur;
    f.gibFatDur = r.gibFatDur;
    f.gibFatIpt = r.gibFatIpt;
}

// The folders follow Combo4's current text at the moment of the call, so every step of one road
// must run with the same company picked.
SalesFolders foldersOf(const Form1& f) { return SalesFolders::ofCompany(f.Combo4->currentText()); }

// The filing of the main window (its ineniUnziple), with its outcome for the road.
FilingResult fileLastPackage(Form1& f)
{
    const SalesFolders folders = foldersOf(f);
    // When no package shows up in temp within packageWaitMs, a default FilingResult is returned
    // and the window's fields are left untouched.
    if (!awaitPackage(folders.temp(), packageWaitMs()))
        return {};
    PortalInvoiceRow row = rowOf(f);
    FilingResult result = fileInvoicePackage(folders, row, FilingWindow::MainWindow, PackagePick::Last);
    // The row goes back into the window after filing, so whatever the filing set in it is what the
    // later messages read.
    store(f, row);
    f.unzipleBunu = result.package;
    return result;
}


// Sends the road back to its paging pass; the text is the ending when it was the last pass.
struct PackageNotFiled : std::runtime_error {
    // The QString is kept beside what() so panel 7 shows the Turkish text as it was, without
    // decoding it back from std::string.
    explicit PackageNotFiled(const QString& t) : std::runtime_error(t.toStdString()), text(t) {}
    QString text;
};

} // namespace

void Form1::checkinmismi()
{
    // Panel 7 is cleared first so an older message does not stay when the invoice turns out not to
    // be filed yet.
    setPanel(7, QString());
    const bool hit = isAlreadyFiled(foldersOf(*this).html(), gibFatNo);
    checkResult = hit ? QStringLiteral("1") : QStringLiteral("0");
    if (hit)
        setPanel(7, alreadyFiledText(gibFatNo));
}

void Form1::Command27_Click()
{
    if (user->text().isEmpty() || pass->text().isEmpty()) {
        setPanel(7, QStringLiteral("Kullanıcı adı/şifre girilmemiş...!"));
        return;
    }
    // checkConnection leaves Ret at 0 when offline; the road then ends before any browser is
    // started.
    checkConnection();
    if (Ret == 0)
        return;
    setPanel(7, QStringLiteral("...Fatura indirme işlemi sürüyor..."));
    // Clears the fields of any earlier run so a stale number cannot be taken for this month's
    // invoice.
    store(*this, {});
    const SalesFolders folders = foldersOf(*this);

    BrowserSession s;
    try {
        const LoginOutcome in = s.portalGiris(lastInvoiceStart(fromPath(folders.temp())), user->text(), pass->text(),
                                              PortalLogin::lastIssuedInvoice(), {[this](const QString& t) {
                                                  if (t != BrowserSession::loggedInText())
                                                      setPanel(7, t);
                                              }});
        if (!in.loggedIn)
            return;  // said on panel 7, the browser quit
    } catch (const WebDriverError& e) {
        setPanel(7, QStringLiteral("Portala girilemedi: ") + e.fullMessage());
        return;
    }

    // A portal that stopped answering or a browser that went ends the road at once.
    s.stopRoadOnLoss();
    try {
        IssuedPage page(s);
        // A query over another period, or one whose answer never came, says nothing of this
        // month: it must not end as "no invoice this month".
        const bool picked = s.attempt(QStringLiteral("başlangıç tarihi"), [&] {
            page.pickDate(issued::StartDateBox, {}, {}, issued::FirstDay, false);
        });
        s.attempt(issued::QueryButton, [&] { page.inputByValue(issued::QueryButton).click(); });
        // The query button's own result is not checked; only whether a result table came decides
        // whether to go on.
        if (!picked || !page.awaitResult(tableWaitMs())) {
            s.endRoadIfLost();
            setPanel(7, picked ? QStringLiteral("Sorgu sonucu gelmedi; son fatura indirilemedi.")
                               : QStringLiteral("Ayın ilk günü seçilemedi; son fatura indirilemedi."));
            s.portalCikis();
            return;
        }
        pauseMs(100);
        // A failed page count leaves pages at 0.
        int pages = 0;
        s.attempt(QStringLiteral("sayfa sayısı"), [&] { pages = page.pageCount(); });

        // The paging pass and everything after it; a failure restarts it once.
        for (int run = 0; run < 2; ++run) {
            try {
                int n = pages;
                // The do-while clicks at least once: pages = 3 gives three clicks (n = 3, 2, 1),
                // and pages = 0 still gives one.
                do {
                    pauseMs(100);
                    page.clickNextPage();
                    --n;
                } while (n >= 1);
                pauseMs(200);
                const std::vector<Element> rows = page.bodyRows();
                const qsizetype R = qsizetype(rows.size());
                QString status;
                // Cleared on each pass, so a restart cannot reuse the row read by the failed pass.
                store(*this, {});
                // The second-to-last body row is the one read; with fewer than two rows, or fewer
                // than Count cells, gibFatNo stays empty and the month counts as having no
                // invoice.
                if (R >= 2) {
                    const std::vector<RowCell> cells = page.cellsOf(rows[size_t(R - 2)]);
                    if (cells.size() >= size_t(issued::cell::Count)) {
                        PortalInvoiceRow read = rowFromCells(cells);
                        // The cancelled state is judged on the row as read, before
                        // addObjectionToType changes its type.
                        if (isCancelled(read))
                            status = QStringLiteral("İPTAL");
                        addObjectionToType(read);
                        store(*this, read);
                    }
                }
                if (gibFatNo.isEmpty()) {
                    const QString t = QStringLiteral("Sistemde bu aya ait fatura bulunamadı !");
                    msgBox(t, MsgIcon::Information);
                    setPanel(7, t);
                } else if (status == QStringLiteral("İPTAL")) {
                    const QString t = QStringLiteral(
                        "Sistemdeki son fatura İPTAL olarak görünmektedir. Bu nedenle indirilemez.");
                    msgBox(t, MsgIcon::Information);
                    setPanel(7, t);
                } else {
                    msgBox(QStringLiteral("Sistemde görünen son Faturanın :\r\nTarihi         : ") + gibFatTar
                               + QStringLiteral("\r\nNumarası  : ") + gibFatNo
                               + QStringLiteral("\r\nAlıcı Vkn   : ") + gibFatVN,
                           MsgIcon::Information, QStringLiteral("Kuvela  -Son Kesilen eArşiv Faturasını İndir"));
                    checkinmismi();
                    if (checkResult == QLatin1String("1")) {
                        setPanel(7, gibFatNo + QStringLiteral(" nolu Fatura daha önce indirilmiş ...!"));
                        msgBox(gibFatNo + QStringLiteral(" nolu Fatura daha önce indirilmiş !"),
                               MsgIcon::Information);
                    } else {
                        // The same row is ticked again from a fresh bodyRows, since the message
                        // boxes ran in between.
                        page.tick(page.bodyRows().at(size_t(R - 2)));
                        // The number is copied because fileLastPackage stores the filed row over
                        // gibFatNo.
                        const QString no = gibFatNo;
                        // When temp cannot be emptied, the download button is never pressed.
                        if (!emptyTempBeforeDownload(folders)) {
                            setPanel(7, tempNotEmptiedText(no));
                        } else {
                            page.inputByValue(issued::DownloadButton).click();
                            pauseMs(200);
                            const FilingResult filed = fileLastPackage(*this);
                            dirgetir();
                            // A package that did not come or could not be opened is fetched again
                            // by the restart; a failed copy is this package's own ending.
                            if (filed.kind == FilingResult::Kind::NoPackage
                                || filed.kind == FilingResult::Kind::Unsafe)
                                throw PackageNotFiled(filingFailureText(no, filed));
                            setPanel(7, filed.filed() ? no + QStringLiteral(" nolu Fatura indirildi ...")
                                                      : filingFailureText(no, filed));
                        }
                    }
                }
                // Any pass that gets this far ends the loop, whether the invoice was filed,
                // cancelled, already filed or missing.
                break;
            } catch (const PackageNotFiled& e) {
                // A first failure retries silently; only the second pass's text reaches panel 7.
                if (run == 1)
                    setPanel(7, e.text);
            } catch (const RoadStopped&) {
                // A lost portal or browser is rethrown to the outer handler, so there is no second
                // pass and no logout.
                throw;
            } catch (const std::exception& e) {
                s.endRoadIfLost();
                if (run == 1)
                    setPanel(7, QStringLiteral("Son fatura indirilemedi: ") + QString::fromUtf8(e.what()));
            }
        }
        // Reached after the loop ends, by break or after the second failed pass.
        s.portalCikis();
    } catch (const RoadStopped& e) {
        setPanel(7, e.headline() + QStringLiteral(" Son fatura indirilemedi."));
    }
}

} // namespace kuvela
