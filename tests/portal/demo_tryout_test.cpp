// The try-out of scripts/try-portal.sh, headless and at the tests' time scale: the sites
// served by its launcher (tests/fakeportal/tryout.py) with the demo's settings, a demo
// program folder as the build makes it, and the README's try-out steps in their order,
// from the single upload to the message the SMTP server kept.
#include "portal/upload_window_fixture.h"
#include "window/window_road.h"

#include "archive/form3.h"
#include "documents/documents_window_fixture.h"
#include "documents/form1_documents_state.h"
#include "masterdata/form4.h"
#include "platform/paths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QThread>
#include <fstream>
#include <set>

using namespace kuvela;
using namespace kuvela::test;
using nlohmann::json;

namespace {

namespace fs = std::filesystem;

// Drives the demo try-out end to end: a python3 launcher child process serves the sites and prints
// its settings, `startDemo` builds the demo folder with `mkdemo` and copies those settings into
// the environment before any form exists, and then one test walks the main, download and
// customer-card windows step by step. Each step is checked three ways: against the portal's
// `/__events` log over HTTP, against the `portal.json` the launcher keeps, and against the files
// filed under the company folder, a PDF read through `pdftotext` and the mail the SMTP fixture
// stored. The fixture's `sites` and `env` carry the launcher and its settings through every step.
// At the end the launcher is stopped and started twice more to see what a second start keeps and
// what `--reset` clears. `s` turns a QString into a std::string for gtest's failure messages.
std::string s(const QString& text) { return text.toStdString(); }

const QString kCompany = QStringLiteral("Çağdaş Gıda");

// The try-out's sites, served by the launcher the script starts, for one test.
class TryOutSites {
public:
    // Starts the launcher and reads its stdout line by line until `READY`: a `POSTA ` line names
    // the mail folder, and a `KUVELA_` line with an `=` after its first character becomes a
    // setting split at the first `=`, so `KUVELA_X=a=b` gives `KUVELA_X` and `a=b`.
    explicit TryOutSites(const fs::path& folder, bool reset = false)
    {
        QStringList arguments = {QStringLiteral(KUVELA_SOURCE_DIR "/tests/fakeportal/tryout.py"), QStringLiteral("--folder"),
                                 fromPath(folder), QStringLiteral("--until-stdin-closes")};
        if (reset)
            arguments << QStringLiteral("--reset");
        launcher_.setProgram(QStringLiteral("/usr/bin/python3"));
        launcher_.setArguments(arguments);
        // Only stdout is parsed; the launcher's stderr goes straight to the test's stderr.
        launcher_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        launcher_.start();
        // `waitForReadyRead` is false after 30 s of silence or once the process ends, but lines
        // already buffered are still drained through `canReadLine`.
        while (launcher_.waitForReadyRead(30000) || launcher_.canReadLine()) {
            while (launcher_.canReadLine()) {
                const QString line = QString::fromUtf8(launcher_.readLine()).trimmed();
                if (line == QStringLiteral("READY"))
                    return;
                if (line.startsWith(QStringLiteral("POSTA ")))
                    mail = toPath(line.mid(6));
                const qsizetype eq = line.indexOf(u'=');
                if (line.startsWith(QStringLiteral("KUVELA_")) && eq > 0)
                    settings.emplace_back(line.left(eq), line.mid(eq + 1));
            }
        }
        // Reached only when output stopped before `READY`; clearing the settings makes `ready()`
        // false even if some were read.
        settings.clear();
    }
    // Closing stdin is what `--until-stdin-closes` waits for; a launcher still running after 5 s
    // is killed and then reaped for up to 2 s more.
    ~TryOutSites()
    {
        launcher_.closeWriteChannel();
        if (!launcher_.waitForFinished(5000))
            launcher_.kill();
        launcher_.waitForFinished(2000);
    }

    // True only when `READY` came after at least one `KUVELA_` setting.
    bool ready() const { return !settings.empty(); }
    // Returns the first setting of that name, or an empty QString when none was printed.
    QString setting(const char* name) const
    {
        for (const auto& [key, value] : settings)
            if (key == QLatin1String(name))
                return value;
        return {};
    }
    json portalEvents(const std::string& type) const { return events(setting("KUVELA_PORTAL_URL"), type); }
    json officeEvents(const std::string& type) const { return events(setting("KUVELA_TAXOFFICE_URL"), type); }

    // Kept in the launcher's order and copied into the environment by `startDemo`.
    std::vector<std::pair<QString, QString>> settings;
    // Folder the SMTP fixture stores messages in, as announced on the `POSTA` line; empty if none
    // was announced.
    fs::path mail;

private:
    // Fetches the site's `/__events` array and keeps, in served order, the events whose `type`
    // matches; an event without `type` compares as an empty string.
    static json events(const QString& base, const std::string& type)
    {
        json found = json::array();
        for (const json& e : httpJson(base.toStdString() + "/__events"))
            if (e.value("type", std::string()) == type)
                found.push_back(e);
        return found;
    }

