// "Kesilenleri İndir": every e-Arşiv invoice the company issued in the chosen month,
// downloaded page by page, filed, and written into the download report.
#include "archive/download_companies.h"
#include "archive/download_period.h"
#include "archive/download_report.h"
#include "archive/form3.h"
#include "archive/invoice_filing.h"
#include "archive/issued_page.h"
#include "shell/dialog_window.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/paths.h"
#include "platform/workbook.h"
#include "shell/form1.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QProgressBar>
#include <optional>

namespace kuvela {

Q_LOGGING_CATEGORY(lcIssued, "kuvela.archive.issued")

namespace {

struct RunCounts {
    int filed = 0, alreadyFiled = 0, cancelled = 0, failed = 0;
    QString text() const
    {
        return QStringLiteral(" İndirilen: %1, Önceden indirilmiş: %2, İptal: %3, Hatalı: %4")
            .arg(filed)
            .arg(alreadyFiled)
            .arg(cancelled)
            .arg(failed);
    }
};

void progress(Form3& w, int value)
{
    w.ProgressBar1->setVisible(true);
    w.ProgressBar1->setValue(value);
}

// The main window's panels 8 and 7 say whether the machine is online.
bool connected(Form1& m)
{
    m.Ret = Desktop::instance().isOnline() ? 1 : 0;
    if (m.Ret == 0) {
        m.setPanel(8, QStringLiteral("OFF"));
        m.setPanel(7, QStringLiteral("İnternete bağlı değilsiniz...!"));
        return false;
    }
    m.setPanel(8, QStringLiteral("ON"));
    return true;
}

// The chosen company's portal credentials into user and pass; false, said in panel 2,
// when they cannot be read or are not there.
bool readCredentials(Form3& w)
{
    Form1& m = w.main();
    // Credentials of this company only: a stale pair would file another account's invoices here.
    w.user.clear();
    w.pass.clear();
    if (m.prgMOD->text().toUpper() == QLatin1String("S")) {
        w.user = m.user->text();
        w.pass = m.pass->text();
    } else {
        try {
            const DownloadCompany c = credentialsOf(readDownloadCompanies(downloadDataWorkbook()), w.msg);
            w.user = c.user;
            w.pass = c.pass;
        } catch (const WorkbookError& e) {
            w.setStatus(QStringLiteral("Firma bilgileri okunamadı: ") + e.message());
            return false;
        }
    }
    if (w.user.isEmpty() || w.pass.isEmpty()) {
        w.setStatus(QStringLiteral("Tanımlar bölümüne Portal kullanıcı adı/şifresi girilmelidir..!"));
        return false;
    }
    return true;
}

// One download of a month: one browser, one report, from the login to the logout.
class IssuedRun {
public:
    IssuedRun(Form3& window, SalesFolders folders) : w_(window), folders_(std::move(folders))
    {
        s_.stopRoadOnLoss();
    }

    bool logIn();
    // Both dates of the month; a query over the portal's own dates would file another
    // period under this month.
    bool pickPeriod(const QString& monthAbbr, const QString& year, int lastDay);
    // The query, the download button's id and the page count; false when no result came.
    bool query();
    // Reads every page into the report and handles its rows.
    void readPages(DownloadReport& report, bool resultCame);
    void finish(DownloadReport& report);
    // A portal that stopped answering or a browser that went: one word of it, and what was
    // filed so far is kept and reported.
    void stopped(const RoadStopped& e, DownloadReport* report);
    void quit() { s_.portalCikis(); }

private:
    // One page; true when an empty number ended the whole download.
    bool readPage(DownloadReport& report);
    // The row's cells, from the page's reading or read alone; false when they cannot be.
    bool cellsOf(const std::vector<std::vector<RowCell>>& read, size_t i, const Element& tr, int r,
                 std::vector<RowCell>& cells);
    void takeRow(const std::vector<RowCell>& cells);
    void handleRow(const Element& tr);
    void fileCancelled();
    void download();
    void untick(const Element& tr);
    bool turnPage();

