// "Son Faturayı İndir" and the two portal-page buttons of the main window, in real
// headless chromium against the fake portal.
#include "archive_browser_fixture.h"
#include "platform/download_test_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

namespace kuvela {
namespace {

using nlohmann::json;
using test::invoice;

// Names the archive-browser fixture for these tests; every case runs through its window, fake
// portal and dialog recorder.
class MainWindowPortalTest : public test::ArchiveBrowserTest {};

// Builds a fake-portal scenario fixed at 15 March 2024. The given keys are merged over it with
// update, so an extra "today" key would replace the date.
json march(json extra = json::object())
{
    json s = {{"today", "15/03/2024"}};
    s.update(extra);
    return s;
}

// The box naming the last invoice found.
QString lastInvoiceBox(const char* date, const char* no)
{
    // The box shown before a download, with the date and number filled in and the buyer number
    // fixed; its lines are split by CR LF.
    return QStringLiteral("Sistemde görünen son Faturanın :\r\nTarihi         : %1\r\nNumarası  : %2\r\nAlıcı Vkn   : 1234567890")
        .arg(date, no);
}

// The filed name up to the type; the package's tail after it is not looked at.
QString filedStem(const char* no, const char* date, const char* type)
{
    // The two spaces after the date and the padded buyer name belong to the expected name. The
    // check at the end is a prefix match against this stem.
    return QStringLiteral("%1 %2  1234567890 ABC LTD             -%3").arg(no, date, type);
}

// One run of "Son Faturayı İndir" per row, one after another on the same window; the
// filed folders are emptied before each row so that every row sees only its own files.
TEST_F(MainWindowPortalTest, LastInvoiceOutcomes)
{
    // Rows are aggregate-initialised by position, so a row needing a late field must spell out
    // every default before it. For example, the browser-gone row writes nullptr, "abc123", true,
    // "5000", false, false before its final true.
    struct Row {
        const char* what;
        json scenario;
        QString panel;
        std::optional<QStringList> dialogs; // unset: not looked at
        bool loggedIn; // one query and one logout, or neither
        // How many nextPage events the portal must record for the run.
        size_t nextPages;
        // What selectionsAtDownload must return, one entry per İndir press; {1, 1} means two
        // presses with one box ticked each time.
        std::vector<size_t> selections;
        QString html, zip; // the beginning of the one filed name, or none filed
        const char* filedBefore = nullptr;
        const char* pass = "abc123";
        bool online = true;
        // Put into KUVELA_DOWNLOAD_TABLEWAITMS before the press.
        const char* tableWaitMs = "5000";
        bool stuckTemp = false; // a file in Temp that cannot be deleted
        bool leftPackage = false; // an unfiled package of GIB2024000000019 in Temp before the press
        bool browserGoes = false; // the browser killed once the month is asked for
    };
    const QString cancelled = QStringLiteral("Sistemdeki son fatura İPTAL olarak görünmektedir. Bu nedenle indirilemez.");
    const QString none = QStringLiteral("Sistemde bu aya ait fatura bulunamadı !");
    // The second row puts five invoices on pages of two, so the wanted one sits alone on the third
    // page. The two delayed-answer rows hold the answer back 3000 ms. With a 600 ms table wait the
    // run must report that no answer came. The browser-gone row keeps 5000 ms, so the killed
    // browser is what ends that run.
    const Row rows[] = {
        {"one page, the objection in front of the type",
         march({{"invoices", {invoice("GIB2024000000020", "02-03-2024"), invoice("GIB2024000000021", "05-03-2024"),
                              invoice("GIB2024000000022", "07-03-2024", {{"objection", "İTİRAZ"}, {"package", "ABC.zip"}}),
                              invoice("GIB2024000000023", "20-03-2024")}}}),
         "GIB2024000000022 nolu Fatura indirildi ...", QStringList{lastInvoiceBox("07-03-2024", "GIB2024000000022")}, true,
         1, {1}, filedStem("GIB2024000000022", "07-03-2024", "İTİRAZSATIŞ-İTİRAZ-ABC.html"),
         filedStem("GIB2024000000022", "07-03-2024", "SATIŞ-İTİRAZ-ABC.zip")},
        {"three pages, the last row of the last page",
         march({{"pageSize", 2},
                {"invoices", {invoice("GIB2024000000030", "01-03-2024"), invoice("GIB2024000000031", "02-03-2024"),
                              invoice("GIB2024000000032", "03-03-2024"), invoice("GIB2024000000033", "04-03-2024"),
                              invoice("GIB2024000000034", "05-03-2024")}}}),
         "GIB2024000000034 nolu Fatura indirildi ...", QStringList{lastInvoiceBox("05-03-2024", "GIB2024000000034")}, true,
         3, {1}, filedStem("GIB2024000000034", "05-03-2024", "----------SATIŞ-"),
         filedStem("GIB2024000000034", "05-03-2024", "SATIŞ-")},
        {"a body without its closing row",
         march({{"omitClosingRow", true}, {"invoices", {invoice("GIB2024000000040", "01-03-2024")}}}), none,
         QStringList{none}, true, 1, {}, {}, {}},
        {"the last one cancelled",
         march({{"invoices", {invoice("GIB2024000000050", "01-03-2024"),
                              invoice("GIB2024000000051", "02-03-2024", {{"cancelled", true}})}}}),
         cancelled, QStringList{cancelled}, true, 1, {}, {}, {}},
        {"filed before, under a lower-case name", march({{"invoices", {invoice("GIB2024000000052", "03-03-2024")}}}),
         "GIB2024000000052 nolu Fatura daha önce indirilmiş ...!",
         QStringList{lastInvoiceBox("03-03-2024", "GIB2024000000052"), "GIB2024000000052 nolu Fatura daha önce indirilmiş !"},
         true, 1, {}, "gib2024000000052 eski.html", {}, "gib2024000000052 eski.html"},
        {"a package that never comes: fetched once more, then said; one left in Temp before kept in Zip by its number",
         march({{"invoices", {invoice("GIB2024000000053", "04-03-2024", {{"packageNever", true}})}}}),
         "GIB2024000000053 nolu fatura indirilemedi: paket gelmedi.",
         QStringList{lastInvoiceBox("04-03-2024", "GIB2024000000053"), lastInvoiceBox("04-03-2024", "GIB2024000000053")},
         true, 2, {1, 1}, {}, "GIB2024000000019-ESKI.zip", nullptr, "abc123", true, "5000", false, true},
        {"a package reaching out of its folder: fetched once more, then kept",
         march({{"invoices", {invoice("GIB2024000000055", "04-03-2024", {{"zipSlip", true}, {"package", "KACAK.zip"}})}}}),
         "GIB2024000000055 nolu fatura indirilemedi: pakette güvensiz bir girdi var (../evil.html); paket Zip klasöründe "
         "saklandı.",
         std::nullopt, true, 2, {1, 1}, {}, "GIB2024000000055-KACAK.zip"},
        {"names too long for the file system: no second try, the package kept",
         march({{"invoices", {invoice("GIB2024000000054", "04-03-2024",
                                      {{"objection", QString(150, u'İ').toStdString()}, {"package", "UZUNADLIPAKET.zip"}})}}}),
         "GIB2024000000054 nolu fatura indirilemedi: dosya adı çok uzun; paket Zip klasöründe saklandı.",
         QStringList{lastInvoiceBox("04-03-2024", "GIB2024000000054")}, true, 1, {1}, {}, "GIB2024000000054-UZUNADLIPAKET.zip"},
        {"a Temp that cannot be emptied: no İndir", march({{"invoices", {invoice("GIB2024000000056", "04-03-2024")}}}),
         "GIB2024000000056 nolu fatura indirilemedi: Temp klasörü boşaltılamadı.", std::nullopt, true, 1, {}, {}, {},
         nullptr, "abc123", true, "5000", true},
        {"no İndir on the first pass: the restart pages again, the box ticked before left as it is",
         march({{"downloadButtonAfter", 2}, {"invoices", {invoice("GIB2024000000070", "04-03-2024")}}}),
         "GIB2024000000070 nolu Fatura indirildi ...", std::nullopt, true, 2, {1},
         filedStem("GIB2024000000070", "04-03-2024", "----------SATIŞ-"), filedStem("GIB2024000000070", "04-03-2024", "SATIŞ-")},
        {"no İndir on either pass: no third pass, the reason on the line, logged out",
         march({{"downloadButtonAfter", 99}, {"invoices", {invoice("GIB2024000000071", "05-03-2024")}}}),
         "Son fatura indirilemedi: \"İndir\" düğmesi bulunamadı. Hata No: 1111", std::nullopt, true, 2, {}, {}, {}},
        {"a query whose answer never comes: said, never taken for an empty month",
         march({{"resultDelayMs", 3000}, {"invoices", {invoice("GIB2024000000061", "01-03-2024")}}}),
         "Sorgu sonucu gelmedi; son fatura indirilemedi.", QStringList{}, true, 0, {}, {}, {}, nullptr, "abc123", true, "600"},
        {"the browser gone while the answer is awaited: ended at once, in one word",
         march({{"resultDelayMs", 3000}, {"invoices", {invoice("GIB2024000000062", "01-03-2024")}}}),
         "Tarayıcı kapandı! Son fatura indirilemedi.", QStringList{}, true, 0, {}, {}, {}, nullptr, "abc123", true, "5000",
         false, false, true},
        {"a login that does not land", march({{"invoices", {invoice("GIB2024000000060", "01-03-2024")}}}),
         "Giriş yapılamıyor... Daha sonra tekrar deneyiniz...", QStringList{}, false, 0, {}, {}, {}, nullptr, "yanlis"},
        {"no password, offline: the credentials asked first", march(), "Kullanıcı adı/şifre girilmemiş...!", QStringList{},
         false, 0, {}, {}, {}, nullptr, "", false},
    };
    // The window starts once, and every row presses the same button on it, so each row must reset
    // everything the previous row touched.
    startWith(march());
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Html and Zip are emptied first so that the filed counts below see only this row's
        // output.
        for (const char* sub : {"Html", "Zip"})
            emptyFolder(folders().root / sub);
        // A file written under the lower-case number must still count as already filed.
        if (r.filedBefore)
            std::ofstream(folders().html() / r.filedBefore) << "x";
        window_->pass->setText(QString::fromUtf8(r.pass));
        // NothingComes is engaged only for the wrong password "yanlis". The optional ends with
        // this pass of the loop.
        std::optional<test::NothingComes> noLanding;
        if (std::string_view(r.pass) == "yanlis")
            noLanding.emplace();
        desktop_->online = r.online;
        // Set for every row, since one query row needs a shorter wait than the rest.
        qputenv("KUVELA_DOWNLOAD_TABLEWAITMS", r.tableWaitMs);
        portal_->setScenario(r.scenario);
        // Scenario, events and dialogs are reset before the press so that every count below
        // belongs to this row alone.
        portal_->resetEvents();
        dialogs_->clear();
        std::optional<test::UndeletableFile> stuck;
        if (r.stuckTemp)
            stuck.emplace(folders().temp() / "kilitli.txt");
        // An older package is left in Temp. The row expects it filed in Zip under the number
        // inside its XML, GIB2024000000019.
        if (r.leftPackage)
            test::makeZip(folders().temp() / "ESKI.zip",
                          {test::zipFile("ESKI.xml", "<Invoice><ID>GIB2024000000019</ID></Invoice>")});
        std::optional<test::BrowserClosedWhen> closer;
        // The predicate turns true once the portal has recorded a query, so the browser dies while
        // the answer is awaited.
        if (r.browserGoes)
            closer.emplace([&] { return !portal_->events("query").empty(); });
        window_->Command27_Click();
        // Both guards are released right after the press, before the checks, so they cover this
        // press only and never reach the next row.
        closer.reset();
        stuck.reset();

        // Panel 7 holds the line the run ends with.
        EXPECT_EQ(window_->panelText(7), r.panel);
        if (r.dialogs)
            EXPECT_EQ(dialogs_->texts(), *r.dialogs);
        // Every box that names the last invoice must carry the download title, whichever row
        // showed it.
        for (const auto& shown : dialogs_->shown())
            if (shown.text.startsWith(QStringLiteral("Sistemde görünen son")))
                EXPECT_EQ(shown.title, QStringLiteral("Kuvela  -Son Kesilen eArşiv Faturasını İndir"));
        const auto queries = portal_->events("query");
        // loggedIn stands for exactly one query and, unless the browser was killed, one logout.
        // The query must always span the first of the month to the fixed today.
        EXPECT_EQ(queries.size(), size_t(r.loggedIn));
        for (const auto& q : queries) {
            EXPECT_EQ(q["start"], "01/03/2024");
            EXPECT_EQ(q["end"], "15/03/2024");
        }
        EXPECT_EQ(portal_->events("logout").size(), size_t(r.loggedIn && !r.browserGoes));
        EXPECT_EQ(portal_->events("nextPage").size(), r.nextPages);
        EXPECT_EQ(selectionsAtDownload(), r.selections);
        for (const auto& [sub, expected] : {std::pair{"Html", r.html}, std::pair{"Zip", r.zip}}) {
            const QStringList names = filed(sub);
            // Each folder holds at most one file. An empty expected stem means none, and a name
            // that is found need only start with the stem.
            ASSERT_EQ(names.size(), expected.isEmpty() ? 0 : 1) << sub;
            if (!names.isEmpty())
                EXPECT_TRUE(names[0].startsWith(expected)) << names[0].toStdString();
        }
        // Every run, including the failing ones, must leave Temp empty and no browser process
        // alive.
        EXPECT_TRUE(filed("Temp").isEmpty());
        EXPECT_TRUE(test::browserProcessesGone());
    }
}

// Command20_Click and Command22_Click each open one portal page. The test checks their boxes and
// the pages the portal saw. It then checks the lines written for a missing link, a login that does
// not land, a missing password and no connection.
TEST_F(MainWindowPortalTest, PortalPagesWithTheirLimitsAndTexts)
{
    startWith(march());
    window_->Command20_Click();
    EXPECT_EQ(dialogs_->texts(), QStringList{"Düzenlenen Belgeler sayfasına giriş yapıldı.."});
    EXPECT_EQ(window_->ys, QStringLiteral("1"));
    // The load time is shown in whole seconds, here 1.
    EXPECT_EQ(window_->Label25->text(), QStringLiteral("Yükleme Süresi: 1 Saniye"));
    window_->Command22_Click();
    EXPECT_EQ(dialogs_->texts().back(), QStringLiteral("İptal/İtiraz Talepleri sayfasına giriş yapıldı.."));
    std::vector<std::string> pages;
    for (const auto& e : portal_->events("documentPage"))
        pages.push_back(e["page"]);
    // Each press records one documentPage event, so the two presses give the pages in the order
    // pressed.
    EXPECT_EQ(pages, (std::vector<std::string>{"duzenlenen", "iptal"}));
    EXPECT_TRUE(test::browserProcessesGone());

    // A page link that is not there: the box still comes, the line says what was missing.
    portal_->setScenario(march({{"omitPageLinks", {"İptal/İtiraz Talepleri"}}}));
    window_->Command22_Click();
    EXPECT_EQ(window_->panelText(7), QStringLiteral("Sayfa bağlantısı bulunamadı: İptal/İtiraz Talepleri"));
    EXPECT_EQ(dialogs_->texts().back(), QStringLiteral("İptal/İtiraz Talepleri sayfasına giriş yapıldı.."));

    dialogs_->clear();
    window_->pass->setText(QStringLiteral("yanlis"));
    // Engaged at once, in_place, and reset before the password is cleared, so only the two presses
    // below meet a login that does not land.
    std::optional<test::NothingComes> noLanding(std::in_place);
    window_->Command20_Click();
    EXPECT_EQ(window_->panelText(7), QStringLiteral("Site çok yavaş, lütfen daha sonra tekrar deneyiniz..."));
    // The two buttons stop the progress bar at different points, 40 and 20, and write different
    // lines; neither shows a box.
    EXPECT_EQ(window_->ProgressBar1->value(), 40);
    window_->Command22_Click();
    EXPECT_EQ(window_->panelText(7), QStringLiteral("Site çok yavaş, giriş yapılamadı.. lütfen daha sonra tekrar deneyiniz..."));
    EXPECT_EQ(window_->ProgressBar1->value(), 20);
    EXPECT_TRUE(dialogs_->shown().empty());
    EXPECT_TRUE(test::browserProcessesGone());
    noLanding.reset();

    window_->pass->clear();
    window_->Command22_Click();
    // An empty password gets its own line while still online. Only after that is the desktop taken
    // offline, which also writes OFF in panel 8.
    EXPECT_EQ(window_->panelText(7), QStringLiteral("eArşiv Portalı kullanıcı adı/şifresi girilmemiş...!"));
    desktop_->online = false;
    window_->Command20_Click();
    EXPECT_EQ(window_->panelText(7), QStringLiteral("İnternete bağlı değilsiniz...!"));
    EXPECT_EQ(window_->panelText(8), QStringLiteral("OFF"));
}

} // namespace
} // namespace kuvela
