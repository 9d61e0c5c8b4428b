// "SIRAYLA YÜKLE": a bulk template written by openpyxl, queued, and uploaded invoice by
// invoice to the fake portal in real headless chromium.
#include "portal/bulk_run.h"
#include "portal/bulk_run_fixture.h"
#include "portal/form1_upload_road.h"
#include "portal/invoice_record.h"
#include "portal/upload_queue.h"

#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <iostream>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <algorithm>
#include <iostream>

using namespace kuvela;
using namespace kuvela::test;
using nlohmann::json;

namespace {

std::string s(const QString& text) { return text.toStdString(); }

const QString kCreated = QStringLiteral("GIB SERİ NO OLUŞTU");
const QString kWaiting = QStringLiteral("Oluştur ya da Vazgeç bekleniyor...");
const QString kOverLimit = QStringLiteral("Limit üzerinde Toplam Farkı var. Kaydedilmedi !");

const QString kAlfa = QStringLiteral("1111111111");
const QString kBeta = QStringLiteral("2222222222");
const QString kGama = QStringLiteral("3333333333");

// Five rows, three buyers: rows 2-3, 4 and 5-6 by tax number.
std::vector<Row> fiveRows()
{
    return {{kAlfa, QStringLiteral("Alfa Ltd"), QStringLiteral("Kalem A"), 2, 100},
            {kAlfa, QStringLiteral("Alfa Ltd"), QStringLiteral("Kalem B"), 1, 50},
            {kBeta, QStringLiteral("Beta AŞ"), QStringLiteral("Kalem C"), 1, 10},
            {kGama, QStringLiteral("Gama Tic"), QStringLiteral("Kalem D"), 1, 100},
            {kGama, QStringLiteral("Gama Tic"), QStringLiteral("Kalem E"), 3, 10}};
}

class BulkRunTest : public BulkRunFixture {
protected:
    // Confirm mode: each time the answer buttons show, the next press of the list, with
    // `before` run first.
    void runAnswering(const std::vector<QPushButton*>& presses, const std::function<void()>& before = {})
    {
        size_t next = 0;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (next >= presses.size() || form->Frame26->isHidden() || form->Command53->isHidden())
                return;
            if (before)
                before();
            QPushButton* press = presses[next++];
            if (next == presses.size())
                poll.stop();
            press->click();
        });
        poll.start(50);
        form->Command31->click();
        answered = next;
    }

    // Each created form holds its invoice's lines by name and quantity.
    static void expectLines(const json& created, const QStringList& names, const QStringList& quantities)
    {
        const json& rows = created["form"]["rows"];
        ASSERT_EQ(rows.size(), size_t(names.size()));
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i]["name"], s(names[int(i)]));
            EXPECT_EQ(rows[i]["qty"], s(quantities[int(i)]));
        }
    }

    // The company's record of created invoices emptied: the step runs as a first run.
    void forgetRecord() { std::filesystem::remove(invoiceRecordFile(*form)); }

    size_t answered = 0;
};

TEST(BulkRunDecisions, LimitAnswerAndResultText)
{
    struct Case {
        const char* difference;
        bool passes;
    };
    for (const Case& c : {Case{"0,04", true}, Case{"0,05", true}, Case{"0,00", true}, Case{"0,06", false},
                          Case{"2,00", false}, Case{"10,00", false}, Case{"-10,00", false}, Case{"-0,06", false},
                          Case{"-0,05", true}, Case{"", false}, Case{"abc", false}, Case{"--0,01", false}})
        EXPECT_EQ(portal::differencePasses(QString::fromUtf8(c.difference), QStringLiteral("0,05")), c.passes)
            << c.difference;
    EXPECT_FALSE(portal::differencePasses(QStringLiteral("0,01"), QString()));

    EXPECT_EQ(portal::answerOf(QStringLiteral("OLUŞTUR")), portal::RunAnswer::Create);
    EXPECT_EQ(portal::answerOf(QStringLiteral("VAZGEÇ")), portal::RunAnswer::Cancel);
    for (const char* word : {"", "QUIT", "oluştur"})
        EXPECT_EQ(portal::answerOf(QString::fromUtf8(word)), portal::RunAnswer::End) << word;

    EXPECT_EQ(portal::resultStatus(QString()), std::nullopt);
    EXPECT_EQ(portal::resultStatus(QStringLiteral("Faturanız başarıyla oluşturulmuştur. Fatura No: X")), kCreated);
    EXPECT_EQ(portal::resultStatus(QStringLiteral("Alıcı adı boş")), QStringLiteral("Alıcı adı boş"));
    EXPECT_EQ(portal::uploadedText(3, 2), QStringLiteral("3/2. fatura yüklendi."));
    // An invoice made on the page counts as made when a later one stops the run.
    EXPECT_EQ(portal::stoppedRunOf({portal::createdOnPageStatus(), portal::noAnswerStatus()}).created, QStringList{"1"});

}

