/*
 * Builds the Chrome session request. fromSettings joins the caller's switches and preferences with
 * the driver, browser and headless choices read from the program's settings. sessionCapabilities
 * then turns those options into the alwaysMatch capabilities object. Preferences can nest, so
 * prefObject and prefJson call each other and produce ordered JSON that keeps the caller's order.
 */
#include "platform/webdriver_options.h"

#include "platform/desktop.h"
#include "platform/driver_choice.h"
#include "platform/settings.h"

#include <unistd.h>

namespace kuvela {

namespace {

// Declared ahead of its definition because prefObject and prefJson call each other for nested
// dictionaries.
nlohmann::ordered_json prefJson(const PrefValue& v);

nlohmann::ordered_json prefObject(const Preferences& entries)
{
    // ordered_json keeps names in insertion order. Assigning to a name that is already there
    // replaces its value without moving it.
    nlohmann::ordered_json o = nlohmann::ordered_json::object();
    for (const PrefEntry& e : entries)
        o[e.name.toStdString()] = prefJson(e.value);
    return o;
}

nlohmann::ordered_json prefJson(const PrefValue& v)
{
    switch (v.kind) {
    case PrefValue::Kind::Bool:
        return v.boolean;
    case PrefValue::Kind::Dict:
        return prefObject(v.dict);
    case PrefValue::Kind::Text:
        break;
    }
    // Text, and any kind the switch does not list, ends up here as a string.
    return v.text.toStdString();
}

} // namespace

ChromeOptions ChromeOptions::fromSettings(QStringList arguments, Preferences preferences)
{
    const Settings settings = Settings::forProgram();
    ChromeOptions o;
    // A driver that maintenance installed for this browser goes before the system's.
    const QString systemDriver = settings.text(setting::BrowserDriver);
    // The error_code overload turns a missing or unreadable path into "not a file" instead of an
    // exception. chooseDriver then picks between the maintained driver and the system one, using
    // the installed browser's version.
    const std::filesystem::path maintained = maintainedDriverPath();
    std::error_code ec;
    o.driver = std::filesystem::is_regular_file(maintained, ec)
        ? chooseDriver(systemDriver, maintained, Desktop::instance().chromeVersion())
        : systemDriver;
    o.binary = settings.text(setting::BrowserBinary);
    // Only the exact text "1" turns headless on. Any other value, the empty one included, leaves
    // it off.
    o.headless = settings.text(setting::Headless) == QLatin1String("1");
    // An effective user id of 0 means the program runs as root.
    o.asRoot = geteuid() == 0;
    o.arguments = std::move(arguments);
    o.preferences = std::move(preferences);
    return o;
}

QStringList headlessArguments(const QString& userDataDir)
{
    QStringList a{QStringLiteral("--headless=new"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu")};
    if (!userDataDir.isEmpty())
        a << QStringLiteral("--user-data-dir=") + userDataDir;
    a << QStringLiteral("--no-first-run") << QStringLiteral("--disable-background-networking")
      << QStringLiteral("--disable-component-update") << QStringLiteral("--disable-sync");
    return a;
}

nlohmann::ordered_json sessionCapabilities(const ChromeOptions& options)
{
    nlohmann::ordered_json args = nlohmann::ordered_json::array();
    for (const QString& a : options.arguments)
        args.push_back(a.toStdString());
    // The headless switches come after the caller's and already contain --no-sandbox, so the root
    // case adds it only for windowed runs.
    if (options.headless)
        for (const QString& a : headlessArguments(options.userDataDir))
            args.push_back(a.toStdString());
    else if (options.asRoot)
        args.push_back("--no-sandbox");

    nlohmann::ordered_json chrome = nlohmann::ordered_json::object();
    // The binary and prefs fields are left out when empty, so the driver's own defaults apply.
    if (!options.binary.isEmpty())
        chrome["binary"] = options.binary.toStdString();
    chrome["args"] = args;
    if (!options.preferences.empty())
        chrome["prefs"] = prefObject(options.preferences);

    nlohmann::ordered_json match = nlohmann::ordered_json::object();
    match["browserName"] = "chrome";
    match["pageLoadStrategy"] = "normal";
    // An implicit wait of 0 means element lookups never wait on the driver side. Page loads and
    // scripts each get 30000 ms.
    match["timeouts"] = {{"implicit", 0}, {"pageLoad", 30000}, {"script", 30000}};
    match["goog:chromeOptions"] = chrome;
    // Everything goes under alwaysMatch, so every field is required of the new session.
    return {{"alwaysMatch", match}};
}

} // namespace kuvela
