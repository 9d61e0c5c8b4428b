// The browser layer against real headless chromium, on the fake portal's check page.
#include "platform/browser_session.h"
#include "portal/fake_portal_harness.h"

#include "platform/paths.h"
#include "platform/webdriver_actions.h"
#include "platform/webdriver_process.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace kuvela;
using kuvela::test::FakePortal;
namespace be = error_no;

namespace {

// One browser for the suite (a start costs about a second); each test gets the page
// afresh.
class OnCheckPage : public ::testing::Test {
protected:
    // Runs once before the first test. SetUp starts the browser whenever the session is not open,
    // so this only has to create the portal that serves the check page and the session that SetUp
    // fills.
    static void SetUpTestSuite()
    {
        portal = new FakePortal();
        session = new BrowserSession();
    }
    // Deletes the session before the portal that served its pages, then nulls both statics so
    // nothing later reaches a freed object.
    static void TearDownTestSuite()
    {
        delete session;
        delete portal;
        session = nullptr;
        portal = nullptr;
    }
    // Each test begins on a freshly loaded check page with the portal's recorded events emptied,
    // so every event count in a test covers only what that test caused. The browser is started
    // here again whenever the session is not open, as after WindowPicturesAndTheEnd closes it.
    void SetUp() override
    {
        const QString page = portal->url(QStringLiteral("/surucu.html"));
        if (!session->isOpen()) {
            session->tarayiciBaslat(BrowserStart::quietArguments(), {}, page);
        } else {
            // A navigate that throws is tried once more. A second failure propagates and fails the
            // test before its body runs.
            try {
                session->driver().navigate(page);
            } catch (const WebDriverError&) { // an alert left open is dismissed by this one
                session->driver().navigate(page);
            }
        }
        // Cleared only after the page has loaded, so nothing recorded during the load is counted
        // by the test.
        portal->resetEvents();
    }
    // Finds through the session, so a missing id throws WebDriverError with ElementNotFound
    // instead of handing back an empty element.
    static Element byId(const char* id) { return session->find(Locator::id(QString::fromUtf8(id))); }
    static WebDriver& driver() { return session->driver(); }

    // Shared by every test of the fixture: one portal and one browser for the whole suite.
    static inline FakePortal* portal = nullptr;
    static inline BrowserSession* session = nullptr;
};

// The code of the WebDriverError the call throws, or 0.
template <class F>
int failureCode(F&& call)
{
    // Only WebDriverError is caught. Any other exception propagates to the test, and a call that
    // returns normally gives 0.
    try {
        call();
    } catch (const WebDriverError& e) {
        return e.code();
    }
    return 0;
}

// True only when no pid in the list is still alive; an empty list gives true.
bool allEnded(const std::vector<qint64>& pids)
{
    for (qint64 p : pids)
        if (processAlive(p))
            return false;
    return true;
}

} // namespace