TEST(InvoiceRecord, ABadLineOrFileIsToldAndTheRestStillGuards)
{
    const QString heading = QStringLiteral("Durum\tFatura No\tAlıcı VKN/TCKN\tFatura Tarihi\tGenel Toplam\tÖdenecek Tutar\n");
    const QString good = QStringLiteral("Oluştu\tGIB2026000000001\t1111111111\t01/02/2024\t295,00\t295,00");
    struct Case {
        const char* line;
        bool reads;
    };
    for (const Case& c : {Case{"Oluşmuş olabilir\t\t2222222222\t01/02/2024\t1.180,00\t1.180,00\r", true},
                          Case{"", true}, Case{"Oluştu\t\t2222222222\t01/02/2024\t11,80\t11,80", false},
                          Case{"Belki\tGIB1\t2222222222\t01/02/2024\t11,80\t11,80", false},
                          Case{"Oluştu\tGIB1\t2222222222\t\t11,80\t11,80", false},
                          Case{"Oluştu\tGIB1\t2222222222\t2024-02-01\t11,80\t11,80", true},
                          Case{"Oluştu\tgib1\t2222222222\t01/02/2024\t11,80\t11,80", false},
                          Case{"Oluştu\tGIB1\t2222222222\t01/02/2024\tyüz\t11,80", false},
                          Case{"Oluştu GIB1 2222222222 01/02/2024 11,80 11,80", false}}) {
        const portal::RecordReading r = portal::readRecord(heading + good + u'\n' + QString::fromUtf8(c.line));
        EXPECT_EQ(r.faults.size(), c.reads ? 0 : 1) << c.line;
        EXPECT_EQ(r.invoices.size(), size_t(QByteArray(c.line).isEmpty() || !c.reads ? 1 : 2)) << c.line;
        if (!c.reads)
            EXPECT_TRUE(r.faults.value(0).startsWith(QStringLiteral("3. satır okunamadı"))) << s(r.faults.value(0));
    }
    // Saved by an editor that marks its UTF-8: the heading is still the heading.
    EXPECT_EQ(portal::readRecord(QChar(0xFEFF) + heading + good).faults, QStringList());
    const auto record = portal::readRecord(heading + good + QStringLiteral("\nOluşmuş olabilir\t\t1111111111\t01/02/2024\t10\t10")).invoices;
    // One figure however written; a created invoice named before one that may have been.
    EXPECT_EQ(portal::earlierInvoice(record, QStringLiteral(" 1111111111"), QStringLiteral("01.02.2024"), QStringLiteral("295"))
                  ->serial, QStringLiteral("GIB2026000000001"));
    EXPECT_FALSE(portal::earlierInvoice(record, QStringLiteral("1111111111"), QStringLiteral("01/02/2024"), QStringLiteral("10,00"))->created);
    EXPECT_EQ(portal::earlierInvoice(record, QStringLiteral("1111111111"), QStringLiteral("02/02/2024"), QStringLiteral("295")), std::nullopt);

    // A file that cannot be read is told, kept as it is, and never thrown over.
    const QTemporaryDir dir;
    const std::filesystem::path file = toPath(dir.path()) / "kayıt.txt";
    std::filesystem::create_directory(file);
    EXPECT_EQ(portal::loadRecord(file).faults.size(), 1);
    EXPECT_TRUE(portal::enterRecord(file, record[0]).has_value());
    std::filesystem::remove(file);
    QFile old(fromPath(file));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write((good + QStringLiteral("\nbozuk")).toUtf8());
    old.close();
    ASSERT_EQ(portal::enterRecord(file, record[1]), std::nullopt);
    const portal::RecordReading kept = portal::loadRecord(file);
    EXPECT_EQ(kept.invoices, record);
    EXPECT_EQ(kept.faults.size(), 1);

    // Whatever the portal's answer or the window held, what is written reads back and guards.
    struct Written {
        const char* answer;
        const char* taxNumber;
        const char* date;
        bool created;
    };
    for (const Written& w : {Written{"Faturanız başarıyla oluşturulmuştur. Fatura No: GIB2026000000004.", "1111111111", "1/2/2026", true},
                             Written{"Faturanız başarıyla oluşturulmuştur.", "1111111111", "2026-02-01", false},
                             Written{"Faturanız başarıyla oluşturulmuştur. Fatura No:\nGIB2026000000005", "11111\t11111\r\n", "01/02\n/2026", true}}) {
        std::filesystem::remove(file);
        const portal::RecordedInvoice entry = portal::recordEntry(true, portal::serialOf(QString::fromUtf8(w.answer)),
                                                                  QString::fromUtf8(w.taxNumber), QString::fromUtf8(w.date),
                                                                  QStringLiteral("295"), QString());
        ASSERT_EQ(portal::enterRecord(file, entry), std::nullopt) << w.answer;
        const portal::RecordReading back = portal::loadRecord(file);
        EXPECT_EQ(back.faults, QStringList()) << w.answer;
        const auto found = portal::earlierInvoice(back.invoices, QString::fromUtf8(w.taxNumber), QString::fromUtf8(w.date),
                                                  QStringLiteral("295,00"));
        EXPECT_TRUE(found.has_value()) << w.answer;
        if (!found)
            continue;
        EXPECT_EQ(found->created, w.created) << w.answer;
        EXPECT_TRUE(!w.created || found->serial.startsWith(QStringLiteral("GIB2026"))) << s(found->serial);
    }
    EXPECT_EQ(portal::unrecordedText({QStringLiteral("S.No 2 (GIB2026000000002)")}),
              QStringLiteral("Oluşturulan faturalar kaydına (Oluşturulan Faturalar.txt) yazılamayan faturalar: S.No 2 "
                             "(GIB2026000000002). Yeniden çalıştırmada bunlar tanınmaz ve yeniden oluşturulur; "
                             "şablondan çıkarınız."));
}

