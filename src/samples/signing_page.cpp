/*
 * Drives the browser through the local signing service's page. It starts the browser with the
 * program's Chrome options and opens the configured page, then clicks past the browser's
 * certificate warning and two links found by their position in the page. It then starts the
 * service, picks the card reader type and submits the PIN from the settings. Fixed pauses between
 * steps give the page time to react, and every element is looked up through the session, so the
 * first lookup that fails ends the walk.
 */
#include "samples/signing_page.h"

#include "platform/browser_session.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/webdriver_actions.h"
#include "samples/sample_steps.h"

namespace kuvela {

SigningPageSettings SigningPageSettings::fromSettings()
{
    const Settings settings = Settings::forProgram();
    return {settings.text(setting::SigningUrl), settings.text(setting::SigningPin)};
}

std::filesystem::path signingStartFile()
{
    // The start file sits in the prgDosyaları sub-folder of the program folder, under a fixed
    // name.
    return programFolder() / toPath(QStringLiteral("prgDosyaları")) / "EFaturaWebSocket.jnlp";
}

void imzaSayfasiniSur(BrowserSession& session, const SigningPageSettings& settings)
{
    WebDriver& driver = session.driver();
    driver.start(ChromeOptions::fromSettings({}));
    // The page is only opened after a fixed three-second pause that follows the browser's start.
    BrowserSession::bekle(3000);
    driver.navigate(settings.pageUrl);
    // Attaching to a running browser by its debugging port has no place in a W3C
    // session we opened ourselves.
    recordSkipped(session, QStringLiteral("sürücü seçeneği debuggerAddress (127.0.0.1:8543)"),
                  QStringLiteral("Açık bir W3C oturumunda bu seçeneğin karşılığı yok; adım atlandı."));
    BrowserSession::bekle(3000);

    // The browser's own warning page for the service's certificate.
    session.find(Locator::xpath(QStringLiteral("//*[@id='details-button']"))).click();
    BrowserSession::bekle(100);
    session.find(Locator::xpath(QStringLiteral("//*[@id='proceed-link']"))).click();
    BrowserSession::bekle(100);

    // These two links are picked by their position in the page's markup, so a change in the page's
    // layout changes which element is clicked.
    session.find(Locator::xpath(QStringLiteral("/html/body/ul[3]/li[1]/font/a"))).click();
    driver.windowRect();
    driver.maximize();
    session.find(Locator::xpath(QStringLiteral("/html/body/div[4]/div[1]/a"))).click();
    BrowserSession::bekle(300);

    const Element start = session.find(Locator::xpath(QStringLiteral("//*[@id='btn-basla']/span[2]")));
    // Each control is first scrolled to and hovered, then clicked after a pause, before any value
    // is chosen in it.
    moveToElement(driver, start);
    BrowserSession::bekle(300);
    start.click();
    BrowserSession::bekle(300);

    const Element cardReaders = session.find(Locator::id(QStringLiteral("cmbKartIslemcileri")));
    moveToElement(driver, cardReaders);
    BrowserSession::bekle(300);
    cardReaders.click();
    BrowserSession::bekle(300);
    // The card reader type is chosen by the option's visible text, Akis.
    cardReaders.selectByText(QStringLiteral("Akis"));

    // The PIN goes straight from the settings into the field, then the enter button submits it.
    session.find(Locator::id(QStringLiteral("txtKartSifre"))).sendKeys(settings.pin);
    session.find(Locator::id(QStringLiteral("btn-sifre-gir"))).click();
}

} // namespace kuvela
