/*
 * Keeps a workbook's styles part as a pugixml tree, tells the sheet code whether a cell format is
 * bold or a date, and makes new cell formats from old ones. load parses a part and index rebuilds
 * the position lists of cellXfs, fonts and fills and a date flag per cellXf, which the other
 * methods read by index. derive builds a changed copy of a format aside, reuses any font, fill or
 * cellXf already written identically, appends only what is new, remembers its answer per format
 * and change, and sets changed_ when the tree grew. print writes the tree back out.
 */
#include "platform/workbook_styles.h"

#include "platform/workbook_xml.h"

#include <cstdio>
#include <unordered_map>

namespace kuvela::detail {

namespace {

// A missing attribute gives `absent`; otherwise only "1" and "true" are true, so "0", "false" and
// "TRUE" are false.
bool truthy(pugi::xml_attribute a, bool absent)
{
    if (!a)
        return absent;
    const std::string v = a.value();
    return v == "1" || v == "true";
}

// The ARGB of a VB colour number (BGR): 255 -> FFFF0000.
std::string argbOf(long vb)
{
    // Only the low 24 bits count and their three bytes are reversed behind an opaque alpha:
    // 16711680 (0xFF0000) gives FF0000FF.
    const unsigned long v = static_cast<unsigned long>(vb) & 0xFFFFFFul;
    char buf[9];
    std::snprintf(buf, sizeof buf, "FF%02lX%02lX%02lX", v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
    return buf;
}

const char* horizontalName(long xl)
{
    // Any other constant gives "", which derive writes as no horizontal attribute and satisfies
    // treats as matching an absent one.
    switch (xl) {
    case -4131: return "left";
    case -4152: return "right";
    case -4108: return "center";
    case 7: return "centerContinuous";
    case -4130: return "justify";
    case 5: return "fill";
    default: return "";
    }
}

const char* verticalName(long xl)
{
    // As for the horizontal names, any other value, bottom included, gives "" and so no attribute.
    switch (xl) {
    case -4160: return "top";
    case -4108: return "center";
    case -4130: return "justify";
    default: return ""; // -4107 bottom is the default
    }
}

int intAttr(pugi::xml_node n, const char* name)
{
    // An absent or non-numeric attribute gives 0.
    return n.attribute(name).as_int(0);
}

} // namespace

// A format is a date when its first section has d, m, y, h or s in either case outside quoted
// text, brackets and the character after \, _ or *. "dd/mm/yyyy" is a date; "0.00;[Red]-0.00" and
// "\"days\" 0" are not. An unclosed quote or bracket ends the scan with what was found before it.
bool isDateFormatCode(const std::string& code)
{
    bool dated = false;
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == ';')
            break; // the first section decides
        if (c == '"') {
            const size_t end = code.find('"', i + 1);
            if (end == std::string::npos)
                break;
            i = end;
        } else if (c == '[') {
            const size_t end = code.find(']', i + 1);
            if (end == std::string::npos)
                break;
            i = end;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;
        } else {
            // OR-ing 0x20 lowercases ASCII letters, so 'D' and 'd' match alike.
            switch (c | 0x20) {
            case 'd': case 'm': case 'y': case 'h': case 's': dated = true; break;
            default: break;
            }
        }
    }
    return dated;
}

const std::string& StyleBook::defaultXml()
{
    // A minimal stylesheet: one font, the two reserved fills none and gray125, one border and one
    // cell format, so style 0 exists even without a styles part of the workbook's own.
    static const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
        "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts>"
        "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
        "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
        "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
        "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
        "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
        "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
        "<dxfs count=\"0\"/><tableStyles count=\"0\"/>"
        "</styleSheet>";
    return xml;
}

StyleBook::StyleBook()
{
    load(defaultXml(), "xl/styles.xml");
}

void StyleBook::load(std::string_view xml, const std::string& partName, Charge* charge)
{
    // derived_ is cleared because its indexes belong to the previous tree, and changed_ is reset
    // so a part just loaded is not seen as changed.
    parsePart(doc_, xml, partName, charge);
    derived_.clear();
    changed_ = false;
    index();
}