TEST_F(OnCheckPage, FindsByEveryLocatorAndInsideElements)
{
    // Each locator kind is paired with the id that find must return for its first match and the
    // number of matches findAll must give.
    struct Row {
        Locator locator;
        const char* id; // of the first element found
        size_t count;
    };
    // The id with a double quote and backslash, and the name with an apostrophe, check that
    // locator values are escaped. The class names "c:1" and "9lu" are not plain CSS identifiers.
    // For "parca" the expected first id is "", which is also what a missing id attribute becomes
    // once converted to std::string.
    const Row rows[] = {
        {Locator::id(QStringLiteral("ad")), "ad", 1},
        {Locator::id(QStringLiteral("tek\"tırnak\\ters")), "tek\"tırnak\\ters", 1},
        {Locator::name(QStringLiteral("adSoyad")), "ad", 1},
        {Locator::name(QStringLiteral("tuhaf'ad")), "tek\"tırnak\\ters", 1},
        {Locator::className(QStringLiteral("metin")), "ad", 1},
        {Locator::className(QStringLiteral("c:1")), "tek\"tırnak\\ters", 1},
        {Locator::className(QStringLiteral("9lu")), "tek\"tırnak\\ters", 1},
        {Locator::className(QStringLiteral("parca")), "", 3},
        {Locator::byValue(QStringLiteral("Vergi Ekle")), "uyari", 1},
        {Locator::linkText(QStringLiteral("Belge İşlemleri Örnek")), "baglanti", 1},
        {Locator::xpath(QStringLiteral("//td[@rel='odenecekTutar']")), "hucre", 1},
        {Locator::css(QStringLiteral("#alanlar > select")), "birim", 1},
        {Locator::tagName(QStringLiteral("textarea")), "not", 1},
    };
    for (const Row& r : rows) {
        // describe() names the failing locator in the test output.
        SCOPED_TRACE(r.locator.describe().toStdString());
        const std::vector<Element> all = session->findAll(r.locator);
        // ASSERT ends the test at a wrong count, so find is never compared against a set of the
        // wrong size.
        ASSERT_EQ(all.size(), r.count);
        EXPECT_EQ(session->find(r.locator).attribute(QStringLiteral("id")).toStdString(), r.id);
    }

    // Inside an element, in document order.
    const Element box = byId("kutu");
    QStringList texts;
    for (const Element& e : box.findAll(Locator::className(QStringLiteral("parca"))))
        texts << e.text();
    // The order bir, iki, üç shows that findAll inside an element keeps document order.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("bir"), QStringLiteral("iki"), QStringLiteral("üç")}));
    // Of the three "parca" matches inside the box, two are spans and one is the p that holds "üç".
    EXPECT_EQ(box.findAll(Locator::tagName(QStringLiteral("span"))).size(), 2u);
    EXPECT_EQ(box.find(Locator::tagName(QStringLiteral("p"))).text(), QStringLiteral("üç"));
    // A search from an element stays inside it. "ad" exists on the page but not in "kutu", so the
    // result is empty rather than an error.
    EXPECT_TRUE(box.findAll(Locator::id(QStringLiteral("ad"))).empty());

    // A miss is a failure naming what was sought; a hidden field refuses keys.
    try {
        session->find(Locator::id(QStringLiteral("yok")));
        FAIL() << "found a missing element";
    } catch (const WebDriverError& e) {
        EXPECT_EQ(e.code(), be::ElementNotFound);
        EXPECT_TRUE(e.message().contains(QStringLiteral("id=yok"))) << e.message().toStdString();
        EXPECT_TRUE(e.fullMessage().endsWith(QStringLiteral(" Hata No: 1111")));
    }
    // The hidden field refuses keys with ElementNotUsable, and its text reads as empty.
    EXPECT_EQ(failureCode([&] { byId("gizli").sendKeys(QStringLiteral("x")); }), be::ElementNotUsable);
    EXPECT_EQ(byId("gizli").text(), QString());

    // The presence test answers, never throws, and waits as long as asked: the tests'
    // time scale shortens pauses, never a wait for something to appear.
    QElapsedTimer timer;
    timer.start();
    // With no match, elemanBekle returns false only after the whole 300 ms. The 5000 ms bound
    // catches a wait that ignores its limit.
    EXPECT_FALSE(session->elemanBekle(Locator::id(QStringLiteral("yok")), 300));
    EXPECT_GE(timer.elapsed(), 300);
    EXPECT_LT(timer.elapsed(), 5000);
    // A class that is on the page gives true within the same 300 ms limit.
    EXPECT_TRUE(session->elemanBekle(Locator::className(QStringLiteral("parca")), 300));
}