TEST_F(BulkRunTest, AutomaticModeCreatesEachInvoiceOnAFreshPage)
{
    // The first page is numbered below 10000 and the next ones past it. The first result
    // pop-up ignores its close and the results come late: an old result left open must
    // not be read as the next invoice's.
    start({{"idStart", 9850}, {"popupCloseMisses", 1}, {"popupDelayMs", 300}});
    queue(fiveRows());
    form->Command31->click();

    const auto created = portal->events("created");
    ASSERT_EQ(created.size(), 3u) << s(form->Text28->toPlainText()) << '\n' << portal->events().dump(1);
    EXPECT_LT(created[0]["form"]["N"].get<int>(), created[1]["form"]["N"].get<int>());
    EXPECT_LT(created[1]["form"]["N"].get<int>(), created[2]["form"]["N"].get<int>());
    EXPECT_LT(created[0]["form"]["N"].get<int>(), 10000);
    EXPECT_GE(created[1]["form"]["N"].get<int>(), 10000);
    EXPECT_EQ(created[0]["form"]["header"]["vkn"], s(kAlfa));
    EXPECT_EQ(created[0]["form"]["header"]["title"], "Alfa Ltd");
    EXPECT_EQ(created[0]["form"]["header"]["date"], "01/02/2024");
    expectLines(created[0], {"Kalem A", "Kalem B"}, {"2", "1"});
    EXPECT_EQ(created[1]["form"]["header"]["vkn"], s(kBeta));
    expectLines(created[1], {"Kalem C"}, {"1"});
    EXPECT_EQ(created[2]["form"]["header"]["vkn"], s(kGama));
    expectLines(created[2], {"Kalem D", "Kalem E"}, {"1", "3"});

    EXPECT_EQ(statuses(), (QStringList{kCreated, kCreated, kCreated}));
    for (int i = 0; i < 3; ++i) {
        const QTreeWidgetItem* row = form->ListView3->topLevelItem(i);
        EXPECT_EQ(row->text(1), QString::fromStdString(created[size_t(i)]["form"]["ettn"]));
        EXPECT_EQ(row->text(8), QStringLiteral("0,00"));
    }
    EXPECT_EQ(form->Text28->toPlainText(),
              QStringLiteral("Faturalar sırayla portala yükleniyor...\n3/1. fatura yüklendi.\n3/2. fatura yüklendi.\n"
                             "3/3. fatura yüklendi.\n3 adet fatura yükleme sonrası Onaylandı yada Vazgeçildi...\n"
                             "Portaldan Güvenli Çıkış yapıldı..."));
    EXPECT_EQ(portal->events("logout").size(), 1u);
    EXPECT_TRUE(form->Command31->isHidden());
    EXPECT_TRUE(form->Command50->isHidden());
    EXPECT_FALSE(form->Frame26->isHidden());
    EXPECT_TRUE(dialogs->shown().empty()) << s(dialogs->texts().join('\n'));
    EXPECT_TRUE(browserProcessesGone());
}

TEST_F(BulkRunTest, ARefusedInvoiceShowsThePortalsWordsAndTheRunGoesOn)
{
    const QString refusal = QStringLiteral("Bu alıcıya fatura düzenlenemez.");
    start({{"refuseCreate", {{s(kBeta), s(refusal)}}}});
    // A company row with an empty title column: the portal's own refusal, not a success.
    std::vector<Row> rows = fiveRows();
    rows.push_back({QStringLiteral("4444444444"), QString(), QStringLiteral("Kalem F"), 1, 20});
    queue(rows);
    form->Command31->click();

    EXPECT_EQ(statuses(), (QStringList{kCreated, refusal, kCreated, QStringLiteral("Alıcı unvanı boş bırakılamaz.")}));
    const auto created = portal->events("created");
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[1]["form"]["header"]["vkn"], s(kGama));
    for (const auto& c : created)
        EXPECT_TRUE(FakePortal::accepts(c["form"]));
    const auto closed = portal->events("tabClosed");
    ASSERT_EQ(closed.size(), 2u);
    const auto refused = portal->events("createRefused");
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[0]["form"]["N"], closed[0]["N"]);
    EXPECT_EQ(FakePortal::refusalOf(refused[1]["form"]), "Alıcı unvanı boş bırakılamaz.");
}

