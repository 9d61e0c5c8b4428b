/*
 * Turns element locators and typed keys into the forms the W3C driver protocol takes. The escaping
 * helpers build quoted CSS strings and identifiers, and toW3C uses them so that id, name, value
 * and class locators travel as CSS selectors. keyActions turns a key string into one keyboard
 * input source, in which a modifier key toggles between down and up.
 */
#include "platform/webdriver_input.h"

#include <QStringList>
#include <algorithm>
#include <vector>

namespace kuvela {

// Wraps the text in double quotes and puts a backslash before each quote or backslash. A control
// character becomes a hex escape ended by a blank, so the blank keeps a following hex digit out of
// the escape: a line break (0x0a) comes out as backslash, "a", blank.
QString cssString(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\')
            out += u'\\' + QString(c);
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            out += QStringLiteral("\\%1 ").arg(c.unicode(), 0, 16);
        else
            out += c;
    }
    return out + u'"';
}

// Example: "1a" gives \31 a, "-1x" gives -\31 x, a lone "-" gives \-, "a.b" gives a\.b, and
// characters from 0x80 up are kept as they are.
QString cssIdentifier(const QString& ident)
{
    QString out;
    const qsizetype n = ident.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = ident[i].unicode();
        const bool digit = c >= u'0' && c <= u'9';
        // NUL has no escape form, so it becomes U+FFFD, the replacement character.
        if (c == 0)
            out += QChar(0xFFFD);
        else if ((c >= 1 && c <= 0x1f) || c == 0x7f || (i == 0 && digit) || (i == 1 && digit && ident[0] == u'-'))
            out += QStringLiteral("\\%1 ").arg(int(c), 0, 16);
        else if (i == 0 && n == 1 && c == u'-')
            out += QStringLiteral("\\-");
        else if (c >= 0x80 || c == u'-' || c == u'_' || digit || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))
            out += QChar(c);
        else
            out += u'\\' + QString(QChar(c));
    }
    return out;
}

// Single quotes are used when the text has none, and double quotes when it has none of those. Text
// with both kinds is split on single quotes, and each quote is rejoined as "'" inside concat().
// Example: it's "x" gives concat('it',"'",'s "x"'). Empty pieces add no literal. The text holds a
// double quote, so some piece is non-empty and concat always gets at least two arguments.
QString xpathLiteral(const QString& text)
{
    if (!text.contains(u'\''))
        return u'\'' + text + u'\'';
    if (!text.contains(u'"'))
        return u'"' + text + u'"';
    QStringList parts;
    const QStringList pieces = text.split(u'\'');
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            parts << QStringLiteral("\"'\"");
        if (!pieces[i].isEmpty())
            parts << u'\'' + pieces[i] + u'\'';
    }
    return QStringLiteral("concat(") + parts.join(u',') + u')';
}

std::pair<std::string, std::string> Locator::toW3C() const
{
    switch (by) {
    case By::Id:
        // "#id" takes the page's own look-up by id; an empty id has no such form.
        if (value.isEmpty())
            return {"css selector", "[id=\"\"]"};
        // The id goes through cssIdentifier, so an id such as "1a" or "a.b" still makes a valid
        // selector.
        return {"css selector", (u'#' + cssIdentifier(value)).toStdString()};
    case By::Name:
        // Name and Value match the attribute exactly, through a quoted CSS string rather than an
        // identifier.
        return {"css selector", (QStringLiteral("[name=") + cssString(value) + u']').toStdString()};
    case By::Value:
        return {"css selector", (QStringLiteral("[value=") + cssString(value) + u']').toStdString()};
    case By::ClassName: {
        // The old library took one class; several given with blanks must all be present.
        QString selector;
        // Example: "btn  primary" splits into two classes, with the empty run skipped, giving
        // .btn.primary. An empty or blank-only value leaves the selector ".".
        for (const QString& cls : value.split(u' ', Qt::SkipEmptyParts))
            selector += u'.' + cssIdentifier(cls);
        return {"css selector", selector.isEmpty() ? std::string(".") : selector.toStdString()};
    }
    case By::LinkText:
        // Link text, XPath and tag name are passed verbatim, with no escaping.
        return {"link text", value.toStdString()};
    case By::XPath:
        return {"xpath", value.toStdString()};
    case By::TagName:
        return {"tag name", value.toStdString()};
    case By::Css:
        break;
    }
    // Css, and any value the switch does not list, passes the text unchanged as a CSS selector.
    return {"css selector", value.toStdString()};
}

QString Locator::describe() const
{
    static const char* names[] = {"id", "name", "link text", "partial link text", "class", "xpath", "css", "tag", "value"};
    return QString::fromLatin1(names[int(by)]) + u'=' + value;
}

namespace {
// These are the codes that keyActions holds down rather than presses and releases: the header's
// Shift, Control and Alt codes, plus the other codes listed here.
bool isModifier(char32_t k)
{
    return k == 0xE008 || k == 0xE009 || k == 0xE00A || k == 0xE03D || (k >= 0xE050 && k <= 0xE053);
}
} // namespace

// Keys are read by code point through toUcs4, so a character outside the basic plane stays one
// key. held lists the modifiers that are down, in the order they were pressed. Example:
// chord(Control, "a") gives keyDown Control, keyDown a, keyUp a, keyUp Control.
nlohmann::json keyActions(const QString& keys)
{
    nlohmann::json steps = nlohmann::json::array();
    std::vector<std::string> held;
    auto key = [](const char* type, const std::string& v) { return nlohmann::json{{"type", type}, {"value", v}}; };
    auto releaseAll = [&] {
        // Modifiers are released in reverse order of pressing.
        for (auto it = held.rbegin(); it != held.rend(); ++it)
            steps.push_back(key("keyUp", *it));
        held.clear();
    };
    for (const char32_t cp : keys.toUcs4()) {
        const std::string v = QString::fromUcs4(&cp, 1).toStdString();
        // Null itself sends no key. It only releases every held modifier.
        if (cp == 0xE000) {
            releaseAll();
        } else if (isModifier(cp)) {
            // A modifier that is already held is released instead of pressed again, so Shift, x,
            // Shift types x with Shift down and then lets Shift go.
            auto it = std::find(held.begin(), held.end(), v);
            if (it != held.end()) {
                steps.push_back(key("keyUp", v));
                held.erase(it);
            } else {
                steps.push_back(key("keyDown", v));
                held.push_back(v);
            }
        } else {
            steps.push_back(key("keyDown", v));
            steps.push_back(key("keyUp", v));
        }
    }
    // Modifiers still down at the end of the string are released, so no key stays pressed after
    // the action.
    releaseAll();
    nlohmann::json source = nlohmann::json::object();
    source["type"] = "key";
    source["id"] = "keyboard";
    source["actions"] = std::move(steps);
    nlohmann::json sources = nlohmann::json::array();
    sources.push_back(std::move(source));
    // The result is the array of input sources, holding the single key source named "keyboard".
    return sources;
}

} // namespace kuvela
