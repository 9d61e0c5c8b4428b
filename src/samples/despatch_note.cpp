/*
 * Drives the test portal in a browser to fill in one sample despatch note with fixed data and
 * random unit prices. ornekIrsaliyeDoldur starts the browser and calls irsaliyeGirisi, which logs
 * in again and again until the form link shows or the limits run out. It then runs fillNote
 * through a NoteFiller, clicks exit and closes the browser. The login's pastFirstMiss picks the
 * NoteFiller regime: before a missed link, steps run directly and a thrown error reaches the catch
 * in ornekIrsaliyeDoldur; after one, each step goes through BrowserSession::attempt. The prices
 * drawn for the lines are collected into the outcome.
 */
#include "samples/despatch_note.h"

#include "platform/browser_session.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "platform/webdriver_actions.h"
#include "samples/sample_steps.h"
#include "shell/form9.h"

#include <QLoggingCategory>
#include <utility>
#include <vector>

namespace kuvela {

// The category for this file's informational log lines, such as a combo item that was not found or
// a form link never reached.
Q_LOGGING_CATEGORY(lcSamples, "kuvela.samples")

using json = nlohmann::json;

namespace {

// Makes a grid's hidden cell editor visible without moving it into the page.
const QString kEditorStyle = QStringLiteral(
    "position: absolute; z-index: 11000; visibility: visible; left: -10000px; top: -10000px; overflow: hidden;");
// This link text is clicked to open the form, and its appearance is also what linkPresent waits
// for as the sign that login worked.
const QString kFormLink = QStringLiteral("İrsaliye Oluştur");
// The exit control, clicked through exitClick both between logins and at the end.
const QString kExit = QStringLiteral("//*[@id='ext-gen58']");

// The fixed sample data of the note.
const QString kDate = QStringLiteral("11/12/2022");
const QString kTime = QStringLiteral("14:30");

// Typed in vector order by typeInto, each key being a page element id. kDate fills both the order
// date and the shipment date.
const std::vector<std::pair<const char*, QString>> kCarrier = {
    {"tasiyiciVkn", QStringLiteral("1234567801")},
    {"tasiyiciUnvan", QStringLiteral("Örnek Nakliyat Ltd. Şti.")},
    {"plaka", QStringLiteral("34 KVL 346")},
    {"toplamTutar", QStringLiteral("0.00")},
    {"siparisNumarasiIrsaliye", QStringLiteral("SIP-2022-0042")},
    {"siparisTarihiIrsaliye", kDate},
    {"sevkTarihiIrsaliye", kDate},
    {"sevkZamaniIrsaliye", kTime},
};
const QString kDriverName = QStringLiteral("Mehmet");
const QString kDriverSurname = QStringLiteral("Öztürk");
const QString kDriverId = QStringLiteral("10000000146");
const QString kTrailerPlate = QStringLiteral("34 DRS 872");
const QString kBuyerVkn = QStringLiteral("9876543210");

const std::vector<std::pair<const char*, QString>> kBuyerStreet = {
    {"aliciSokakIrsaliye", QStringLiteral("Çiçek Sokak")},
    {"aliciBinaAdiIrsaliye", QStringLiteral("Güneş Apartmanı")},
    {"aliciBinaNoIrsaliye", QStringLiteral("12")},
    {"aliciKapiNoIrsaliye", QStringLiteral("3")},
    {"aliciKasabaIrsaliye", QStringLiteral("Kadıköy")},
    {"aliciSemtIrsaliye", QStringLiteral("Moda")},
    {"aliciSehirIrsaliye", QStringLiteral("İstanbul")},
};
const QString kBuyerPostCode = QStringLiteral("34710");
const std::vector<std::pair<const char*, QString>> kBuyerContact = {
    {"aliciTelIrsaliye", QStringLiteral("02163334455")},
    {"aliciFaxIrsaliye", QStringLiteral("02163334456")},
    {"aliciEpostaIrsaliye", QStringLiteral("alici@ornek.com.tr")},
    {"aliciWebSitesiUriIrsaliye", QStringLiteral("www.ornek.com.tr")},
    {"aliciVergiDairesiIrsaliye", QStringLiteral("Kadıköy")},
};
// Emptied only when the "copy buyer address" button was not found and clicked.
const char* const kDeliveryFields[] = {"teslimatSokakIrsaliye",    "teslimatBinaAdiIrsaliye", "teslimatBinaNoIrsaliye",
                                       "teslimatKapiNoIrsaliye",   "teslimatKasabaIrsaliye",  "teslimatSemtIrsaliye",
                                       "teslimatSehirIrsaliye",    "teslimatPostaKoduIrsaliye", "teslimatUlkeIrsaliye"};

Locator byId(const char* id) { return Locator::id(QString::fromLatin1(id)); }

QString rowCell(const char* grid, int row, int column)
{
    return QStringLiteral("//*[@id='%1']/div[%2]/table/tbody/tr/td[%3]/div")
        .arg(QString::fromLatin1(grid))
        .arg(row)
        .arg(column);
}

// One road's steps under its failure regime: before the first missing link a failure
// ends the road, after it the step is passed over and logged.
class NoteFiller {
public:
    // Keeps references to the session and the limits, so both must outlive the filler. The regime
    // is fixed at construction.
    NoteFiller(BrowserSession& session, const DespatchNoteLimits& limits, bool passOver)
        : s_(session), d_(session.driver()), limits_(limits), passOver_(passOver)
    {
    }