TEST_F(BulkRunTest, ADifferenceOverTheLimitEitherWayIsNotCreated)
{
    start({{"totalSkew", {{s(kBeta), "0,06"}, {s(kGama), "-0,06"}}}});
    queue(fiveRows());
    form->Command31->click();

    EXPECT_EQ(statuses(), (QStringList{kCreated, kOverLimit, kOverLimit}));
    EXPECT_EQ(form->ListView3->topLevelItem(1)->text(8), QStringLiteral("0,06"));
    EXPECT_EQ(form->ListView3->topLevelItem(2)->text(8), QStringLiteral("-0,06"));
    const auto created = portal->events("created");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0]["form"]["header"]["vkn"], s(kAlfa));
    EXPECT_EQ(portal->events("logout").size(), 1u);

    // Withholding: a line without its code is passed over untyped; a bare code beside a rate
    // cell that says otherwise is withheld at the code's rate, with its warning, as the portal
    // does; a code the portal does not offer leaves the totals alike and the payables not.
    json offered = portal->scenario()["withholding"];
    offered.erase("601");
    portal->setScenario({{"totalSkew", json::object()}, {"withholding", offered}});
    portal->resetEvents();
    queue({{kGama, QStringLiteral("Gama Tic"), QStringLiteral("Kalem D"), 1, 100},
           {kAlfa, QStringLiteral("Alfa Ltd"), QStringLiteral("Kalem A"), 2, 100, {"604", "0,5"}},
           {kBeta, QStringLiteral("Beta AŞ"), QStringLiteral("Kalem C"), 1, 10, {"601", "40"}}},
          false, 2);
    // Unattended: the reading's warnings go to the log, the code-less line is told once in its
    // row, and no box waits for a click.
    dialogs->onShow = [](const MessageRequest& box) { ADD_FAILURE() << "a box during the run: " << s(box.text); };
    QElapsedTimer run;
    run.start();
    form->Command31->click();
    std::cerr << "Sorma run over the warning sheet: " << run.elapsed() << " ms\n";
    dialogs->onShow = nullptr;
    EXPECT_EQ(statuses().mid(1), (QStringList{kCreated, portal::payableOverLimitStatus(QStringLiteral("0,72"))}));
    EXPECT_EQ(statuses()[0], QStringLiteral("Satır 1 (Excel Satır 2) tevkifat kodu boş! TEVKİFAT faturasında her "
                                            "satırın tevkifat kodu seçilmelidir."));
    EXPECT_EQ(portal->events("pageOpened").size(), 2u);
    EXPECT_EQ(form->ListView3->topLevelItem(2)->text(8), QStringLiteral("0,00"));
    EXPECT_TRUE(form->Text28->toPlainText().contains(QStringLiteral(
        "\nSatır 2 (Excel Satır 3) tevkifat oranı \"0,5\" yazılmış, tevkifat kodunun oranı %50 ile hesaplandı.\n")))
        << s(form->Text28->toPlainText());
    const auto issued = portal->events("created");
    ASSERT_EQ(issued.size(), 1u);
    EXPECT_EQ(issued[0]["form"]["rows"][0]["wCode"], "604");
    EXPECT_EQ(issued[0]["form"]["totals"]["odenecekTutar"], "218,00");  // 236,00 less half its VAT
}

TEST_F(BulkRunTest, SkippedStepsAreListedAndTheTaxpayerIsCheckedBeforeTheMenu)
{
    // A page without its add-line control, and a portal user of another company. A run
    // that does not ask makes nothing on another taxpayer's account and tells it once out.
    start({{"omitAddLine", true}, {"taxpayerVkn", "5555555555"}});
    queue({fiveRows()[2]});
    size_t logoutsAtTheBox = 99;
    dialogs->onShow = [&](const MessageRequest&) { logoutsAtTheBox = portal->events("logout").size(); };
    form->Command31->click();
    dialogs->onShow = nullptr;
    EXPECT_EQ(dialogs->texts(), QStringList{portal::taxpayerMismatchText() + u'\n' + portal::otherTaxpayerRunText()});
    EXPECT_EQ(logoutsAtTheBox, 1u);
    EXPECT_TRUE(portal->events("pageOpened").empty());
    EXPECT_EQ(statuses(), QStringList{portal::waitingStatus()});

    // One that asks leaves it to the user, who is asked before each invoice.
    portal->resetEvents();
    queue({fiveRows()[2]}, true);
    size_t pagesAtTheWarning = 99;
    size_t menuStepsAtTheWarning = 99;
    const auto watch = QObject::connect(form->Text28, &QPlainTextEdit::textChanged, [&] {
        if (menuStepsAtTheWarning == 99 && form->Text28->toPlainText().contains(QStringLiteral("uyuşmuyor"))) {
            pagesAtTheWarning = portal->events("pageOpened").size();
            menuStepsAtTheWarning = portal->events("menu").size();
        }
    });
    form->Command31->click();
    QObject::disconnect(watch);

    // The run waits for no click: the warning stands in its log, before the menu is walked.
    EXPECT_TRUE(dialogs->texts().isEmpty()) << s(dialogs->texts().join(u'|'));
    EXPECT_EQ(pagesAtTheWarning, 0u);
    EXPECT_EQ(menuStepsAtTheWarning, 0u);
    // The login walks the menu only; the invoice opens its own page.
    QStringList menu;
    for (const auto& m : portal->events("menu"))
        menu << QString::fromStdString(m["item"]);
    EXPECT_EQ(menu, (QStringList{"MAINTREEMENU", "Belge İşlemleri", "e-Arşiv Fatura (İnteraktif) Oluştur"}));
    EXPECT_EQ(portal->events("pageOpened").size(), 1u);
    EXPECT_EQ(statuses(), QStringList{kOverLimit});
    const QStringList log = form->Text28->toPlainText().split(u'\n');
    ASSERT_GE(log.size(), 7) << s(form->Text28->toPlainText());
    EXPECT_EQ(log[1], QStringLiteral("Dikkat ! kullanıcı ile mükellef vergi no uyuşmuyor !!! prgDATA sayfanızı kontrol edin!!!"));
    EXPECT_EQ(log[2], QStringLiteral("1/1. fatura yüklendi."));
    EXPECT_EQ(log[3], QStringLiteral("Portalda yapılamayan adımlar (portal değişmiş olabilir):"));
    const int steps = int(log.size()) - 6;
    for (int i = 0; i < steps; ++i)
        EXPECT_TRUE(log[4 + i].startsWith(QStringLiteral("- "))) << s(log[4 + i]);
    EXPECT_TRUE(log[4].contains(QStringLiteral("tıklama gen__"))) << s(log[4]);
    EXPECT_EQ(log[log.size() - 1], QStringLiteral("Portaldan Güvenli Çıkış yapıldı..."));
    EXPECT_EQ(form->panelText(7),
              QStringLiteral("Portaldan Güvenli Çıkış yapıldı... (%1 adım yapılamadı, ayrıntılar yükleme panelinde)")
                  .arg(steps));
    EXPECT_TRUE(portal->events("created").empty());
}

