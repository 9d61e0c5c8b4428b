/*
 * Shared XML and cell-address helpers for the workbook parts. Lookups match elements and
 * attributes by local name, and new elements copy their parent's prefix, so a part written with
 * "x:" stays consistent. parsePart first scans the text with the forward reader to bound element
 * count and nesting, charges an estimate of the tree's memory, then lets pugixml build the tree;
 * printPart writes it back raw. The text helpers convert between stored cell text with "_xHHHH_"
 * escapes and QString. The remaining functions read and write A1-style addresses and convert
 * between serial day numbers and dates.
 */
#include "platform/workbook_xml.h"

#include "platform/workbook_limits.h"
#include "platform/workbook_scan.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

namespace kuvela::detail {

// The first element child in document order whose local name matches; an empty node, which tests
// false, when there is none.
pugi::xml_node child(pugi::xml_node parent, const char* local)
{
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (isNamed(c, local))
            return c;
    return {};
}

// The first attribute whose local name matches, so "r:id" answers "id"; a null attribute when none
// does.
pugi::xml_attribute attribute(pugi::xml_node n, const char* local)
{
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
        if (std::strcmp(localName(a.name()), local) == 0)
            return a;
    return {};
}

// The prefix is every byte before localName's result, colon included: "x:sheetData" gives "x:", an
// unprefixed name gives "".
std::string prefixOf(pugi::xml_node n)
{
    const char* name = n.name();
    const char* local = localName(name);
    return std::string(name, size_t(local - name));
}

pugi::xml_node appendElement(pugi::xml_node parent, const char* local)
{
    return parent.append_child((prefixOf(parent) + local).c_str());
}

// A null `before` appends instead, so a caller can pass the empty result of a failed search for
// the insertion point.
pugi::xml_node insertElementBefore(pugi::xml_node parent, const char* local, pugi::xml_node before)
{
    const std::string name = prefixOf(parent) + local;
    return before ? parent.insert_child_before(name.c_str(), before) : parent.append_child(name.c_str());
}

namespace {

// Maps each pugixml status to the message text of XmlFailure; statuses not listed fall back to the
// generic text.
const char* parseStatusText(pugi::xml_parse_status status)
{
    switch (status) {
    case pugi::status_out_of_memory: return "bellek yetmedi";
    case pugi::status_unrecognized_tag: return "tanınmayan etiket";
    case pugi::status_bad_pi: return "bozuk işlem talimatı";
    case pugi::status_bad_comment: return "bozuk açıklama";
    case pugi::status_bad_cdata: return "bozuk CDATA";
    case pugi::status_bad_doctype: return "bozuk belge türü bildirimi";
    case pugi::status_bad_pcdata: return "bozuk metin";
    case pugi::status_bad_start_element: return "bozuk açılış etiketi";
    case pugi::status_bad_attribute: return "bozuk öznitelik";
    case pugi::status_bad_end_element: return "bozuk kapanış etiketi";
    case pugi::status_end_element_mismatch: return "etiketler yanlış kapanmış";
    case pugi::status_no_document_element: return "kök öğe yok";
    default: return "bozuk XML";
    }
}

// The elements of a part, counted by the forward reader before any tree is built:
// a few kilobytes of empty elements or of nesting must not become a huge tree.
size_t boundedElements(std::string_view text, const std::string& partName)
{
    XmlCursor cur(text.data(), text.data() + text.size(), partName);
    Tag t;
    size_t elements = 0;
    int depth = 0;
    // Closing tags only lower the depth. Each opening or self-closing tag counts as one element,
    // so "<a/><a/>" is two elements at depth 0.
    while (cur.next(t)) {
        if (t.closing) {
            --depth;
            continue;
        }
        if (++elements > kMaxTreeElements)
            cur.fail("öğe sayısı sınırı (" + std::to_string(kMaxTreeElements) + ") aşılıyor");
        // Self-closing tags never enclose anything, so only tags that stay open raise the depth
        // checked against kMaxDepth.
        if (!t.selfClosing && ++depth > kMaxDepth)
            cur.fail("iç içe öğe sınırı (" + std::to_string(kMaxDepth) + ") aşılıyor");
    }
    return elements;
}

} // namespace

void parsePart(pugi::xml_document& doc, std::string_view text, const std::string& partName, Charge* charge)
{
    // The scan runs before load_buffer, so its count is known before pugixml allocates, and it
    // also feeds the memory estimate below.
    const size_t elements = boundedElements(text, partName);
    // Worked example: a 10,000-byte part with 200 elements adds 10,000 + 200 × 128 = 35,600 to the
    // charge.
    if (charge)
        charge->add(text.size() + elements * 128); // pugixml's copy of the text and its nodes
    // parse_ws_pcdata_single keeps a whitespace-only text node when it is an element's only child,
    // so "<t> </t>" keeps its space. The declaration, processing instructions, comments and
    // doctype are kept as nodes so printPart can write them back.
    const pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size(),
        // Attribute values keep their tabs and line breaks (no parse_wconv_attribute):
        // data validation prompts carry them.
        pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol | pugi::parse_declaration
            | pugi::parse_ws_pcdata_single | pugi::parse_pi | pugi::parse_comments | pugi::parse_doctype);
    // r.offset is the byte position in `text` where parsing stopped.
    if (!r)
        throw XmlFailure(partName + " (" + parseStatusText(r.status) + ", konum " + std::to_string(r.offset) + ")");
    // A parse that reports success but leaves no root element is still refused.
    if (!doc.document_element())
        throw XmlFailure(partName + " (boş)");
}