    Form3& w_;
    SalesFolders folders_;
    BrowserSession s_;
    IssuedPage page_{s_};
    QString downloadId_;
    int pages_ = 0;
    RunCounts counts_;
    QString note_;
};

bool IssuedRun::logIn()
{
    LoginOutcome login;
    try {
        login = s_.portalGiris(issuedMonthStart(fromPath(folders_.temp())), w_.user, w_.pass,
                               PortalLogin::issuedInvoicesOfMonth(),
                               {[this](const QString& t) { w_.setStatus(t); }, [this](int) { progress(w_, 5); }});
    } catch (const WebDriverError& e) {
        w_.setStatus(QStringLiteral("Portala girilemedi: ") + e.fullMessage());
        return false;
    }
    return login.loggedIn;  // else the text is in panel 2, the browser quit
}

bool IssuedRun::pickPeriod(const QString& monthAbbr, const QString& year, int lastDay)
{
    return s_.attempt(QStringLiteral("başlangıç tarihi"),
                      [&] { page_.pickDate(issued::StartDateBox, monthAbbr, year, issued::FirstDay, true); })
        && s_.attempt(QStringLiteral("bitiş tarihi"), [&] {
               page_.pickDate(issued::EndDateBox, monthAbbr, year, QString::number(lastDay), true);
           });
}

bool IssuedRun::query()
{
    s_.attempt(issued::QueryButton, [&] { page_.inputByValue(issued::QueryButton).click(); });
    progress(w_, 15);
    const bool resultCame = page_.awaitResult(tableWaitMs());
    s_.attempt(issued::DownloadButton + QStringLiteral(" düğmesi"),
               [&] { downloadId_ = page_.inputByValue(issued::DownloadButton).attribute(QStringLiteral("id")); });
    progress(w_, 20);
    s_.attempt(QStringLiteral("sayfa sayısı"), [&] { pages_ = page_.pageCount(); });
    pages_ = std::max(pages_, 1);
    progress(w_, 25);
    return resultCame;
}

void IssuedRun::readPages(DownloadReport& report, bool resultCame)
{
    if (!resultCame)
        note_ = QStringLiteral("Sorgu sonucu gelmedi; indirme yapılamadı.");
    for (int left = pages_; resultCame;) {
        report.newPage();
        if (readPage(report))
            break;
        --left;
        progress(w_, 70);
        if (left < 1)
            break;
        if (!turnPage()) {
            note_ = QStringLiteral("Sonraki sayfa yüklenemedi; indirme bu sayfada durdu.");
            w_.setStatus(note_);
            break;
        }
    }
}

bool IssuedRun::readPage(DownloadReport& report)
{
    int r = 0;
    s_.attempt(QStringLiteral("tablo başlığı"), [&] { r = page_.headRowCount(); });
    std::vector<Element> rows;
    s_.attempt(QStringLiteral("tablo satırları"), [&] { rows = page_.bodyRows(); });
    // The page's rows read in one go; a row that read gives none of is read alone.
    std::vector<std::vector<RowCell>> read;
    try {
        read = page_.cellsOfRows(rows);
    } catch (const std::exception&) {
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        ++r;
        w_.row = {};
        w_.rptStr.clear();
        w_.rptFatName.clear();
        std::vector<RowCell> cells;
        if (!cellsOf(read, i, rows[i], r, cells))
            continue;
        if (cells.empty())
            continue;  // a row without cells only uses up its number
        if (cells.size() >= size_t(issued::cell::Number) && numberCellOf(cells).isEmpty())
            return true;  // an empty number ends the whole download
        for (size_t c = 0; c < cells.size(); ++c)
            report.setCell(r, int(c) + 1, cells[c].text);
        if (cells.size() < size_t(issued::cell::Count) || !cellAt(cells, issued::cell::Status).iconClass) {
            qCWarning(lcIssued).noquote() << "satır" << r << "atlandı: numara ya da durum hücresi okunamadı";
            ++counts_.failed;
            continue;
        }
        takeRow(cells);
        handleRow(rows[i]);
    }
    return false;
}

bool IssuedRun::cellsOf(const std::vector<std::vector<RowCell>>& read, size_t i, const Element& tr, int r,
                        std::vector<RowCell>& cells)
{
    if (i < read.size()) {
        cells = read[i];
        return true;
    }
    if (s_.attempt(QStringLiteral("satır %1 okunamadı").arg(r), [&] { cells = page_.cellsOf(tr); }))
        return true;
    ++counts_.failed;
    return false;
}

// The row into the window's row, rptStr and rptFatName. This window files with the
// type cell alone: the objection text goes after the type, the ten dashes go.
void IssuedRun::takeRow(const std::vector<RowCell>& cells)
{
    w_.row = rowFromCells(cells);
    addObjectionToType(w_.row);
    if (!hasObjection(w_.row.gibFatIpt))
        w_.row.gibFatIpt.clear();
    w_.rptStr = reportStatusText(cellAt(cells, issued::cell::Objection).text);
    w_.rptFatName = reportFileName(w_.row.gibFatNo, w_.rptStr);
}

void IssuedRun::handleRow(const Element& tr)
{
    s_.attempt(QStringLiteral("%1 seçimi").arg(w_.row.gibFatNo), [&] { page_.clickCell(tr, issued::cell::Tick); });
    if (isCancelled(w_.row)) {
        fileCancelled();
    } else {
        if (w_.Check3->isChecked())
            w_.checkinmismi();
        else
            w_.checkResult = 0;
        if (w_.checkResult == 1)
            ++counts_.alreadyFiled;
        else
            download();
    }
    untick(tr);
}

void IssuedRun::fileCancelled()
{
    try {
        w_.textYaz();
        ++counts_.cancelled;
    } catch (const std::exception& e) {
        w_.setStatus(QString::fromUtf8(e.what()));
        ++counts_.failed;
    }
    w_.satisDirgetir();
}

void IssuedRun::download()
{
    const QString no = w_.row.gibFatNo;
    w_.setStatus(no + QStringLiteral(" nolu fatura indiriliyor..."));
    if (!emptyTempBeforeDownload(folders_)) {
        w_.setStatus(tempNotEmptiedText(no));
        ++counts_.failed;
        return;
    }
    const bool clicked = s_.attempt(issued::DownloadButton, [&] { s_.find(Locator::id(downloadId_)).click(); });
    pauseMs(300);
    if (clicked && w_.unzip()) {
        ++counts_.filed;
    } else {
        if (!clicked)
            w_.setStatus(no + QStringLiteral(" nolu fatura indirilemedi: İndir düğmesine basılamadı."));
        ++counts_.failed;
    }
    w_.satisDirgetir();
}

// Never leave a row ticked: the next "İndir" must see only its own row.
void IssuedRun::untick(const Element& tr)
{
    for (int i = 0; i < 2; ++i) {
        bool ticked = false;
        s_.attempt(QStringLiteral("seçim okunamadı"), [&] { ticked = page_.isTicked(tr); });
        if (!ticked)
            break;
        s_.attempt(QStringLiteral("seçimin kaldırılması"),
                   [&] { page_.clickCell(tr, i == 0 ? issued::cell::Objection : issued::cell::Tick); });
    }
}

bool IssuedRun::turnPage()
{
    QString before;
    s_.attempt(QStringLiteral("ilk satır"), [&] { before = page_.firstRowNumber(); });
    bool moved = false;
    s_.attempt(QStringLiteral("sonraki sayfa"),
               [&] { moved = page_.clickNextPage() && page_.awaitFirstRowChange(before, tableWaitMs()); });
    return moved;
}

void IssuedRun::stopped(const RoadStopped& e, DownloadReport* report)
{
    w_.setStatus(e.headline() + QStringLiteral(" Fatura indirme yarıda kaldı; indirilenler klasörde.") + counts_.text());
    if (!report)
        return;
    if (const auto failed = report->saveAs(downloadReportPath(w_.msg, w_.yilveay)))
        w_.setStatus(QStringLiteral("İndirme raporu kaydedilemedi: ") + *failed);
}

void IssuedRun::finish(DownloadReport& report)
{
    progress(w_, 100);
    w_.setStatus(note_ + QStringLiteral(" Fatura indirme işlemi sona erdi ...") + counts_.text());
    s_.portalCikis();
    if (const auto failed = report.saveAs(downloadReportPath(w_.msg, w_.yilveay)))
        w_.setStatus(QStringLiteral("İndirme raporu kaydedilemedi: ") + *failed);
}

} // namespace

DownloadReportPreview* Form3::newReportPreview()
{
    if (preview_)
        preview_->deleteLater();
    preview_ = nullptr;
    if (Check4->isChecked()) {
        preview_ = new DownloadReportPreview(this);
        preview_->show();
    }
    return preview_;
}

void Form3::Command2_Click()
{
    if (!connected(main_) || !tarihAyarla())
        return;
    const SalesFolders folders = SalesFolders::ofCompany(msg);
    std::error_code ec;
    std::filesystem::create_directories(folders.root / toPath(ayveyil), ec);
    if (!readCredentials(*this))
        return;

    setStatus(QStringLiteral("Fatura indirme işlemi başlıyor..."));
    const auto period = periodOf(msg2);
    IssuedRun run(*this, folders);
    if (!run.logIn()) {
        ProgressBar1->hide();
        return;
    }
    std::optional<DownloadReport> report;
    try {
        if (!run.pickPeriod(monthAbbreviation(period->month), QString::number(period->year), period->lastDay)) {
            setStatus(QStringLiteral("Dönem tarihleri seçilemedi; indirme yapılmadı."));
            run.quit();
            ProgressBar1->hide();
            return;
        }
        progress(*this, 10);
        const bool resultCame = run.query();
        report.emplace(newReportPreview());
        progress(*this, 30);
        progress(*this, 35);
        run.readPages(*report, resultCame);
        run.finish(*report);
    } catch (const RoadStopped& e) {
        run.stopped(e, report ? &*report : nullptr);
    }
    ProgressBar1->hide();
}

} // namespace kuvela