TEST_F(OnCheckPage, TypingAppendsUnlessTheFieldIsEmptiedFirst)
{
    const Element name = byId("ad");
    // The field starts as "Önceki", so typing appends: "Önceki" + "Şükrü" gives "ÖncekiŞükrü".
    name.sendKeys(QStringLiteral("Şükrü"));
    EXPECT_EQ(name.attribute(QStringLiteral("value")), QStringLiteral("ÖncekiŞükrü"));
    // Control+A selects the whole field first, so the text typed after it replaces the contents.
    name.sendKeys(Keys::chord(Keys::Control, QStringLiteral("a")) + QStringLiteral("Çağlar"));
    EXPECT_EQ(name.attribute(QStringLiteral("value")), QStringLiteral("Çağlar"));
    name.clear();
    EXPECT_EQ(name.attribute(QStringLiteral("value")), QString(""));

    // Keys to the page reach whatever has the focus: Tab moves on (and selects what the
    // field holds, so typing replaces it), Shift+Tab goes back.
    name.click();
    // Tab moves to the next field, the one with the quoted id. Its contents get selected, so "x"
    // replaces them.
    session->pressKeys(Keys::Tab + QStringLiteral("x"));
    EXPECT_EQ(byId("tek\"tırnak\\ters").attribute(QStringLiteral("value")), QStringLiteral("x"));
    // Keys::Null releases the held Shift after Shift+Tab, so "y" goes back into "ad" as a
    // lowercase letter and replaces its selected contents.
    session->pressKeys(Keys::Shift + Keys::Tab + Keys::Null + QStringLiteral("y"));
    EXPECT_EQ(name.attribute(QStringLiteral("value")), QStringLiteral("y"));
    // Copy and paste stay inside the browser.
    session->pressKeys(Keys::chord(Keys::Control, QStringLiteral("a")) + Keys::chord(Keys::Control, QStringLiteral("c")));
    byId("not").click();
    session->pressKeys(Keys::chord(Keys::Control, QStringLiteral("v")) + Keys::Enter + QStringLiteral("z"));
    EXPECT_EQ(byId("not").attribute(QStringLiteral("value")), QStringLiteral("y\nz"));

    // The disabled, pre-filled date picker: unlocked, then pasted over, not appended to.
    const Element date = byId("tarih");
    // The locked date field refuses keys. Any nonzero code is accepted here.
    EXPECT_NE(failureCode([&] { date.sendKeys(QStringLiteral("1")); }), 0);
    // Once tarihAlaniAc has unlocked the field, its class reads "csc-textbox" and "disabled" reads
    // "false". The pasted date then stands alone as the value.
    session->tarihAlaniAc(date);
    session->panoIleYaz(date, QStringLiteral("01/02/2024"), true);
    EXPECT_EQ(date.attribute(QStringLiteral("value")), QStringLiteral("01/02/2024"));
    EXPECT_EQ(date.attribute(QStringLiteral("class")), QStringLiteral("csc-textbox"));
    EXPECT_EQ(date.attribute(QStringLiteral("disabled")), QStringLiteral("false"));
    // After the write the focus rests on "birim".
    EXPECT_EQ(driver().executeScript(QStringLiteral("return document.activeElement.id;")), "birim");
}