TEST_F(BulkRunTest, ASlowResultIsStillRecordedAsCreatedAndLineWarningsComeWithTheirInvoice)
{
    start({{"popupDelayMs", 500}});
    // ÖZEL MATRAH lines without their amount: a warning for each line as it is read.
    queue({fiveRows()[2], fiveRows()[3], fiveRows()[4]}, false, 4);
    QStringList seen;
    dialogs->onShow = [&](const MessageRequest&) {
        seen << form->Text19->text() + u' ' + QString::number(form->ListView1->topLevelItemCount());
    };
    QStringList times;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (times.isEmpty() || times.back() != form->Label25->text())
            times << form->Label25->text();
    });
    watch.start(5);
    form->Command31->click();
    watch.stop();
    dialogs->onShow = nullptr;
    EXPECT_EQ(statuses(), (QStringList{kCreated, kCreated}));
    EXPECT_EQ(portal->events("created").size(), 2u);
    // The reading showed the line warnings; the run logs them, one for each line, and opens no box.
    EXPECT_TRUE(seen.isEmpty()) << s(dialogs->texts().join('\n'));
    EXPECT_EQ(form->Text28->toPlainText().count(QStringLiteral("Özel Matrah Tutarı 0'dan büyük olmalıdır !")), 3)
        << s(form->Text28->toPlainText());
    // The seconds since the run started, as the single upload writes them.
    times.removeAll(QString());
    ASSERT_EQ(times.size(), 2) << s(times.join('\n'));
    for (const QString& t : times)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^Yükleme Süresi: \\d+,\\d\\d Saniye$")).match(t).hasMatch()) << s(t);

    // A result past its bound ends the run, saying that invoice may stand on the portal.
    portal->setScenario({{"popupDelayMs", 12000}});
    forgetRecord();
    dialogs->clear();
    form->Command43_Click();
    form->Check4->setChecked(true);
    form->Command31->click();
    EXPECT_EQ(statuses(), (QStringList{portal::noAnswerStatus(), QStringLiteral("Yükleme bekliyor")}));
    EXPECT_EQ(form->panelText(7), portal::runStoppedText(lossHeadline(false), {{}, {"1"}, {"2"}}));
}