// format_raw adds no indentation or line breaks, so text and its whitespace come back exactly as
// they were parsed.
std::string printPart(const pugi::xml_document& doc)
{
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return std::move(out).str();
}

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "_xHHHH_" at p: its code unit, or -1.
int escapedUnit(const char* p)
{
    // Bytes are read in order and reading stops at the first one that breaks the pattern:
    // "_x000D_" yields 13, "_x00G1_" yields -1.
    if (p[0] != '_' || p[1] != 'x')
        return -1;
    int v = 0;
    for (int i = 2; i < 6; ++i) {
        const int h = hexValue(p[i]);
        if (h < 0)
            return -1;
        v = v * 16 + h;
    }
    // The closing underscore is required, so "_x000D" followed by any other byte yields -1.
    return p[6] == '_' ? v : -1;
}

// Control characters other than tab and newline, plus the noncharacters U+FFFE and U+FFFF.
// Carriage return is included, so it is stored as "_x000D_".
bool needsEscape(char16_t u)
{
    return (u < 0x20 && u != '\t' && u != '\n') || u == 0xFFFE || u == 0xFFFF;
}

} // namespace

QString decodeXString(std::string_view utf8)
{
    // Without "_x" there can be no escape, so the whole text is converted in one step.
    if (utf8.find("_x") == std::string_view::npos)
        return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    QString out;
    size_t plainFrom = 0;
    // Each run of plain bytes from plainFrom up to an escape is converted as one UTF-8 piece, and
    // the escape becomes one UTF-16 unit. The loop ends once fewer than 7 bytes remain. Example:
    // "a_x000D_b" becomes "a", CR, "b".
    for (size_t i = 0; i + 7 <= utf8.size();) {
        const int unit = escapedUnit(utf8.data() + i);
        if (unit < 0) {
            ++i;
            continue;
        }
        out += QString::fromUtf8(utf8.data() + plainFrom, qsizetype(i - plainFrom));
        // One code unit per escape: two consecutive escapes of surrogate halves join into one
        // character.
        out += QChar(char16_t(unit));
        i += 7;
        plainFrom = i;
    }
    // The plain remainder after the last escape. When "_x" occurred but formed no escape, this is
    // the whole text.
    out += QString::fromUtf8(utf8.data() + plainFrom, qsizetype(utf8.size() - plainFrom));
    return out;
}