    QProcess launcher_;
};

// The name the download window files an invoice's HTML under, built from the portal's
// row and the package it served.
QString filedName(const json& inv, const std::string& package, const char* typeText)
{
    // Built as number, date, tax number, buyer, type and package: a 10-digit `vkn` gets one extra
    // leading space so it takes 11 places, the buyer is cut or padded to 20 characters, and the
    // package name loses its last 4 characters before its last 14 are kept.
    const QString vkn = QString::fromStdString(inv["vkn"].get<std::string>());
    const QString title = QString::fromStdString(inv["buyer"].get<std::string>()).left(20);
    const QString stem = QString::fromStdString(package).chopped(4);
    return QString::fromStdString(inv["no"].get<std::string>()) + u' ' + QString::fromStdString(inv["date"].get<std::string>())
        + u' ' + (vkn.size() == 10 ? u' ' + vkn : vkn) + u' ' + title.leftJustified(20, u' ') + u'-'
        + QString::fromUtf8(typeText) + u'-' + stem.right(14) + QStringLiteral(".html");
}

// Prints the PDF's text to stdout via `-` and returns whatever arrived within 30 s, which is empty
// if the tool fails to run.
QString pdfText(const fs::path& pdf)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {fromPath(pdf), QStringLiteral("-")});
    text.waitForFinished(30000);
    return QString::fromUtf8(text.readAllStandardOutput());
}

// The `error_code` overload means a missing folder gives an empty list instead of throwing;
// sorting makes the result comparable with an expected sorted list.
QStringList names(const fs::path& folder)
{
    QStringList out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        out << fromPath(e.path().filename());
    out.sort();
    return out;
}

class DemoTryOut : public UploadWindowTest {
protected:
    // Set before any window is built: headless, time running at 0.05 of normal, and the download
    // window's waits for a package and a table.
    DemoTryOut()
    {
        env.set("KUVELA_HEADLESS", QStringLiteral("1"));
        env.set("KUVELA_TIME_SCALE", QStringLiteral("0.05"));
        env.set("KUVELA_DOWNLOAD_PACKAGEWAITMS", QStringLiteral("3000"));
        env.set("KUVELA_DOWNLOAD_TABLEWAITMS", QStringLiteral("5000"));
    }

    // The demo program folder as the build makes it and the sites served for it.
    void startDemo()
    {
        // Builds the demo program folder into the test home from the demo sources; a nonzero exit
        // or a run over 60 s fails with `mkdemo`'s stderr.
        QProcess mkdemo;
        mkdemo.start(QStringLiteral(KUVELA_BINARY_DIR "/mkdemo"),
                     {QStringLiteral(KUVELA_SOURCE_DIR "/demo"), fromPath(home.path())});
        ASSERT_TRUE(mkdemo.waitForFinished(60000) && mkdemo.exitCode() == 0) << mkdemo.readAllStandardError().toStdString();
        // The launcher serves from `Siteler`, and its settings go into the environment so the
        // program reaches these sites.
        sites = std::make_unique<TryOutSites>(home.path() / "Siteler");
        ASSERT_TRUE(sites->ready());
        for (const auto& [key, value] : sites->settings)
            env.set(key.toLatin1().constData(), value);
    }

    // Records what the program asks the desktop to open; steps 6 and 8 read the workbook each
    // export opened.
    RecordingDesktop& desktop() { return static_cast<RecordingDesktop&>(Desktop::instance()); }

    // With exceptions off, a missing or malformed `portal.json` yields a discarded value instead
    // of throwing.
    json kept() const
    {
        std::ifstream f(home.path() / "Siteler" / "portal.json");
        return json::parse(f, nullptr, false);
    }

    // The company's sales invoice folder with one of its subfolders: `Html`, `Xml`, `Zip` or
    // `Pdf`.
    fs::path sales(const char* sub) const
    {
        return home.path() / toPath(QStringLiteral("Firmalarım/Çağdaş Gıda/Satış Faturaları")) / sub;
    }

    // Held by pointer so the end of the test can stop this launcher before starting others over
    // the same folder.
    std::unique_ptr<TryOutSites> sites;
    ScopedEnv env;
};

} // namespace