void StyleBook::index()
{
    const pugi::xml_node root = doc_.document_element();
    fonts_ = child(root, "fonts");
    cellXfs_ = child(root, "cellXfs");
    std::unordered_map<int, bool> customDate;
    // Custom number formats are checked first, so their id overrides any built-in meaning of the
    // same id.
    for (pugi::xml_node f = child(child(root, "numFmts"), "numFmt"); f; f = f.next_sibling())
        if (isNamed(f, "numFmt"))
            customDate[intAttr(f, "numFmtId")] = isDateFormatCode(f.attribute("formatCode").value());
    xfs_.clear();
    date_.clear();
    for (pugi::xml_node x = cellXfs_.first_child(); x; x = x.next_sibling()) {
        if (!isNamed(x, "xf"))
            continue;
        const int id = intAttr(x, "numFmtId");
        const auto custom = customDate.find(id);
        xfs_.push_back(x);
        // Ids without a custom format count as dates only in the built-in ranges 14–22 and 45–47;
        // date_ stays parallel to xfs_.
        date_.push_back(custom != customDate.end() ? custom->second : ((id >= 14 && id <= 22) || (id >= 45 && id <= 47)));
    }
    fontNodes_.clear();
    for (pugi::xml_node f = fonts_.first_child(); f; f = f.next_sibling())
        if (isNamed(f, "font"))
            fontNodes_.push_back(f);
    fills_ = child(root, "fills");
    fillNodes_.clear();
    for (pugi::xml_node f = fills_.first_child(); f; f = f.next_sibling())
        if (isNamed(f, "fill"))
            fillNodes_.push_back(f);
}

pugi::xml_node StyleBook::xf(int i) const
{
    // An index out of range gives a null node.
    return i >= 0 && i < int(xfs_.size()) ? xfs_[size_t(i)] : pugi::xml_node();
}

pugi::xml_node StyleBook::fontOf(pugi::xml_node x) const
{
    const int id = intAttr(x, "fontId");
    return id >= 0 && id < int(fontNodes_.size()) ? fontNodes_[size_t(id)] : pugi::xml_node();
}

pugi::xml_node StyleBook::fillOf(pugi::xml_node x) const
{
    const int id = intAttr(x, "fillId");
    return id >= 0 && id < int(fillNodes_.size()) ? fillNodes_[size_t(id)] : pugi::xml_node();
}

bool StyleBook::isBold(int i) const
{
    const pugi::xml_node b = child(fontOf(xf(i)), "b");
    // A <b> without a val attribute counts as bold.
    return b && truthy(b.attribute("val"), true);
}

bool StyleBook::satisfies(pugi::xml_node x, const StyleChange& c) const
{
    // True when applying c to x would change nothing, in which case derive returns the format it
    // was given.
    switch (c.kind) {
    case StyleChange::Kind::Bold: {
        const pugi::xml_node b = child(fontOf(x), "b");
        return (b && truthy(b.attribute("val"), true)) == (c.value != 0);
    }
    case StyleChange::Kind::FontColor:
        // Colours compare as exact rgb strings, so a font coloured by theme or index never
        // matches.
        return child(fontOf(x), "color").attribute("rgb").value() == argbOf(c.value);
    case StyleChange::Kind::HAlign:
        return std::string(child(x, "alignment").attribute("horizontal").value()) == horizontalName(c.value);
    case StyleChange::Kind::VAlign:
        return std::string(child(x, "alignment").attribute("vertical").value()) == verticalName(c.value);
    case StyleChange::Kind::QuotePrefix:
        return truthy(x.attribute("quotePrefix"), false) == (c.value != 0);
    case StyleChange::Kind::Fill: {
        const pugi::xml_node pattern = child(fillOf(x), "patternFill");
        // Only a solid pattern with that foreground colour matches.
        return std::string(pattern.attribute("patternType").value()) == "solid"
            && child(pattern, "fgColor").attribute("rgb").value() == argbOf(c.value);
    }
    }
    return true;
}

namespace {

std::string printed(pugi::xml_node n)
{
    struct Writer : pugi::xml_writer {
        std::string s;
        void write(const void* data, size_t size) override { s.append(static_cast<const char*>(data), size); }
    } w;
    // Raw output without indentation, so equal elements print the same bytes.
    n.print(w, "", pugi::format_raw);
    return std::move(w.s);
}

void setAttr(pugi::xml_node n, const char* name, const char* value)
{
    // An existing attribute keeps its place; a missing one is appended.
    pugi::xml_attribute a = n.attribute(name);
    if (!a)
        a = n.append_attribute(name);
    a.set_value(value);
}

// The index of an element among `nodes` written exactly as `candidate`, or -1.
int findEqual(const std::vector<pugi::xml_node>& nodes, pugi::xml_node candidate)
{
    // Linear, printing every node on each call.
    const std::string want = printed(candidate);
    for (size_t i = 0; i < nodes.size(); ++i)
        if (printed(nodes[i]) == want)
            return int(i);
    return -1;
}

} // namespace