TEST_F(OnCheckPage, ChoosesOptionsByClickingSoThePageSeesTheChange)
{
    const Element unit = byId("birim");
    EXPECT_EQ(unit.attribute(QStringLiteral("type")), QStringLiteral("select-one"));

    // byText chooses between selectByText and selectByValue. value is the option value expected
    // both on the select and in the recorded change event.
    struct Row {
        bool byText;
        QString wanted;
        std::string value;
    };
    // "Çift Kat" is matched with its blanks as the page shows them. The quoted option text checks
    // that both quote kinds are escaped.
    const Row rows[] = {
        {true, QStringLiteral("Kutu"), "KUTU"},
        {true, QStringLiteral("Çift Kat"), "CIFT"},   // blanks as the page shows them
        {true, QStringLiteral("Ali'nin \"kutusu\""), "TIRNAK"},
        {false, QStringLiteral("ADET"), "ADET"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.wanted.toStdString());
        // Cleared for each row, so exactly one change event per choice can be required.
        portal->resetEvents();
        if (r.byText)
            unit.selectByText(r.wanted);
        else
            unit.selectByValue(r.wanted);
        EXPECT_EQ(unit.attribute(QStringLiteral("value")).toStdString(), r.value);
        const auto changes = portal->events("change");
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0]["value"], r.value);
    }

    // An unknown text or value gives OptionNotFound, fires no change event, and leaves "ADET" from
    // the last row selected.
    portal->resetEvents();
    EXPECT_EQ(failureCode([&] { unit.selectByText(QStringLiteral("Koli")); }), be::OptionNotFound);
    EXPECT_EQ(failureCode([&] { unit.selectByValue(QStringLiteral("KOLI")); }), be::OptionNotFound);
    EXPECT_TRUE(portal->events("change").empty());
    EXPECT_EQ(unit.attribute(QStringLiteral("value")), QStringLiteral("ADET"));
}

// The actions that find for themselves act as a find and then the action would: a real
// mouse click where the element shows, and the driver's own refusals where they cannot.
TEST_F(OnCheckPage, ActionsThatFindThemselvesActAsAFindThenTheAction)
{
    // what labels the row in the trace. act is the call to make. failure is the expected code (0
    // for success). clicked is the id the page must record as clicked, or null for no click at
    // all.
    struct Row {
        const char* what;
        std::function<void()> act;
        int failure;           // 0: done
        const char* clicked;   // the id the page saw clicked, if any
    };
    // Builds an id locator from a UTF-8 literal.
    const auto id = [](const char* v) { return Locator::id(QString::fromUtf8(v)); };
    // The missing, hidden and covered cases fail the way a find followed by the action would. The
    // xpath row and the element's own click must both end in one real click on "uzakta".
    const Row rows[] = {
        {"click", [&] { driver().click(id("altta")); }, be::ElementNotUsable, nullptr}, // under another element
        {"click", [&] { driver().click(id("gizli")); }, be::ElementNotUsable, nullptr},
        {"click", [&] { driver().click(id("yok")); }, be::ElementNotFound, nullptr},
        {"click", [&] { driver().click(Locator::xpath(QStringLiteral("//input[@value='Uzakta']"))); }, 0, "uzakta"},
        {"click", [&] { byId("uzakta").click(); }, 0, "uzakta"},
        {"click", [&] { driver().click(Locator::linkText(QStringLiteral("Belge İşlemleri Örnek"))); }, 0, "baglanti"},
        {"type", [&] { driver().type(id("gizli"), QStringLiteral("x")); }, be::ElementNotUsable, nullptr},
        {"type", [&] { driver().type(id("yok"), QStringLiteral("x")); }, be::ElementNotFound, nullptr},
        {"type", [&] { driver().type(id("tarih"), QStringLiteral("1")); }, be::ElementNotUsable, nullptr},
        {"choose", [&] { driver().selectByText(id("yok"), QStringLiteral("Kutu")); }, be::ElementNotFound, nullptr},
        {"choose", [&] { driver().selectByValue(id("birim"), QStringLiteral("KOLI")); }, be::OptionNotFound, nullptr},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        portal->resetEvents();
        EXPECT_EQ(failureCode(r.act), r.failure);
        const auto clicks = portal->events("click");
        // Rows without an expected click must leave the page with no click at all, even when the
        // call failed.
        if (!r.clicked) {
            EXPECT_TRUE(clicks.empty()) << clicks.size();
            continue;
        }
        ASSERT_EQ(clicks.size(), 1u);
        EXPECT_EQ(clicks[0]["id"], r.clicked);
        EXPECT_EQ(clicks[0]["trusted"], true); // the mouse, not a script
    }

    // Typing appends after what the field holds, replaces after Control+A, keeps line
    // breaks and leaves a read-only field as it was.
    driver().type(id("ad"), QStringLiteral("Şükrü"));
    // Same append rule as sendKeys: "Önceki" + "Şükrü".
    EXPECT_EQ(byId("ad").attribute(QStringLiteral("value")), QStringLiteral("ÖncekiŞükrü"));
    driver().type(id("ad"), Keys::chord(Keys::Control, QStringLiteral("a")) + QStringLiteral("İğdır Iğ"));
    EXPECT_EQ(byId("ad").attribute(QStringLiteral("value")), QStringLiteral("İğdır Iğ"));
    // The line break in the typed text survives into the textarea value.
    driver().type(id("not"), QStringLiteral("bir\niki"));
    EXPECT_EQ(byId("not").attribute(QStringLiteral("value")), QStringLiteral("bir\niki"));
    // The outcome of typing into the read-only "salt" is ignored. Only its unchanged value "sabit"
    // is checked.
    failureCode([&] { driver().type(id("salt"), QStringLiteral("x")); });
    EXPECT_EQ(byId("salt").attribute(QStringLiteral("value")), QStringLiteral("sabit"));

    portal->resetEvents();
    // Choosing through the driver also fires exactly one change event, with the option's value
    // "CIFT".
    driver().selectByText(id("birim"), QStringLiteral("Çift Kat"));
    const auto changes = portal->events("change");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0]["value"], "CIFT");
}