TEST_F(BulkRunTest, ConfirmModeCreatesOnlyOnOlusturAndEndsOnSafeExitOrTheX)
{
    start();
    queue(fiveRows(), true);
    std::vector<std::vector<bool>> starters;
    runAnswering({form->Command53, form->Command41, form->Command50}, [&] { starters.push_back(browserStarters()); });
    EXPECT_EQ(answered, 3u);
    // No second portal session could start while the run held one.
    ASSERT_EQ(starters.size(), 3u);
    for (const auto& on : starters)
        EXPECT_EQ(on, std::vector<bool>(6, false));
    // "GÜVENLİ ÇIKIŞ" gave "e-Arşiv" back once the run had ended.
    EXPECT_TRUE(form->Command12->isEnabled());
    EXPECT_EQ(statuses(), (QStringList{kCreated, QStringLiteral("Vazgeçildi"), kWaiting}));
    EXPECT_EQ(portal->events("created").size(), 1u);
    EXPECT_EQ(portal->events("logout").size(), 1u);
    EXPECT_TRUE(form->karar.isEmpty());
    EXPECT_TRUE(form->Text28->toPlainText().endsWith(
        QStringLiteral("2 adet fatura yükleme sonrası Onaylandı yada Vazgeçildi...\nPortaldan Güvenli Çıkış yapıldı...")));

    // The panel's "X" while waiting ends the run the same way; with the browser shut by
    // hand meanwhile there is no logout, and none is reported. The invoice made above is
    // named while the answer waits.
    const QString named = QStringLiteral("Aynı alıcı, tarih ve tutarla daha önce oluşturulan fatura var: %1.")
                              .arg(QString::fromStdString(portal->events("created")[0]["serial"]));
    portal->resetEvents();
    form->Command43_Click();
    form->Check6->setChecked(true);
    ASSERT_TRUE(form->Command31->isEnabled());
    QString waitingPanel;
    runAnswering({form->Command55}, [&] {
        waitingPanel = form->panelText(7);
        closeBrowserByHand();
    });
    EXPECT_EQ(answered, 1u);
    EXPECT_EQ(waitingPanel, QStringLiteral("1. fatura: ") + named);
    EXPECT_EQ(statuses(), (QStringList{kWaiting + u' ' + named, QStringLiteral("Yükleme bekliyor"), QStringLiteral("Yükleme bekliyor")}));
    EXPECT_TRUE(portal->events("created").empty());
    EXPECT_TRUE(portal->events("logout").empty());
    const QString notLoggedOut = QStringLiteral("Portaldan çıkış yapılamadı; tarayıcı kapatıldı.");
    EXPECT_TRUE(form->Text28->toPlainText().endsWith(u'\n' + notLoggedOut)) << s(form->Text28->toPlainText());
    EXPECT_EQ(form->panelText(7), notLoggedOut);
    EXPECT_TRUE(browserProcessesGone());

    // Decided on the page, whose answers come late: "Oluştur" there, then VAZGEÇ; OLUŞTUR; no button;
    // refused there, then VAZGEÇ; GÜVENLİ ÇIKIŞ. What the page made is made once and known as made.
    portal->resetEvents();
    dialogs->clear();
    const QString refusal = QStringLiteral("Bu alıcıya fatura düzenlenemez.");
    portal->setScenario({{"popupDelayMs", 400}, {"refuseCreate", {{"4444444444", s(refusal)}}}});
    std::vector<Row> rows = fiveRows();
    rows.push_back({"4444444444", QStringLiteral("Delta AŞ"), QStringLiteral("Kalem F"), 1, 20});
    rows.push_back({"5555555555", QStringLiteral("Epsilon AŞ"), QStringLiteral("Kalem G"), 1, 30});
    queue(rows, true);
    std::vector<std::string> questions;
    const std::vector<QPushButton*> after{form->Command41, form->Command53, nullptr, form->Command41, form->Command50};
    QTimer onPage;
    QElapsedTimer last;
    last.start();
    QObject::connect(&onPage, &QTimer::timeout, [&] {
        const size_t n = questions.size();
        const bool next = n < after.size() && !form->Command53->isHidden() && statuses()[int(n)].startsWith(kWaiting);
        if (next)
            last.restart();
        // A run that misses the page's answer waits for a button: ended, not waited out.
        if (next ? !clickInProgramBrowser("input[value='Oluştur']", &questions.emplace_back())
                 : !form->Command53->isHidden() && last.elapsed() > 15000) {
            ADD_FAILURE() << "invoice " << n << ": no Oluştur on the page, or still waiting after its answer";
            form->Command50->click();
        } else if (next) {
            if (n == 3)  // the refusal stands in its row while the run waits on
                EXPECT_TRUE(QTest::qWaitFor([&] { return statuses()[3] == refusal; }, 10000)) << s(statuses()[3]);
            if (after[n])
                after[n]->click();
        }
    });
    onPage.start(50);
    form->Command31->click();
    onPage.stop();
    ASSERT_EQ(questions.size(), 5u) << s(form->Text28->toPlainText());
    EXPECT_TRUE(QString::fromStdString(questions[0]).contains(QStringLiteral("5/1. fatura yüklendi.")) &&
                QString::fromStdString(questions[0]).endsWith(named)) << questions[0];
    const auto made = portal->events("created");
    ASSERT_EQ(made.size(), 4u);  // Alfa, Beta, Gama, Epsilon
    EXPECT_EQ(statuses(), (QStringList{portal::createdOnPageStatus(), portal::createdOnPageStatus(), kCreated,
                                       QStringLiteral("Vazgeçildi"), kCreated}));
    const QString log = form->Text28->toPlainText();
    for (const auto& [number, madeAs, button] : {std::tuple{1, 0, "VAZGEÇ"}, {2, 1, "OLUŞTUR"}, {3, 2, ""}, {5, 3, ""}})
        EXPECT_TRUE(log.contains(portal::createdOnPageLog(
            number, QStringLiteral("Faturanız başarıyla oluşturulmuştur. Fatura No: ") + QString::fromStdString(made[size_t(madeAs)]["serial"]),
            QString::fromUtf8(button)))) << number << '\n' << s(log);
    EXPECT_TRUE(log.contains(QStringLiteral("\n4. fatura: ") + refusal + u'\n')) << s(log);
    EXPECT_TRUE(log.endsWith(QStringLiteral("5 adet fatura yükleme sonrası Onaylandı yada Vazgeçildi...\nPortaldan Güvenli Çıkış yapıldı...")));
    // The same sheet unattended: only the one given up is made, and no box opens.
    portal->setScenario({});
    form->Command43_Click();
    form->Check4->setChecked(true);
    form->Command31->click();
    QStringList buyers;
    for (const auto& c : portal->events("created"))
        buyers << QString::fromStdString(c["form"]["header"]["vkn"]);
    std::cout << "[ figure ] invoices on the fake per buyer after the confirm run and the unattended re-run: " << s(buyers.join(u' ')) << '\n';
    EXPECT_EQ(buyers, (QStringList{kAlfa, kBeta, kGama, "5555555555", "4444444444"}));
    EXPECT_TRUE(dialogs->texts().isEmpty()) << s(dialogs->texts().join('\n'));
}