void appendText(std::string& out, const QString& text)
{
    // Works on UTF-8 bytes. Every byte of a multibyte sequence is 0x80 or above, so those bytes
    // pass through unchanged apart from the U+FFFE/U+FFFF check. Quotes stay literal, since this
    // is element text.
    const QByteArray u = text.toUtf8();
    const char* p = u.constData();
    const char* end = p + u.size();
    for (; p < end; ++p) {
        const char c = *p;
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '_':
            // A literal "_x000D_" must not read back as a carriage return.
            out += escapedUnit(p) >= 0 ? "_x005F_" : "_";
            break;
        default:
            // Bytes of 0x80 or above can never be below 0x20 or equal 0xFFFE, so only single-byte
            // controls take this branch; a byte 0x0D is written "_x000D_".
            if (needsEscape(char16_t(static_cast<unsigned char>(c)))) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "_x%04X_", unsigned(static_cast<unsigned char>(c)));
                out += buf;
            } else if (static_cast<unsigned char>(c) == 0xEF && end - p >= 3
                       && static_cast<unsigned char>(p[1]) == 0xBF
                       && (static_cast<unsigned char>(p[2]) == 0xBE || static_cast<unsigned char>(p[2]) == 0xBF)) {
                out += static_cast<unsigned char>(p[2]) == 0xBE ? "_xFFFE_" : "_xFFFF_";
                p += 2;
            } else {
                out += c;
            }
        }
    }
}

// Written for double-quoted values. Tab, newline and CR go out as character references, because an
// XML parser normalizes literal ones in attributes to spaces; parsePart reads them back as
// themselves.
void appendAttr(std::string& out, std::string_view utf8)
{
    for (const char c : utf8) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        case '\t': out += "&#9;"; break;
        default: out += c;
        }
    }
}

// An optional "$" may stand before the letters and before the digits, and letters may be in either
// case: "$ab$12" gives column 1 × 26 + 2 = 28, row 12.
bool parseCellRef(std::string_view ref, int& row, int& col)
{
    size_t i = 0;
    if (i < ref.size() && ref[i] == '$')
        ++i;
    int c = 0;
    const size_t lettersFrom = i;
    for (; i < ref.size(); ++i) {
        // Clearing bit 0x20 uppercases ASCII letters. Digits and "$" land outside 'A'..'Z' and end
        // the letters.
        const char ch = char(ref[i] & ~0x20);
        if (ch < 'A' || ch > 'Z')
            break;
        c = c * 26 + (ch - 'A' + 1);
        // The limit is checked at each step, so a long run of letters cannot overflow `c`: "XFD"
        // is 16384 and passes, "XFE" is 16385 and is refused.
        if (c > kMaxCols)
            return false;
    }
    if (i == lettersFrom)
        return false;
    if (i < ref.size() && ref[i] == '$')
        ++i;
    int r = 0;
    const size_t digitsFrom = i;
    for (; i < ref.size() && ref[i] >= '0' && ref[i] <= '9'; ++i) {
        r = r * 10 + (ref[i] - '0');
        if (r > kMaxRows)
            return false;
    }
    // Refused when there are no digits, when anything follows the digits, or when the row is 0
    // ("A0").
    if (i == digitsFrom || i != ref.size() || r == 0)
        return false;
    row = r;
    col = c;
    return true;
}

// Bijective base 26: subtracting one before each step means there is no zero digit. For 28: (27 %
// 26) = 1 gives 'B', then 1 gives 'A', so the result is "AB". A column of 0 or less gives "".
std::string columnName(int col)
{
    std::string s;
    while (col > 0) {
        const int rem = (col - 1) % 26;
        s.insert(s.begin(), char('A' + rem));
        col = (col - 1) / 26;
    }
    return s;
}

std::string cellRef(int row, int col)
{
    return columnName(col) + std::to_string(row);
}