TEST_F(OnCheckPage, ReadsThePropertyFirstThenTheAttribute)
{
    const Element name = byId("ad");
    // Appending " Yeni" makes the live value differ from the markup's "Önceki", so the first row
    // can tell the property from the attribute.
    name.sendKeys(QStringLiteral(" Yeni"));
    struct Row {
        Element element;
        const char* name;
        QString expected;
    };
    // The first row requires the live value, "Önceki Yeni".
    const Row rows[] = {
        {name, "value", QStringLiteral("Önceki Yeni")}, // current value, not the markup's
        {name, "type", QStringLiteral("text")},
        {name, "class", QStringLiteral("alan metin")},
        {name, "id", QStringLiteral("ad")},
        {byId("hucre"), "rel", QStringLiteral("odenecekTutar")},
        {byId("uyari"), "type", QStringLiteral("button")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.element.attribute(QString::fromUtf8(r.name)), r.expected);
    }
    // An attribute the element lacks reads as a null QString, not merely an empty one.
    EXPECT_TRUE(name.attribute(QStringLiteral("rel")).isNull());
    EXPECT_EQ(byId("hucre").text(), QStringLiteral("12,50"));
    EXPECT_EQ(byId("hucre").tagName(), QStringLiteral("td"));
}

TEST_F(OnCheckPage, ScriptsTakeElementsAndGiveThemBack)
{
    const Element name = byId("ad");
    // An Element passed to executeScript arrives in the script as arguments[0], the DOM node
    // itself.
    EXPECT_EQ(driver().executeScript(QStringLiteral("return arguments[0].id + '|' + arguments[0].value;"), name),
              "ad|Önceki");
    // A class set by script is what attribute reads back afterwards.
    driver().executeScript(QStringLiteral("arguments[0].setAttribute('class', 'csc-textbox')"), name);
    EXPECT_EQ(name.attribute(QStringLiteral("class")), QStringLiteral("csc-textbox"));

    // The arguments are given as a JSON array holding an element reference and a number. Index 1
    // picks the box's second child, whose text is "iki".
    nlohmann::json args = nlohmann::json::array({byId("kutu").reference(), 1});
    const Element second = driver().elementFrom(
        driver().executeScript(QStringLiteral("return arguments[0].children[arguments[1]];"), args));
    EXPECT_EQ(second.text(), QStringLiteral("iki"));

    // A script that throws in the page gives ScriptFailed. elementFrom on a result that is not an
    // element (here 5) gives CommandFailed.
    EXPECT_EQ(failureCode([&] { driver().executeScript(QStringLiteral("return yokBoyleBirSey.x;")); }),
              be::ScriptFailed);
    EXPECT_EQ(failureCode([&] { driver().elementFrom(driver().executeScript(QStringLiteral("return 5;"))); }),
              be::CommandFailed);
}