TEST_F(BulkRunTest, APageWithoutItsDateContainerTakesTheFailureRoadAndKeepsTheQueue)
{
    // Full-length pauses between the tries, so that each try's text can be seen.
    const ScopedEnv fullTime("KUVELA_TIME_SCALE", "1");
    start({{"pagesWithoutDateContainer", {2}}});
    queue(fiveRows());
    std::vector<QString> tries;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const QString text = form->panelText(7);
        if (text.endsWith(QStringLiteral(" defa denendi.")) && (tries.empty() || tries.back() != text))
            tries.push_back(text);
    });
    watch.start(10);
    form->Command31->click();
    watch.stop();

    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Portalda hata oluştu daha sonra tekrar deneyiniz !")});
    // Each failed look is shown during the pause after it; the tenth gives way to the failure at once.
    ASSERT_FALSE(tries.empty());
    EXPECT_EQ(tries.back(), QStringLiteral("9 defa denendi."));
    for (size_t i = 1; i < tries.size(); ++i)
        EXPECT_LT(tries[i - 1].section(u' ', 0, 0).toInt(), tries[i].section(u' ', 0, 0).toInt());
    EXPECT_TRUE(form->Text28->toPlainText().endsWith(QStringLiteral("Portalda hata oluştu daha sonra tekrar deneyiniz ! - ")));
    EXPECT_EQ(form->panelText(7), QStringLiteral("Portalda hata oluştu.Hata Açıklaması: "));
    ASSERT_EQ(form->ListView3->topLevelItemCount(), 3);
    EXPECT_EQ(statuses(), (QStringList{kCreated, QStringLiteral("Yükleme bekliyor"), QStringLiteral("Yükleme bekliyor")}));
    EXPECT_TRUE(end->codes.empty());
    EXPECT_FALSE(form->Frame26->isHidden());
    EXPECT_TRUE(browserProcessesGone());
}