TEST_F(DemoTryOut, TheDemoMonthFromTheUploadToTheStoredMail)
{
    startDemo();
    const QDate today = QDate::currentDate();
    const QDate lastMonth = today.addMonths(-1);
    // The three invoices the demo seeds for last month, in kept order.
    const json seeded = kept()["invoices"];
    ASSERT_EQ(seeded.size(), 3u) << "last month of the demo company";
    // A portal serial: `GIB`, the current year and `n` padded to nine digits, so n = 4 ends in
    // `000000004`.
    const auto serial = [&](int n) {
        return QStringLiteral("GIB%1%2").arg(today.year()).arg(n, 9, 10, QChar(u'0')).toStdString();
    };
    // The seeded invoices count toward this year's numbering only when last month falls in the
    // same year; in January the count starts at 0.
    const int before = lastMonth.year() == today.year() ? 3 : 0;

    // 1. The README's single upload as the window scenario walks it, then "Oluştur" on
    // the portal page.
    form = std::make_unique<Form1>();
    // Step 1: logs in, picks company, type and buyer, and adds one line through the window road
    // helpers.
    ASSERT_TRUE(showActive(*form));
    road::logIn(*form, QStringLiteral("demo"), QStringLiteral("1234"));
    road::pickCompany(*form, kCompany);
    road::pickType(*form, QStringLiteral("SATIŞ"));
    road::pickBuyer(*form, QStringLiteral("Şahin Gıda Pazarlama A.Ş."));
    // An empty returned string means the line was accepted.
    ASSERT_EQ(road::addLine(*form, {QStringLiteral("Un 50 kg"), QStringLiteral("20"), QStringLiteral("Paket"),
                                    QStringLiteral("400"), QStringLiteral("20")}),
              QString());
    dialogs->clear();
    bool created = false;
    // The callback clicks `Oluştur` inside the program's browser; `created` records whether that
    // click happened.
    ASSERT_TRUE(road::uploadAndLeave(*form, [&] { created = clickInProgramBrowser("input[value='Oluştur']"); }))
        << s(form->panelText(7)) << '\n' << s(dialogs->texts().join('\n'));
    EXPECT_TRUE(created);
    const json single = sites->portalEvents("created");
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0]["serial"], serial(before + 1));
    EXPECT_EQ(single[0]["form"]["header"]["title"], "Şahin Gıda Pazarlama A.Ş.");
    EXPECT_TRUE(FakePortal::accepts(single[0]["form"])) << FakePortal::refusalOf(single[0]["form"]);
    EXPECT_EQ(single[0]["form"]["rows"][0]["vatRate"], "20");
    // 20 × 400 = 8.000, plus 20 % VAT of 1.600, gives 9.600,00.
    EXPECT_EQ(single[0]["form"]["totals"]["vergilerDahilToplamTutar"], "9.600,00");

    // 2. The demo's bulk template, created one after another.
    form->Check5->setChecked(true);
    form->Dir1_Change();
    // The template must be listed exactly once in the file pane after `Dir1_Change` rereads the
    // folder.
    const auto found = form->File1->findItems(QStringLiteral("Toplu Fatura Örneği.xlsx"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << s(form->Dir1Path());
    form->File1->setCurrentItem(found[0]);
    form->File1_Click();
    form->Command6->click();
    form->prm1->click();
    form->Command43->click();
    // The template yields two invoices in the list.
    ASSERT_EQ(form->ListView3->topLevelItemCount(), 2) << s(dialogs->texts().join('\n')) << s(form->panelText(7));
    form->Check4->setChecked(true);
    form->Command31->click();
    // Column 10 is each invoice's status after `Command31`.
    for (int i = 0; i < form->ListView3->topLevelItemCount(); ++i)
        EXPECT_EQ(form->ListView3->topLevelItem(i)->text(10), QStringLiteral("GIB SERİ NO OLUŞTU"));
    // The status is read whole, past the ETTN and the address the run wrote.
    const int margins = 2 * (form->ListView3->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    EXPECT_GE(form->ListView3->columnWidth(10),
              form->ListView3->fontMetrics().horizontalAdvance(QStringLiteral("GIB SERİ NO OLUŞTU")) + margins);
    // The template's lines at 10 % (1.500 + 150; 600 - 60 + 54) and at 1 % (8.000 - 400 + 76), totalled
    // alike by the program and the portal.
    const json bulk = sites->portalEvents("created");
    ASSERT_EQ(bulk.size(), 3u);
    // 1.500 + 150 + 600 - 60 + 54 = 2.244 and 8.000 - 400 + 76 = 7.676, as the comment above
    // traces.
    const QStringList totals = {QStringLiteral("2.244,00"), QStringLiteral("7.676,00")};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(form->ListView3->topLevelItem(i)->text(7), totals[i]);
        EXPECT_EQ(form->ListView3->topLevelItem(i)->text(8), QStringLiteral("0,00"));
        EXPECT_EQ(bulk[i + 1]["form"]["totals"]["vergilerDahilToplamTutar"], s(totals[i]));
    }
    EXPECT_EQ(bulk[1]["form"]["rows"][1]["vatRate"], "10");
    // The three seeded invoices come first, then the three created here.
    const json all = kept()["invoices"];
    ASSERT_EQ(all.size(), 6u) << "each created invoice kept, numbered on across the logins";
    // A set holds each distinct ETTN once, so its size matches the count only when no two invoices
    // share one.
    std::set<json> ettns;
    for (const json& inv : all)
        ettns.insert(inv["ettn"]);
    EXPECT_EQ(ettns.size(), all.size()) << "each invoice its own ETTN, across the logins: " << all.dump(1);
    // Entries 3 to 5 are the created invoices, numbered on from `before`.
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(all[2 + n]["no"], serial(before + n));
    form->Check5->setChecked(false);
    dialogs->clear();

    // 3. "Son Faturayı İndir" of the "SATIŞ Faturaları" view: this month's last invoice, filed.
    form->Option4->click();
    ASSERT_TRUE(form->Command27->isEnabled());
    form->Command27->click();
    ASSERT_FALSE(dialogs->shown().empty()) << s(form->panelText(7));
    EXPECT_TRUE(dialogs->shown().front().text.contains(QString::fromStdString(serial(before + 3))))
        << s(dialogs->texts().join('\n'));
    // Only this one invoice is filed in `Html`, under its serial followed by today's date in
    // `dd-MM-yyyy`.
    const QStringList afterLast = names(sales("Html"));
    ASSERT_EQ(afterLast.size(), 1) << s(form->panelText(7));
    EXPECT_TRUE(afterLast[0].startsWith(QString::fromStdString(serial(before + 3)) + u' ' + today.toString(QStringLiteral("dd-MM-yyyy"))));
    dialogs->clear();

    // 4. Last month in the download window: each invoice under its name in Html, Xml, Zip.
    form->faturaindir->trigger();
    Form3& download = form3Of(*form);
    const auto firms = download.bList1->findItems(kCompany, Qt::MatchExactly);
    ASSERT_EQ(firms.size(), 1);
    download.bList1->setCurrentItem(firms[0]);
    download.bList1_Click();
    download.Option2->setChecked(true);
    download.Option2_Click();
    download.eList1->setCurrentRow(0);
    download.eList1_Click();
    download.Command2->click();
    // Four packages served: the one fetched in step 3, then the three seeded invoices, which
    // `filedName` maps to their file names.
    const json served = sites->portalEvents("packageServed");
    ASSERT_EQ(served.size(), 4u) << s(download.statusText());
    QStringList expected = afterLast;
    for (size_t i = 0; i < 3; ++i)
        expected << filedName(seeded[i], served[i + 1]["package"].get<std::string>(), "SATIŞ");
    expected.sort();
    EXPECT_EQ(names(sales("Html")), expected) << s(download.statusText());
    EXPECT_TRUE(download.statusText().endsWith(
        QStringLiteral(" Fatura indirme işlemi sona erdi ... İndirilen: 3, Önceden indirilmiş: 0, İptal: 0, Hatalı: 0")))
        << s(download.statusText());
    // Each folder holds the step-3 invoice plus the three downloaded.
    EXPECT_EQ(names(sales("Xml")).size(), 4);
    EXPECT_EQ(names(sales("Zip")).size(), 4);

    // 5. The received list of last month, the code read off the site's picture.
    download.Option1->setChecked(true);
    download.Option1_Click();
    download.cList1->setCurrentRow(0);
    download.cList1_Click();
    // Every 50 ms while the list download runs, types the code of the latest captcha the tax
    // office served into `Text3`, but only once the field is visible and still empty.
    QTimer typist;
    QObject::connect(&typist, &QTimer::timeout, [&] {
        if (download.Text3->isVisible() && download.Text3->text().isEmpty() && !sites->officeEvents("captcha_served").empty())
            download.Text3->setText(QString::fromStdString(sites->officeEvents("captcha_served").back()["code"].get<std::string>()));
    });
    typist.start(50);
    download.Command1->click();
    typist.stop();
    EXPECT_EQ(download.statusText(), QStringLiteral("Fatura listesi indirildi ve kaydedildi."));
    // The received list lands in the purchase folder as the company name, last month as `yyyy-MM`
    // and a fixed suffix.
    const fs::path received = home.path() / toPath(QStringLiteral("Firmalarım/Çağdaş Gıda/Alış Faturaları/Çağdaş Gıda ")
                                                   + lastMonth.toString(QStringLiteral("yyyy-MM")) + QStringLiteral(" eArşivFat.xlsx"));
    EXPECT_TRUE(fs::exists(received)) << s(fromPath(received));
    download.Command3->click();

    // 6. "Ek İşlemler": last month's invoices found, ticked, booked and exported. The
    // file list shows what the download window filed once the view is chosen anew.
    form->Option5->click();
    form->Option4->click();
    form->Command26->click();
    // The search month and year are last month's, giving the three seeded invoices.
    form->Combo7->setEditText(lastMonth.toString(QStringLiteral("MM")));
    form->Combo8->setEditText(lastMonth.toString(QStringLiteral("yyyy")));
    form->Command34->click();
    ASSERT_EQ(form->List7->count(), 3) << s(form->Label32->text());
    form->Check2->click();
    ASSERT_FALSE(form->Frame22->isHidden());
    form->Command37->click();
    const QString crlf = QStringLiteral("\r\n");
    // One expected voucher block: a dashed header with the invoice date in slashes, a 120.00 line
    // for the payable, an optional 611.00 discount line, tab-indented account and amount pairs,
    // then the invoice number; an odd last element of `sales` is skipped.
    auto block = [&](const json& inv, const QString& payable, const QStringList& sales, const QString& discount = {}) {
        QString t = u' ' + QString(35, u'-') + QString::fromStdString(inv["date"].get<std::string>()).replace(u'-', u'/')
            + QString(31, u'-') + crlf + QStringLiteral(" 120.00") + QString(37, u' ') + payable + crlf;
        if (!discount.isEmpty())
            t += QStringLiteral(" 611.00") + QString(37, u' ') + discount + crlf;
        for (int i = 0; i + 1 < sales.size(); i += 2)
            t += QStringLiteral("    \t") + sales[i] + QString(52, u' ') + sales[i + 1] + crlf;
        return t + u' ' + QString::fromStdString(inv["no"].get<std::string>()) + QStringLiteral(" nolu SATIŞ faturası") + crlf;
    };
    // Each rate on its own account: 10 % (150 + 54), 1 % (76), 1 % and 20 % (6,25; 100); a discount on 611.00.
    // The goods of 2,5 x 249,99 and 1,5 x 333,33 are their amounts, 624,98 and 500,00: no other taxes.
    EXPECT_EQ(form->state<DocumentsState>().voucherText,
              block(seeded[0], QStringLiteral("2.244,00 TL"), {"600.00", "2.100,00 TL", "391.10", "204,00 TL"}, "60,00 TL")
                  + block(seeded[1], QStringLiteral("7.676,00 TL"), {"600.00", "8.000,00 TL", "391.01", "76,00 TL"}, "400,00 TL")
                  + block(seeded[2], QStringLiteral("1.231,23 TL"),
                          {"600.00", "1.124,98 TL", "391.01", "6,25 TL", "391.20", "100,00 TL"})
                  + u' ' + QString(40, u'-') + QStringLiteral(" / ") + QString(39, u'-'));
    EXPECT_TRUE(form->Label23->text().startsWith(QStringLiteral("Seçilen fatura SATIŞ Faturasıdır."))) << s(form->Label23->text());
    // Cleared so the export's workbook is the only entry opened.
    desktop().opened.clear();
    form->Command38->click();
    ASSERT_EQ(desktop().opened.size(), 1u) << s(form->panelText(7));
    const QJsonArray exported = sheetRows(desktop().opened.front());
    EXPECT_EQ(exported.size(), 7) << "row 1 empty, the five lines, the closing text";
    QStringList exportedLines;
    // Only rows with `SATIŞ` in column 12 count, taken as item name (column 1) and invoice number
    // (column 14).
    for (const QJsonValue& row : exported)
        if (row.toArray().size() > 12 && row.toArray()[12].toString() == QStringLiteral("SATIŞ"))
            exportedLines << row.toArray()[1].toString() + u'|' + row.toArray()[14].toString();
    EXPECT_EQ(exportedLines, (QStringList{
        QStringLiteral("Zeytinyağı 1 lt|") + QString::fromStdString(seeded[0]["no"].get<std::string>()),
        QStringLiteral("Beyaz Peynir|") + QString::fromStdString(seeded[0]["no"].get<std::string>()),
        QStringLiteral("Un 50 kg|") + QString::fromStdString(seeded[1]["no"].get<std::string>()),
        QStringLiteral("Kuru Kayısı|") + QString::fromStdString(seeded[2]["no"].get<std::string>()),
        QStringLiteral("Taşıma Hizmeti|") + QString::fromStdString(seeded[2]["no"].get<std::string>())}));
    form->Command36->click();

    // 7. A new customer's card filled by both look-ups, saved and chosen.
    const QString newCustomer = QStringLiteral("7070707070");
    // Reads the `mDATA` sheet of `DATA.xlsx` and returns column 2 and column 5 of each row whose
    // column 6 holds the number.
    const auto storedAs = [&](const QString& number) {
        QStringList titles;
        for (const QJsonValue& row : sheetRows(home.path() / "Data" / "DATA.xlsx", QStringLiteral("mDATA")))
            if (row.toArray().size() > 6 && row.toArray()[6].toString() == number)
                titles << row.toArray()[2].toString() + u'|' + row.toArray()[5].toString();
        return titles;
    };
    ASSERT_EQ(storedAs(newCustomer), QStringList()) << "the look-up's number is no stored customer";
    // Step 7: opens the customer card and runs the first look-up on the new number, which fills
    // the title and `Text5`.
    form->Command4_Click();
    Form4& card = form4(*form);
    card.Option1->click();
    card.Text6->setText(newCustomer);
    card.Command3->click();
    EXPECT_EQ(card.Text1->text(), QStringLiteral("YILDIZ UN SANAYİ A.Ş.")) << s(card.panelText(2));
    EXPECT_EQ(card.Text5->text(), QStringLiteral("Meram"));
    // The number is set anew, through a different value, before the second look-up.
    card.Text6->setText(newCustomer.chopped(1));
    card.Text6->setText(newCustomer);
    // Fills the fixed code `KV27M` whenever the card's captcha field is shown empty while
    // `Command5` runs.
    QTimer captcha;
    QObject::connect(&captcha, &QTimer::timeout, [&] {
        if (card.Text12->isVisible() && card.Text12->text().isEmpty())
            card.Text12->setText(QStringLiteral("KV27M"));
    });
    captcha.start(50);
    card.Command5->click();
    captcha.stop();
    EXPECT_EQ(card.panelText(2), QStringLiteral("Sorgulama tamamlandı..."));
    EXPECT_EQ(card.Text4->toPlainText(), QStringLiteral("Büyükkayacık OSB 4. Cad. No:9 Selçuklu Konya"));
    EXPECT_EQ(card.Label14->text(), QStringLiteral("Faal"));
    // Saving closes the card, puts title and number into the main form, and stores the row with
    // `Text5` in capitals.
    card.Command4->click();
    EXPECT_FALSE(card.isVisible()) << s(card.panelText(2));
    EXPECT_EQ(form->Text19->text().trimmed(), QStringLiteral("YILDIZ UN SANAYİ A.Ş.")) << s(card.panelText(2));
    EXPECT_EQ(form->Text20->text(), newCustomer);
    EXPECT_EQ(storedAs(newCustomer), QStringList{QStringLiteral("YILDIZ UN SANAYİ A.Ş.|MERAM")});

    // 8. A filed invoice of the file pane: its lines into the editor and a workbook, its
    // PDF, and the mail carrying it, kept by the SMTP server.
    const QString picked = expected.filter(QString::fromStdString(seeded[1]["no"].get<std::string>())).value(0);
    ASSERT_TRUE(form->Option4->isChecked());
    const auto file = form->File1->findItems(picked, Qt::MatchExactly);
    ASSERT_EQ(file.size(), 1) << s(picked);
    form->File1->setCurrentItem(file[0]);
    form->File1_Click();
    form->Command28->click();
    ASSERT_EQ(lineGrid(*form).rows.size(), 1u) << s(dialogs->texts().join('|'));
    QStringList taken = lineGrid(*form).rows[0];
    // Removes the amount column, which the editor computes itself.
    taken.removeAt(7);  // the amount column, the editor's own arithmetic
    EXPECT_EQ(taken, (QStringList{"1", "Un 50 kg", "20", "Paket", "400,00", "5", "400,00", "1", "76,00"}));
    desktop().opened.clear();
    form->Command30->click();
    ASSERT_EQ(desktop().opened.size(), 1u) << s(form->panelText(7));
    EXPECT_EQ(sheetRows(desktop().opened.front())[1].toArray()[1].toString(), QStringLiteral("Un 50 kg"));
    form->Command29->click();
    EXPECT_EQ(form->panelText(7), QStringLiteral("Html Fatura PDF 'e dönüştürüldü..."));
    // `chopped(26)` drops `-SATIŞ-`, the 14-character package stem and `.html` (1 + 5 + 1 + 14 +
    // 5), leaving the name the PDF is filed under.
    const QString pdf = pdfText(sales("Pdf") / toPath(picked.chopped(26) + QStringLiteral(".pdf")));
    for (const std::string& text : {seeded[1]["no"].get<std::string>(), std::string("Şahin Gıda Pazarlama A.Ş."),
                                    std::string("Hesaplanan KDV(%1)"), std::string("7.676,00 TL")})
        EXPECT_TRUE(pdf.contains(QString::fromStdString(text))) << text << '\n' << s(pdf);
    dialogs->clear();
    // Opens the mail pane, addresses it and sends; exactly one dialog, the confirmation, may
    // appear.
    form->Command15->click();
    form->Text14->setText(QStringLiteral("sahin@example.test"));
    form->Option1->click();
    form->Command14->click();
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Mail gönderildi")});
    // The first message the SMTP fixture stores is `0001.eml`.
    const fs::path stored = sites->mail / "0001.eml";
    ASSERT_TRUE(fs::exists(stored)) << s(fromPath(sites->mail));
    QProcess reader;
    // The fixture's `read` mode prints the stored message as JSON with its recipient and
    // attachments.
    reader.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(KUVELA_SOURCE_DIR "/tests/fixtures/smtp_server.py"),
                                                     QStringLiteral("read"), fromPath(stored)});
    reader.waitForFinished(30000);
    const QJsonObject message = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
    EXPECT_EQ(message["to"].toString(), QStringLiteral("sahin@example.test"));
    ASSERT_EQ(message["attachments"].toArray().size(), 1);
    EXPECT_EQ(message["attachments"].toArray()[0].toObject()["filename"].toString(), picked);

    // 9. A TEVKİFAT invoice of today, half of the VAT on its ÖTV-raised base withheld (407,41), fetched with
    // "Son Faturayı İndir" and booked beside this month's SATIŞ: every block balances.
    invoice(2, {QStringLiteral("5555555555"), QStringLiteral("Şahin Gıda Pazarlama A.Ş.")});
    form->Text8->setText(today.toString(QStringLiteral("dd/MM/yyyy")));
    auto withheld = satisLine(QStringLiteral("Yemek Servisi"), "1", QStringLiteral("Adet"), "3703,71", "0", "20");
    withheld.withholdingItem = QStringLiteral("604 % 50");
    withheld.withholdingRate = "50";
    withheld.extraTax1 = QStringLiteral("V0071-ÖTV 1.LİSTE%");
    withheld.extraTax1Rate = "10";
    line(withheld);
    ASSERT_TRUE(road::uploadAndLeave(*form, [&] { clickInProgramBrowser("input[value='Oluştur']"); }));
    // Fetches the new invoice, then books this month's SATIŞ files: the one filed in step 3 and
    // this one.
    form->Command27->click();
    form->Command26->click();
    form->Combo7->setEditText(today.toString(QStringLiteral("MM")));
    form->Combo8->setEditText(today.toString(QStringLiteral("yyyy")));
    form->Command34->click();
    ASSERT_EQ(form->List7->count(), 2) << s(form->Label32->text()) << s(form->panelText(7));
    form->Check2->click();
    form->Command37->click();
    const QString& booked = form->state<DocumentsState>().voucherText;
    // An empty result means every block balances.
    EXPECT_EQ(unbalancedVoucherBlocks(booked), QString()) << s(booked) << s(form->Label23->text());
    form->Command36->click();

    // 10. A filed TEVKİFAT invoice of two codes issued anew: "Faturadan Al" gives each line the code
    // its notes name for the line's rate, and the draft comes to the payable of the first, the
    // program's total the portal's.
    invoice(2, {QStringLiteral("5555555555"), QStringLiteral("Şahin Gıda Pazarlama A.Ş.")});
    form->Text8->setText(today.toString(QStringLiteral("dd/MM/yyyy")));
    // Step 10: 1.000 with 200 VAT, 90 % withheld, pays 1.020,00; 3 × 1.234,56 = 3.703,68 with
    // 740,74 VAT, 20 % (148,15) withheld, pays 4.296,27; together 5.316,27.
    auto study = satisLine(QStringLiteral("Etüt Proje Hizmeti"), "1", QStringLiteral("Adet"), "1000", "0", "20");
    study.withholdingItem = QStringLiteral("602 % 90");
    study.withholdingRate = "90";
    line(study);
    auto carriage = satisLine(QStringLiteral("Nakliye Hizmeti"), "3", QStringLiteral("Adet"), "1234,56", "0", "20");
    carriage.withholdingItem = QStringLiteral("624 % 20");
    carriage.withholdingRate = "20";
    line(carriage);
    ASSERT_TRUE(road::uploadAndLeave(*form, [&] { clickInProgramBrowser("input[value='Oluştur']"); }));
    // The last created event is the invoice just issued.
    const json first = sites->portalEvents("created").back();
    form->Command27->click();
    form->Option5->click();
    form->Option4->click();
    // Filed names start with the serial, so a prefix match finds its page.
    const auto filed = form->File1->findItems(QString::fromStdString(first["serial"].get<std::string>()), Qt::MatchStartsWith);
    ASSERT_EQ(filed.size(), 1) << s(form->panelText(7));
    form->File1->setCurrentItem(filed[0]);
    form->File1_Click();
    dialogs->clear();
    // `Faturadan Al` must raise no dialog when each rate matches one code named in the notes.
    form->Command28->click();
    EXPECT_EQ(dialogs->texts(), QStringList());
    ASSERT_EQ(lineGrid(*form).rows.size(), 2u);
    EXPECT_EQ(lineGrid(*form).rows[0][4], QStringLiteral("1.000,00"));
    // With no callback nothing is clicked in the browser, so the draft stays waiting, as the
    // status in column 10 shows.
    ASSERT_TRUE(road::uploadAndLeave(*form, {})) << s(form->panelText(7));
    const json again = sites->portalEvents("logout").back()["form"];
    EXPECT_EQ(again["rows"][0]["wCode"], "602") << s(dialogs->texts().join('|'));
    EXPECT_EQ(again["rows"][1]["wCode"], "624");
    EXPECT_EQ(again["totals"]["odenecekTutar"], "5.316,27");
    EXPECT_EQ(first["form"]["totals"]["odenecekTutar"], "5.316,27");
    EXPECT_EQ(form->ListView3->topLevelItem(0)->text(10), QStringLiteral("Yüklendi-Taslak Oluştur'u bekliyor"));
    // The same invoice naming 606 (90 as 602) where it named 624: line 1 fits two codes and line 2
    // none. Neither is guessed, both are told, and the upload is refused before the browser opens.
    const QString sameRate = form->seciliDosya.chopped(5) + QStringLiteral(" 606.html");
    {
        // The scope closes both files before the file list is reloaded.
        QFile filedPage(form->seciliDosya), variant(sameRate);
        ASSERT_TRUE(filedPage.open(QIODevice::ReadOnly) && variant.open(QIODevice::WriteOnly));
        const QString page = QString::fromUtf8(filedPage.readAll());
        ASSERT_TRUE(page.contains(QStringLiteral("Tevkifat Sebebi: 624")));
        variant.write(QString(page).replace(QStringLiteral("Tevkifat Sebebi: 624"), QStringLiteral("Tevkifat Sebebi: 606")).toUtf8());
    }
    form->Option5->click();
    form->Option4->click();
    const auto variantItem = form->File1->findItems(QFileInfo(sameRate).fileName(), Qt::MatchExactly);
    ASSERT_EQ(variantItem.size(), 1);
    form->File1->setCurrentItem(variantItem[0]);
    form->File1_Click();
    dialogs->clear();
    form->Command28->click();
    const QStringList untold = {
        QStringLiteral("Satır 1 tevkifat kodu boş bırakıldı: %90 tevkifat oranı faturadaki 602 ve 606 kodlarının her "
                       "birine uyuyor, hangisi olduğu ayırt edilemedi."),
        QStringLiteral("Satır 2 tevkifat kodu boş bırakıldı: %20 tevkifat oranı faturadaki 602 ve 606 kodlarının "
                       "hiçbirine uymuyor."),
        QStringLiteral("Tevkifat kodu boş kalan her satırı silip koduyla yeniden ekleyiniz.")};
    // The same messages appear once in a dialog, joined by newlines, and once in panel 7, joined
    // by spaces.
    EXPECT_EQ(dialogs->texts(), QStringList{untold.join(u'\n')});
    EXPECT_EQ(form->panelText(7), untold.join(u' '));
    ASSERT_EQ(lineGrid(*form).rows.size(), 2u);
    ASSERT_EQ(lineGrid(*form).rows[0][10] + lineGrid(*form).rows[1][10], QString());
    // A refused upload must reach no logout on the portal, so the count stays the same.
    const size_t uploadsBefore = sites->portalEvents("logout").size();
    dialogs->clear();
    EXPECT_FALSE(road::uploadAndQuit(*form)) << "refused before the browser, not waited on at the draft";
    EXPECT_EQ(dialogs->texts().size(), 1) << s(dialogs->texts().join('|'));
    EXPECT_TRUE(dialogs->texts().value(0).startsWith(QStringLiteral("Satır 1, 2 tevkifat kodu boş!")));
    EXPECT_EQ(sites->portalEvents("logout").size(), uploadsBefore);

    // A second start of the try-out has the month, numbering on; "--reset" a clean one.
    sites.reset();
    // A second start keeps all 8 invoices (3 seeded plus 5 created: the single, 2 from the
    // template and 2 TEVKİFAT), the serials and the stored mail; `--reset` leaves the 3 seeded
    // invoices, `before` serials and no mail.
    for (const bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "reset" : "second start");
        TryOutSites again(home.path() / "Siteler", reset);
        ASSERT_TRUE(again.ready());
        const json config = httpJson(again.setting("KUVELA_PORTAL_URL").toStdString() + "/__config");
        EXPECT_EQ(config["invoices"].size(), reset ? 3u : 8u);
        EXPECT_EQ(config["serialsIssued"], reset ? before : before + 5);
        EXPECT_EQ(fs::exists(again.mail / "0001.eml"), !reset);
    }

    EXPECT_TRUE(browserProcessesGone());
}