int StyleBook::derive(int from, const StyleChange& c)
{
    // A style number outside the table falls back to 0.
    if (from < 0 || from >= int(xfs_.size()))
        from = 0;
    const pugi::xml_node base = xf(from);
    if (!base || satisfies(base, c))
        return from;
    // Results are remembered per (from, kind, value), so the same change on the same format is
    // built only once per loaded tree.
    const auto key = std::make_tuple(from, int(c.kind), c.value);
    if (const auto it = derived_.find(key); it != derived_.end())
        return it->second;

    // The new format is made aside first: a workbook saved many times over must not
    // gain a copy of the same format with every save.
    pugi::xml_document scratch;
    pugi::xml_node x = scratch.append_copy(base);
    bool appended = false;
    switch (c.kind) {
    case StyleChange::Kind::Bold:
    case StyleChange::Kind::FontColor: {
        const pugi::xml_node oldFont = fontOf(base);
        // The font is copied into the scratch document; a format without one gets a new empty font
        // in the prefix the fonts element uses.
        pugi::xml_node font = oldFont ? scratch.append_copy(oldFont) : scratch.append_child((prefixOf(fonts_) + "font").c_str());
        if (c.kind == StyleChange::Kind::Bold) {
            // An existing <b> is removed first, then a fresh one is prepended only when turning
            // bold on.
            if (pugi::xml_node b = child(font, "b"))
                font.remove_child(b);
            if (c.value)
                font.prepend_child((prefixOf(font) + "b").c_str());
        } else {
            pugi::xml_node color = child(font, "color");
            // A new color goes in before name, and its attributes are replaced by rgb alone,
            // dropping any theme or indexed colour.
            if (!color)
                color = insertElementBefore(font, "color", child(font, "name"));
            color.remove_attributes();
            color.append_attribute("rgb") = argbOf(c.value).c_str();
        }
        // An identical existing font is reused; only a new one is appended, with the count
        // updated.
        int fontId = findEqual(fontNodes_, font);
        if (fontId < 0) {
            fontNodes_.push_back(fonts_.append_copy(font));
            fontId = int(fontNodes_.size() - 1);
            setAttr(fonts_, "count", std::to_string(fontNodes_.size()).c_str());
            appended = true;
        }
        setAttr(x, "fontId", std::to_string(fontId).c_str());
        setAttr(x, "applyFont", "1");
        break;
    }
    case StyleChange::Kind::HAlign:
    case StyleChange::Kind::VAlign: {
        pugi::xml_node a = child(x, "alignment");
        if (!a)
            a = x.prepend_child((prefixOf(x) + "alignment").c_str());
        const char* attr = c.kind == StyleChange::Kind::HAlign ? "horizontal" : "vertical";
        const char* value = c.kind == StyleChange::Kind::HAlign ? horizontalName(c.value) : verticalName(c.value);
        a.remove_attribute(attr);
        // An empty name leaves the attribute removed.
        if (*value)
            a.append_attribute(attr) = value;
        setAttr(x, "applyAlignment", "1");
        break;
    }
    case StyleChange::Kind::QuotePrefix:
        x.remove_attribute("quotePrefix");
        if (c.value)
            x.append_attribute("quotePrefix") = "1";
        break;
    case StyleChange::Kind::Fill: {
        // A solid fill: the pattern's foreground is the colour Excel shows.
        const std::string p = prefixOf(fills_);
        // The fill is built new rather than copied from the old one, with bgColor set to indexed
        // 64.
        pugi::xml_node fill = scratch.append_child((p + "fill").c_str());
        pugi::xml_node pattern = fill.append_child((p + "patternFill").c_str());
        pattern.append_attribute("patternType") = "solid";
        pattern.append_child((p + "fgColor").c_str()).append_attribute("rgb") = argbOf(c.value).c_str();
        pattern.append_child((p + "bgColor").c_str()).append_attribute("indexed") = "64";
        int fillId = findEqual(fillNodes_, fill);
        if (fillId < 0) {
            // A tree without a fills element gets one placed before borders.
            if (!fills_)
                fills_ = insertElementBefore(doc_.document_element(), "fills", child(doc_.document_element(), "borders"));
            fillNodes_.push_back(fills_.append_copy(fill));
            fillId = int(fillNodes_.size() - 1);
            setAttr(fills_, "count", std::to_string(fillNodes_.size()).c_str());
            appended = true;
        }
        setAttr(x, "fillId", std::to_string(fillId).c_str());
        setAttr(x, "applyFill", "1");
        break;
    }
    }
    // An identical existing cell format is reused; only otherwise is the copy appended.
    int id = findEqual(xfs_, x);
    if (id < 0) {
        xfs_.push_back(cellXfs_.append_copy(x));
        // The new format inherits the date flag of `from`, since numFmtId was copied unchanged.
        date_.push_back(date_[size_t(from)]);
        // The count is updated only where the attribute exists.
        if (pugi::xml_attribute count = cellXfs_.attribute("count"))
            count.set_value(int(xfs_.size()));
        id = int(xfs_.size() - 1);
        appended = true;
    }
    // changed_ grows only on appends, so a result found among existing formats leaves the part
    // unchanged.
    changed_ = changed_ || appended;
    derived_[key] = id;
    return id;
}

std::string StyleBook::print() const
{
    return printPart(doc_);
}

} // namespace kuvela::detail