TEST_F(BulkRunTest, AWorkbookChangedAfterQueueingStopsTheRunAndLogsOut)
{
    start();
    queue(fiveRows());
    // Beta's row now belongs to Gama: the second invoice would be rows 4-6.
    std::vector<Row> changed = fiveRows();
    changed[2].vkn = kGama;
    writeRows(changed);
    // The box that ends a run waits for a click only once the run has logged out.
    size_t logoutsAtTheBox = 99;
    dialogs->onShow = [&](const MessageRequest&) { logoutsAtTheBox = portal->events("logout").size(); };
    form->Command31->click();
    EXPECT_EQ(logoutsAtTheBox, 1u);
    ASSERT_EQ(dialogs->texts().size(), 1);
    EXPECT_TRUE(dialogs->texts()[0].startsWith(QStringLiteral("Excel dosyası fatura listesi hazırlandıktan sonra değişmiş !")))
        << s(dialogs->texts()[0]);
    EXPECT_EQ(statuses(), (QStringList{kCreated, QStringLiteral("Yükleme bekliyor"), QStringLiteral("Yükleme bekliyor")}));
    EXPECT_EQ(portal->events("created").size(), 1u);
    EXPECT_EQ(portal->events("logout").size(), 1u);

    // A title changed after the login: its message, then the logout.
    portal->resetEvents();
    dialogs->clear();
    writeRows(fiveRows());
    form->Command43_Click();
    writeRows(fiveRows(), QStringLiteral("Yanlış Başlık"));
    form->Check4->setChecked(true);
    logoutsAtTheBox = 99;
    form->Command31->click();
    dialogs->onShow = nullptr;
    EXPECT_EQ(logoutsAtTheBox, 1u);
    ASSERT_EQ(dialogs->texts().size(), 1);
    EXPECT_TRUE(dialogs->texts()[0].contains(QStringLiteral("Yanlış Başlık"))) << s(dialogs->texts()[0]);
    EXPECT_TRUE(portal->events("created").empty());
    EXPECT_EQ(portal->events("logout").size(), 1u);
    EXPECT_TRUE(browserProcessesOfThisTest().empty());

    // The second invoice's page stands still: the run ends there, in bounded time, with
    // one message; the first invoice stays created, the rest wait for another run.
    portal->resetEvents();
    forgetRecord();
    dialogs->clear();
    writeRows(fiveRows());
    form->Command43_Click();
    form->Check4->setChecked(true);
    portal->setScenario({{"holdOnPage", 2}, {"holdAtLine", 1}, {"holdMs", 600000}});
    // A short limit once the first invoice is up, past the login a busy machine slows.
    ScopedEnv limit;
    QTimer shorten;
    QObject::connect(&shorten, &QTimer::timeout, [&] {
        if (form->panelText(7).startsWith(portal::uploadedText(3, 1)))
            limit.set("KUVELA_BROWSER_COMMANDTIMEOUTMS", QStringLiteral("4000"));
    });
    // Panel 7 says what the run waits for once a request has been held a few seconds.
    std::vector<int> counted;
    const QRegularExpression waiting(QStringLiteral("^2\\. fatura: portalın yanıtı bekleniyor\\.\\.\\. (\\d+) sn$"));
    QObject::connect(&shorten, &QTimer::timeout, [&] {
        const QRegularExpressionMatch m = waiting.match(form->panelText(7));
        if (m.hasMatch() && (counted.empty() || counted.back() != m.captured(1).toInt()))
            counted.push_back(m.captured(1).toInt());
    });
    shorten.start(20);
    QElapsedTimer road;
    road.start();
    form->Command31->click();
    shorten.stop();
    EXPECT_LT(road.elapsed(), 60000);
    // Not "nothing was created": the first invoice was.
    const QString stopped = portal::runStoppedText(lossHeadline(false), {{"1"}, {}, {"2", "3"}});
    EXPECT_EQ(dialogs->texts(), QStringList{stopped});
    EXPECT_EQ(statuses(), (QStringList{kCreated, portal::notUploadedStatus(false), QStringLiteral("Yükleme bekliyor")}));
    EXPECT_TRUE(form->Text28->toPlainText().endsWith(u'\n' + stopped)) << s(form->Text28->toPlainText());
    EXPECT_EQ(form->panelText(7), stopped);
    EXPECT_EQ(counted.size() > 0 ? counted.front() : 0, 3);
    EXPECT_EQ(portal->events("created").size(), 1u);
    EXPECT_EQ(portal->events("holdStarted").size(), 1u);
    EXPECT_TRUE(end->codes.empty());
    EXPECT_TRUE(form->Command50->isHidden());
    EXPECT_TRUE(browserProcessesGone());

    // The second invoice's "Oluştur" answer held: the portal keeps it, so it is never called not created.
    limit.unset("KUVELA_BROWSER_COMMANDTIMEOUTMS");
    portal->resetEvents();
    forgetRecord();
    dialogs->clear();
    form->Command43_Click();
    form->Check4->setChecked(true);
    portal->setScenario({{"holdOnPage", 2}, {"holdAtLine", 0}, {"holdCreateMs", 15000}});
    // While the creation is held the count goes on from the click, across the requests.
    counted.clear();
    shorten.start(20);
    form->Command31->click();
    shorten.stop();
    ASSERT_GE(counted.size(), 3u);
    EXPECT_EQ(counted.front(), 3);
    EXPECT_TRUE(std::is_sorted(counted.begin(), counted.end()));
    EXPECT_EQ(form->panelText(7), dialogs->texts().value(0));
    EXPECT_EQ(statuses(), (QStringList{kCreated, portal::mayBeCreatedStatus(false), QStringLiteral("Yükleme bekliyor")}));
    EXPECT_EQ(dialogs->texts(), QStringList{portal::runStoppedText(lossHeadline(false), {{"1"}, {"2"}, {"3"}})});
    EXPECT_EQ(portal->events("created").size(), 2u);
    EXPECT_TRUE(browserProcessesGone());

    // The same sheet again, unattended: what was made, or may have been, is passed over
    // with its serial or a word to check it; only the third invoice is made.
    const QString alfaSerial = QString::fromStdString(portal->events("created")[0]["serial"]);
    const QString passedAlfa = QStringLiteral("Oluşturulmadı - daha önce oluşturuldu: ") + alfaSerial;
    const QString passedBeta = QStringLiteral("Oluşturulmadı - daha önce oluşmuş olabilir, portalda kontrol ediniz");
    limit.unset("KUVELA_BROWSER_COMMANDTIMEOUTMS");
    portal->setScenario({{"holdOnPage", 0}, {"holdCreateMs", 0}});
    dialogs->clear();
    form->Command43_Click();
    form->Check4->setChecked(true);
    form->Command31->click();
    EXPECT_EQ(statuses(), (QStringList{passedAlfa, passedBeta, kCreated}));
    EXPECT_TRUE(form->Text28->toPlainText().endsWith(QStringLiteral(
        "\nDaha önce oluşturulduğu ya da oluşmuş olabileceği için oluşturulmayan faturalar: 2 adet (S.No 1, 2).")))
        << s(form->Text28->toPlainText());
    EXPECT_TRUE(dialogs->texts().isEmpty()) << s(dialogs->texts().join('\n'));
    // And over a new main window on the same program folder: nothing is made twice.
    const QString gamaSerial = QString::fromStdString(portal->events("created").back()["serial"]);
    form.reset();
    openAndLogIn();
    form->user->setText(kPortalUser);
    form->pass->setText(kPortalPass);
    form->firmaVKN = kCompanyVkn;
    queue(fiveRows());
    form->Command31->click();
    EXPECT_EQ(statuses(), (QStringList{passedAlfa, passedBeta, QStringLiteral("Oluşturulmadı - daha önce oluşturuldu: ") + gamaSerial}));
    // The portal holds each invoice of the sheet once.
    QStringList made;
    for (const auto& c : portal->events("created"))
        made << QString::fromStdString(c["form"]["header"]["vkn"]);
    std::cout << "[ figure ] invoices on the fake after the re-runs: " << made.size() << '\n';
    EXPECT_EQ(made, (QStringList{kAlfa, kBeta, kGama}));
    EXPECT_EQ(portal->events("logout").size(), 2u);

    // A record that takes nothing: the run's end names what it made, which a re-run would not know.
    forgetRecord();
    std::filesystem::create_directory(invoiceRecordFile(*form));
    portal->resetEvents();
    queue(fiveRows());
    form->Command31->click();
    std::filesystem::remove(invoiceRecordFile(*form));
    QStringList unrecorded;
    for (const auto& c : portal->events("created"))
        unrecorded << QStringLiteral("S.No %1 (%2)").arg(unrecorded.size() + 1).arg(QString::fromStdString(c["serial"]));
    ASSERT_EQ(unrecorded.size(), 3);
    EXPECT_EQ(dialogs->texts(), QStringList{portal::unrecordedText(unrecorded)});
    EXPECT_TRUE(form->panelText(7).endsWith(u' ' + portal::unrecordedText(unrecorded))) << s(form->panelText(7));
}

} // namespace
