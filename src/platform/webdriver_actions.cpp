/*
 * Builds W3C action sequences as JSON and sends them through WebDriver::command. pointerSource
 * wraps the steps in a single mouse input source. performActions sends them and then releases
 * every input with DELETE /actions. doubleClick and moveToElement first scroll the element to the
 * viewport centre by script, then move the pointer with the element as origin.
 */
#include "platform/webdriver_actions.h"

#include "platform/webdriver.h"

namespace kuvela {

using json = nlohmann::json;

json pointerSource(const json& steps)
{
    json source = {{"type", "pointer"}, {"id", "mouse"}, {"parameters", {{"pointerType", "mouse"}}}};
    // A non-array steps value gives an empty action list, still inside one source.
    source["actions"] = steps.is_array() ? steps : json::array();
    return json::array({source});
}

json pointerMoveTo(const json& elementReference, int x, int y)
{
    // A duration of 0 makes the move immediate. x and y are offsets from the element's centre,
    // following the W3C element-origin rule.
    return {{"type", "pointerMove"}, {"duration", 0}, {"origin", elementReference}, {"x", x}, {"y", y}};
}

json doubleClickActions(const json& elementReference)
{
    const json down = {{"type", "pointerDown"}, {"button", 0}};
    const json up = {{"type", "pointerUp"}, {"button", 0}};
    // One move followed by two down/up pairs of button 0 makes the double click.
    return pointerSource(json::array({pointerMoveTo(elementReference), down, up, down, up}));
}

void performCompleteActions(WebDriver& driver, const json& sources)
{
    try {
        driver.command("POST", "/actions", {{"actions", sources}});
    } catch (const WebDriverError& e) {
        // A page that did not answer in time would only keep the release waiting as well.
        if (e.code() != error_no::DriverTimeout && driver.loss() == WebDriver::Loss::None) {
            try {
                // The release is tried only while the session is still usable, and its own failure
                // is swallowed so the first error reaches the caller.
                driver.command("DELETE", "/actions");
            } catch (...) {
            }
        }
        throw;
    }
}

void performActions(WebDriver& driver, const json& sources)
{
    performCompleteActions(driver, sources);
    // After success, the release is a separate command whose failure does propagate.
    driver.command("DELETE", "/actions");
}

namespace {
// A move with an element origin fails for an element outside the viewport.
void bringIntoView(WebDriver& driver, const Element& element)
{
    driver.executeScript(QStringLiteral("arguments[0].scrollIntoView({block: 'center', inline: 'center'});"), element);
}
} // namespace

void doubleClick(WebDriver& driver, const Element& element)
{
    bringIntoView(driver, element);
    performActions(driver, doubleClickActions(element.reference()));
}

void moveToElement(WebDriver& driver, const Element& element, int x, int y)
{
    bringIntoView(driver, element);
    performActions(driver, pointerSource(json::array({pointerMoveTo(element.reference(), x, y)})));
}

} // namespace kuvela