namespace {

// One end of a range: "A1" or a bare column "E".
bool parseEnd(const std::string& s, int& row, int& col, bool& columnOnly)
{
    if (parseCellRef(s, row, col)) {
        columnOnly = false;
        return true;
    }
    // Letters only, after an optional leading "$". A lone "$" passes this test on an empty range,
    // so it is excluded below.
    const bool letters = !s.empty() && std::all_of(s.begin() + (s[0] == '$' ? 1 : 0), s.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
    // A bare column is read by appending row 1, so "$E" is read as "$E1", giving column 5;
    // parseRange then replaces the rows.
    const std::string withRow = s + "1";
    if (letters && s != "$" && parseCellRef(withRow, row, col)) {
        columnOnly = true;
        return true;
    }
    return false;
}

} // namespace

std::optional<CellRange> parseRange(const QString& address)
{
    // Without a colon, substr(0, npos) is the whole text and `second` repeats it, so "E" means E:E
    // and "A1" means A1:A1. With a second colon, "B2:C3" is one end and fails parseCellRef.
    const std::string a = address.trimmed().toStdString();
    const auto colon = a.find(':');
    const std::string first = a.substr(0, colon);
    const std::string second = colon == std::string::npos ? first : a.substr(colon + 1);
    CellRange r;
    bool col1Only = false, col2Only = false;
    if (!parseEnd(first, r.row1, r.col1, col1Only) || !parseEnd(second, r.row2, r.col2, col2Only))
        return std::nullopt;
    // A cell mixed with a bare column, as in "A1:E", is refused.
    if (col1Only != col2Only)
        return std::nullopt;
    if (col1Only) {
        r.wholeColumns = true;
        r.row1 = 1;
        r.row2 = kMaxRows;
    }
    // The ends are put in order, so "H1000:H2" and "H2:H1000" give the same range.
    if (r.row1 > r.row2)
        std::swap(r.row1, r.row2);
    if (r.col1 > r.col2)
        std::swap(r.col1, r.col2);
    return r;
}

QDate serialToDate(double serial, bool date1904)
{
    // Non-finite, negative or too large serials give an invalid QDate; any time-of-day fraction is
    // dropped by floor.
    if (!std::isfinite(serial) || serial < 0 || serial > 2958465.0)
        return {};
    long long days = static_cast<long long>(std::floor(serial));
    if (date1904)
        return QDate(1904, 1, 1).addDays(days);
    // The 1900 calendar counts a 29 February 1900 that never was (day 60).
    if (days == 60)
        return QDate(1900, 2, 28);
    // The base 1899-12-30 already counts the day that never was, so serials below 60 gain one day:
    // 1 gives 1900-01-01, 59 gives 1900-02-28, and 61 gives 1900-03-01 unchanged.
    if (days < 60)
        ++days;
    return QDate(1899, 12, 30).addDays(days);
}

std::optional<double> isoToSerial(const char* iso, bool date1904)
{
    // A date-time with optional milliseconds is tried first; otherwise a plain date is read and
    // the time is midnight.
    QDateTime dt = QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs);
    QDate d = dt.isValid() ? dt.date() : QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
    if (!d.isValid())
        return std::nullopt;
    const QTime t = dt.isValid() ? dt.time() : QTime(0, 0);
    double serial;
    if (date1904) {
        serial = double(QDate(1904, 1, 1).daysTo(d));
    } else {
        serial = double(QDate(1899, 12, 30).daysTo(d));
        // The reverse of serialToDate's shift: 1900-01-01 is 2 days after the base and becomes
        // serial 1, 1900-02-28 becomes 59, and 1900-03-01 stays 61.
        if (serial < 61)
            serial -= 1;
    }
    // The time of day is added as a fraction of 86,400,000 ms, so 12:00 adds 0.5.
    return serial + t.msecsSinceStartOfDay() / 86400000.0;
}

} // namespace kuvela::detail