    void step(const QString& what, const std::function<void()>& work)
    {
        // In pass-over mode the work is handed to attempt with its label. Otherwise it runs
        // directly and any exception leaves step.
        if (passOver_)
            s_.attempt(what, work);
        else
            work();
    }

    void typeInto(const char* id, const QString& text)
    {
        step(QStringLiteral("%1 alanına yazma").arg(QString::fromLatin1(id)), [&] { s_.find(byId(id)).sendKeys(text); });
    }

    void empty(const char* id)
    {
        step(QStringLiteral("%1 alanını boşaltma").arg(QString::fromLatin1(id)), [&] { s_.find(byId(id)).clear(); });
    }

    void keys(const QString& keys)
    {
        step(QStringLiteral("sayfaya tuş gönderme"), [&] { s_.pressKeys(keys); });
    }

    // Opens the combo and clicks the first list item with the wanted text.
    void combo(const QString& xpath, bool openWithEditorAction, const QString& wanted)
    {
        // A wanted text missing from the list is only logged, so the step does not fail.
        step(QStringLiteral("%1 seçimi \"%2\"").arg(xpath, wanted), [&] {
            const Element box = s_.find(Locator::xpath(xpath));
            // Some combos open only on the editor's double click; the others open with a plain
            // click.
            if (openWithEditorAction)
                doubleClick(d_, box);
            else
                box.click();
            // The first match is clicked and the loop returns at once, since a click closes the
            // list.
            for (const Element& item : s_.findAll(Locator::className(QStringLiteral("x-combo-list-item")))) {
                if (item.text() == wanted) {
                    item.click();
                    return;
                }
            }
            qCInfo(lcSamples).noquote() << "listede yok:" << wanted;
        });
    }

    // Opens a grid cell with the editor action and types into its editor, then Tab.
    void gridCell(const QString& cellXpath, const char* editorId, const QString& text, bool thenTab)
    {
        step(QStringLiteral("tablo hücresi %1").arg(cellXpath), [&] {
            doubleClick(d_, s_.find(Locator::xpath(cellXpath)));
            s_.find(byId(editorId)).sendKeys(text);
            // The last cell of a row is left without Tab.
            if (thenTab)
                s_.pressKeys(Keys::Tab);
        });
    }

    // The line grid's hidden editors: made visible by style until they show, at most
    // editorTries times; the value goes through a page script.
    void lineCell(int line, int column, const char* editorId, const char* valueId, const QString& value,
                  int flipPauseMs)
    {
        // The row number is the 1-based line n that fillNote has just added.
        const QString cell = rowCell("ext-gen348", line, column);
        const QString what = QStringLiteral("satır %1, hücre %2").arg(line).arg(column);
        step(what, [&] {
            const Element editor = s_.find(byId(editorId));
            // Each try checks visibility first. A failed check rewrites the style and waits
            // flipPauseMs before the next check, so with three tries the style is set at most
            // three times.
            for (int tries = 0; tries < limits_.editorTries; ++tries) {
                if (editor.attribute(QStringLiteral("style")).contains(QLatin1String("visibility: visible"))) {
                    doubleClick(d_, s_.find(Locator::xpath(cell)));
                    BrowserSession::bekle(100);
                    // The value goes through a script onto the valueId element, which differs from
                    // the editor whose visibility was checked. Pauses of 100 ms separate the
                    // script, the Tab and the next action.
                    d_.executeScript(QStringLiteral("arguments[0].value = arguments[1];"),
                                     json::array({s_.find(byId(valueId)).reference(), value.toStdString()}));
                    BrowserSession::bekle(100);
                    s_.pressKeys(Keys::Tab);
                    BrowserSession::bekle(100);
                    return;
                }
                d_.executeScript(QStringLiteral("arguments[0].setAttribute('style', arguments[1]);"),
                                 json::array({editor.reference(), kEditorStyle.toStdString()}));
                BrowserSession::bekle(flipPauseMs);
            }
            // Giving up records the cell as skipped without throwing, so even the strict regime
            // carries on with the road.
            recordSkipped(s_, what,
                          QStringLiteral("Hücre düzenleyicisi %1 denemede açılmadı; hücre atlandı.").arg(limits_.editorTries));
        });
    }