TEST_F(OnCheckPage, AlertsAreAcceptedAndAnyOtherCommandLosesThem)
{
    // Accepting with no alert open fails with NoAlert.
    EXPECT_EQ(failureCode([&] { driver().acceptAlert(); }), be::NoAlert);

    // The click opens an alert and acceptAlert closes it. awaitEvents waits until the page has
    // recorded the close.
    byId("uyari").click();
    driver().acceptAlert();
    EXPECT_EQ(portal->awaitEvents("alertClosed", 1).size(), 1u);

    // The driver dismisses an alert that a command runs into, and the command fails.
    byId("uyari").click();
    // Any other command run while an alert is open fails with AlertOpen and leaves the alert
    // dismissed, so the accept that follows finds none. Both closes since SetUp are then counted.
    EXPECT_EQ(failureCode([&] { byId("ad"); }), be::AlertOpen);
    EXPECT_EQ(failureCode([&] { driver().acceptAlert(); }), be::NoAlert);
    EXPECT_EQ(portal->awaitEvents("alertClosed", 2).size(), 2u);
}

TEST_F(OnCheckPage, TheStartPageSendsAStrangerToTheLogin)
{
    // Loading the start page without a login ends on the login page. The element looked for next
    // is not there within 200 ms.
    driver().navigate(portal->url(QStringLiteral("/anasayfa.html")));
    EXPECT_TRUE(driver().currentUrl().endsWith(QStringLiteral("/intragiris.html")));
    EXPECT_FALSE(session->elemanBekle(Locator::id(QStringLiteral("gen__1006")), 200));
}

TEST_F(OnCheckPage, WindowPicturesAndTheEnd)
{
    EXPECT_EQ(driver().title(), QStringLiteral("Sürücü Sınama"));
    EXPECT_TRUE(driver().currentUrl().endsWith(QStringLiteral("/surucu.html")));
    // Moving then maximizing must not throw, and the window keeps a positive width.
    driver().moveWindow(0, 600);
    EXPECT_NO_THROW(driver().maximize());
    EXPECT_GT(driver().windowRect().width(), 0);
    // Hovering over "ipucu" must be recorded once by the page.
    moveToElement(driver(), byId("ipucu"));
    EXPECT_EQ(portal->awaitEvents("hover", 1).size(), 1u);

    QTemporaryDir dir;
    // The file name has a blank and non-ASCII letters, so the conversion between QString and
    // filesystem paths is exercised.
    const std::filesystem::path png = toPath(dir.path()) / toPath(QStringLiteral("güvenlik resmi.png"));
    byId("hucre").screenshot(png);
    QFile file(fromPath(png));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file must begin with the PNG signature bytes.
    EXPECT_TRUE(file.read(8).startsWith("\x89PNG"));
    // A subfolder that does not exist is not created: the screenshot fails with PathFileAccess.
    EXPECT_EQ(failureCode([&] { byId("hucre").screenshot(toPath(dir.path()) / "yok" / "a.png"); }), be::PathFileAccess);

    // Quitting ends the driver and every browser process, and may be repeated.
    const std::vector<qint64> tree = driver().processTree();
    ASSERT_GE(tree.size(), 2u);
    // After closing, every pid listed has ended, the session is not open, a find fails with
    // SessionClosed, and a second close does nothing. Because SetUp reopens a closed session, a
    // test run after this one still gets a browser.
    session->tarayiciKapat();
    EXPECT_TRUE(allEnded(tree));
    EXPECT_FALSE(session->isOpen());
    EXPECT_EQ(failureCode([&] { byId("ad"); }), be::SessionClosed);
    EXPECT_NO_THROW(session->tarayiciKapat());
}