    void unitCell(int line)
    {
        step(QStringLiteral("satır %1, birim").arg(line), [&] {
            // Opens the unit combo by its trigger image, types "Adet", then ArrowDown and Enter
            // pick the suggestion and Tab moves on.
            s_.find(byId("ext-comp-1052")).find(Locator::tagName(QStringLiteral("img"))).click();
            s_.pressKeys(QStringLiteral("Adet"));
            BrowserSession::bekle(20);
            s_.pressKeys(Keys::ArrowDown);
            s_.pressKeys(Keys::Enter);
            BrowserSession::bekle(100);
            s_.pressKeys(Keys::Tab);
        });
        // This pause sits outside step, so it happens even when the step fails.
        BrowserSession::bekle(100);
    }

private:
    BrowserSession& s_;
    WebDriver& d_;
    const DespatchNoteLimits& limits_;
    bool passOver_;
};

// Fills the page from top to bottom: scenario, date and time, type, carrier, driver and trailer,
// buyer, delivery address, lines and note. It adds one price to out.unitPrices for each line.
void fillNote(BrowserSession& session, NoteFiller& f, const DespatchNoteLimits& limits, std::mt19937& random,
              DespatchNoteOutcome& out)
{
    f.step(QStringLiteral("bağlantı \"İrsaliye Oluştur\""), [&] { session.find(Locator::linkText(kFormLink)).click(); });
    BrowserSession::bekle(100);
    f.combo(QStringLiteral("//*[@id='senaryoIrsaliye']"), true, QStringLiteral("Temel İrsaliye"));

    f.step(QStringLiteral("irsaliye tarihi"), [&] {
        session.find(Locator::xpath(QStringLiteral("//*[@id='irsaliyeTarihiIrs']"))).click();
        // Ctrl+A selects the date already in the field, so the typed date replaces it.
        session.pressKeys(Keys::chord(Keys::Control, QStringLiteral("a")));
        session.find(Locator::xpath(QStringLiteral("//*[@id='irsaliyeTarihiIrs']"))).sendKeys(kDate);
        session.pressKeys(Keys::Tab);
    });
    f.step(QStringLiteral("irsaliye zamanı"), [&] {
        session.find(Locator::xpath(QStringLiteral("//*[@id='irsaliyeZamani']"))).sendKeys(kTime);
        session.pressKeys(Keys::Tab);
    });
    f.combo(QStringLiteral("//*[@id='irsaliyeTipi3']"), false, QStringLiteral("SEVK"));
    for (const auto& [id, text] : kCarrier)
        f.typeInto(id, text);

    // Driver and trailer: one row each.
    f.step(QStringLiteral("şoför satırı ekleme"), [&] { session.find(byId("ext-comp-1059")).click(); });
    // The driver row takes name, surname and ID in cells 1 to 3, with Tab after the first two to
    // commit them.
    f.gridCell(rowCell("ext-gen228", 1, 1), "ext-comp-1032", kDriverName, true);
    BrowserSession::bekle(100);
    f.gridCell(rowCell("ext-gen228", 1, 2), "ext-comp-1033", kDriverSurname, true);
    BrowserSession::bekle(100);
    f.gridCell(rowCell("ext-gen228", 1, 3), "ext-comp-1034", kDriverId, false);
    f.step(QStringLiteral("dorse satırı ekleme"), [&] { session.find(byId("ext-comp-1063")).click(); });
    BrowserSession::bekle(100);
    f.gridCell(rowCell("ext-gen279", 1, 1), "ext-comp-1038", kTrailerPlate, false);

    // Buyer; the portal may answer the tax number with a message box.
    f.empty("aliciAraIrsaliye");
    f.typeInto("aliciVknTcknIrsaliye", kBuyerVkn);
    f.keys(Keys::Tab);
    // The wait runs outside any step, so when no box appears within boxWaitMs the step is simply
    // not run.
    if (session.elemanBekle(Locator::className(QStringLiteral("ext-mb-content")), limits.boxWaitMs)) {
        f.step(QStringLiteral("ileti kutusu \"Tamam\""), [&] {
            const auto buttons = session.findAll(Locator::xpath(QStringLiteral(
                "//*[contains(concat(' ', normalize-space(@class), ' '), ' x-window-bwrap ')]//td//button")));
            // Texts first: a click closes the box and takes its other buttons with it.
            std::vector<Element> ok;
            for (const Element& b : buttons)
                if (b.text() == QStringLiteral("Tamam"))
                    ok.push_back(b);
            for (const Element& b : ok)
                b.click();
        });
    }
    for (const auto& [id, text] : kBuyerStreet)
        f.typeInto(id, text);
    f.keys(Keys::Enter);
    f.typeInto("aliciPostaKoduIrsaliye", kBuyerPostCode);
    f.step(QStringLiteral("alıcı ülkesi"), [&] {
        const Element country = session.find(byId("aliciUlkeIrsaliye"));
        country.click();
        session.pressKeys(Keys::chord(Keys::Control, QStringLiteral("a")));
        country.sendKeys(QStringLiteral("Türkiye"));
        session.pressKeys(Keys::Enter);
    });
    for (const auto& [id, text] : kBuyerContact)
        f.typeInto(id, text);
    f.keys(Keys::Enter);

    // Delivery address: the portal copies the buyer's, or the fields are emptied.
    bool copied = false;
    // The copied guard means only one matching button is clicked, although the loops go on. If the
    // step fails in pass-over mode, copied stays false and the delivery fields are emptied.
    f.step(QStringLiteral("\"Alıcı adresini kopyala\""), [&] {
        for (const Element& panel : session.findAll(byId("ext-comp-1041")))
            for (const Element& b : panel.findAll(Locator::tagName(QStringLiteral("button"))))
                if (!copied && b.text() == QStringLiteral("Alıcı adresini kopyala")) {
                    b.click();
                    copied = true;
                }
    });
    if (!copied)
        for (const char* id : kDeliveryFields)
            f.empty(id);

    // Lines run from 1 to limits.lines; a zero or negative count adds none.
    for (int n = 1; n <= limits.lines; ++n) {
        f.step(QStringLiteral("satır %1 ekleme").arg(n), [&] { session.find(byId("ext-comp-1067")).click(); });
        BrowserSession::bekle(100);
        f.lineCell(n, 2, "ext-comp-1050", "ext-comp-1045", QStringLiteral("Örnek Ürün - %1").arg(n), 100);
        f.lineCell(n, 3, "ext-comp-1051", "ext-comp-1046", QStringLiteral("77"), 100);
        f.unitCell(n);
        // The price is drawn and recorded before it is typed, so unitPrices holds one entry per
        // line even if the cell is skipped.
        const QString price = QString::number(ornekBirimFiyat(random));
        out.unitPrices << price;
        // The price cell gets a 200 ms pause between style rewrites instead of 100.
        f.lineCell(n, 5, "ext-comp-1053", "ext-comp-1047", price, 200);
    }

    f.step(QStringLiteral("irsaliye notu"), [&] {
        const Element note = session.find(byId("notIrsaliye"));
        note.click();
        const QString now = Clock::instance().now().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        // Three lines; a typed line break is the page's CR LF.
        note.sendKeys(QStringLiteral("Bu İrsaliye test dataları ile Kuvela v1.3.6 tarafından oluşturuldu. - ") + now +
                      QStringLiteral("\n") +
                      QStringLiteral("Portala irsaliye tuşlamaktan bıktıysan sende Kuvela kullan !\n") + supportMailbox()
                      + QStringLiteral("\n"));
    });
    // Shown at the end of fillNote, before ornekIrsaliyeDoldur clicks exit.
    msgBox(QStringLiteral("İrsaliye başarıyla yüklendi... \r\nTamam butonu ile Portaldan GÜVENLİ ÇIKIŞ yapılacaktır..."),
           MsgIcon::Information);
}

} // namespace

QString testPortalUrl()
{
    // Read from the program settings on every call.
    return Settings::forProgram().text(setting::TestPortalUrl);
}

LoginCount irsaliyeGirisi(const LoginSteps& steps, const DespatchNoteLimits& limits)
{
    LoginCount c;
    for (;;) {
        // Checked before each login, so one login always happens when attemptLimit is zero or
        // more.
        if (c.counter > limits.attemptLimit)
            return c;
        steps.login(c.pastFirstMiss);
        ++c.logins;
        ++c.counter;
        for (;;) {
            ++c.presenceTests;
            if (steps.linkPresent(limits.linkWaitMs)) {
                c.found = true;
                return c;
            }
            c.pastFirstMiss = true;
            // While counter is within reloginLimit, a miss logs out and starts over. Beyond that
            // limit the link is awaited again without a new login, and each wait counts. With
            // attemptLimit 3 and reloginLimit 1 this gives 2 logins, 1 exit and 3 presence tests
            // before returning.
            if (c.counter <= limits.reloginLimit) {
                ++c.exits;
                steps.exitClick();
                break;
            }
            ++c.counter;
            if (c.counter > limits.attemptLimit)
                return c;
        }
    }
}

int ornekBirimFiyat(std::mt19937& random)
{
    std::uniform_int_distribution<int> hundreds(1, 7);
    // Gives one of 100, 200, …, 700.
    return hundreds(random) * 100;
}

std::mt19937& sampleRandom()
{
    // Seeded once from random_device on the first call and shared by all callers.
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

DespatchNoteOutcome ornekIrsaliyeDoldur(BrowserSession& session, const DespatchNoteLimits& limits,
                                        std::mt19937& random)
{
    DespatchNoteOutcome out;
    bool passOver = false;
    auto exitClick = [&] {
        session.attempt(QStringLiteral("portal çıkışı"), [&] { session.find(Locator::xpath(kExit)).click(); });
    };
    try {
        session.tarayiciBaslat(BrowserStart::quietArguments(), {}, QStringLiteral("about:blank"));
        session.driver().maximize();
        LoginSteps steps;
        // Each login builds its own NoteFiller with the flag irsaliyeGirisi passes: the first
        // login is strict, and logins after a miss pass failures over.
        steps.login = [&](bool pass) {
            NoteFiller f(session, limits, pass);
            f.step(QStringLiteral("test portalı giriş sayfası"),
                   [&] { session.driver().navigate(testPortalUrl() + QLatin1String(TestPortalLoginPath)); });
            f.step(QStringLiteral("giriş bağlantısı"), [&] {
                session.find(Locator::xpath(QStringLiteral("//*[@id='ext-gen9']/div[1]/div[1]/a"))).click();
            });
            // One-second pauses between the login clicks.
            BrowserSession::bekle(1000);
            f.step(QStringLiteral("giriş ext-gen31"), [&] { session.find(Locator::id(QStringLiteral("ext-gen31"))).click(); });
            BrowserSession::bekle(1000);
            f.step(QStringLiteral("giriş ext-gen23"), [&] { session.find(Locator::id(QStringLiteral("ext-gen23"))).click(); });
        };
        steps.linkPresent = [&](int ms) { return session.elemanBekle(Locator::linkText(kFormLink), ms); };
        steps.exitClick = exitClick;
        const LoginCount login = irsaliyeGirisi(steps, limits);
        passOver = login.pastFirstMiss;
        out.reachedForm = login.found;
        if (login.found) {
            NoteFiller f(session, limits, passOver);
            fillNote(session, f, limits, random, out);
        } else {
            qCInfo(lcSamples) << "İrsaliye Oluştur bağlantısı" << login.counter << "denemede bulunamadı.";
        }
    } catch (const std::exception& e) {
        // A WebDriverError reports its fullMessage, any other exception its what(). This path
        // closes the browser and returns without the exit click.
        const auto* w = dynamic_cast<const WebDriverError*>(&e);
        out.failure = w ? w->fullMessage() : QString::fromUtf8(e.what());
        msgBox(out.failure, MsgIcon::Critical);
        session.tarayiciKapat();
        return out;
    }
    // Reached both after filling and when the link was never found, so the exit click and the
    // browser close happen in either case.
    exitClick();
    session.tarayiciKapat();
    return out;
}

} // namespace kuvela
