// The rows of a sheet's sheetData read into cells, on several threads for a big sheet.
#include "platform/workbook_internal.h"
#include "platform/workbook_scan.h"
#include "platform/workbook_xml.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace kuvela::detail {

namespace {

// std::from_chars takes neither surrounding spaces nor a leading '+', so both are stripped first.
// Success needs the whole remaining text to be a number: " +12 " gives 12, while "12x", "" and "
// " fail.
bool parseNumber(std::string_view s, double& out)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Reads only a leading decimal integer and ignores any text after it, so "7x" gives 7. With no
// digits, or on overflow, from_chars leaves v untouched and the result is 0.
int parseInt(std::string_view s)
{
    int v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// Rows or cells that arrived out of order: sorted, the later of two at one place kept.
template <class T, class Key>
void sortUnique(std::vector<T>& v, Key key)
{
    // std::stable_sort keeps items with equal keys in their input order, so of two items at one
    // place the later one comes last, and the loop below lets it overwrite the one already kept.
    // For example, columns 3, 1, 3' become 1, 3, 3' and then 1, 3'.
    std::stable_sort(v.begin(), v.end(), [&](const T& a, const T& b) { return key(a) < key(b); });
    auto out = v.begin();
    for (auto it = v.begin(); it != v.end(); ++it) {
        // `out` never passes `it`, so moving within the same vector is sound. An equal key
        // replaces the last kept item in place; any other key is appended at `out`.
        if (out != v.begin() && key(*(out - 1)) == key(*it))
            *(out - 1) = std::move(*it);
        else
            *out++ = std::move(*it);
    }
    // The moved-from tail past the last kept item is dropped.
    v.erase(out, v.end());
}


// The elements of one <c> that carry its value.
struct CellParts {
    bool hasV = false;
    // The text that cur.text returns for <v>, with vScratch handed to it as a buffer.
    std::string_view v;
    std::string vScratch;
    std::string formula; // the <f> element as written
    bool hasIs = false;
    std::string is;      // the inline string's text
};

// Collects only <v>, <f> and <is> and skips any other child. It only sets fields and never clears
// them, so the caller must reset `parts` before each cell.
void readCellParts(XmlCursor& cur, const Tag& open, CellParts& parts)
{
    Tag t;
    while (cur.child(open, t)) {
        if (t.local == "v") {
            parts.hasV = true;
            parts.v = cur.text(t, parts.vScratch);
        } else if (t.local == "f") {
            cur.skip(t);
            // After the skip, the span from the tag's start to the cursor is the raw markup of the
            // whole <f> element, tags included.
            parts.formula.assign(t.begin, cur.position());
        } else if (t.local == "is") {
            parts.hasIs = true;
            std::string scratch;
            // The pieces of the inline string are appended in order, so a rich-text <is> becomes
            // one plain string.
            readStringItem(cur, t, scratch, [&](std::string_view piece) { parts.is.append(piece); });
        } else {
            cur.skip(t);
        }
    }
}


// Rows read one after another into `out`: the whole of sheetData, or one piece of it.
class RowReader {
public:
    // `piece` is true for every piece after the first, and such a reader refuses rows without a
    // number.
    RowReader(ParsedSheet& out, const SheetSource& src, Meter& meter, bool piece)
        : out_(out), src_(src), meter_(meter), piece_(piece)
    {
    }
    void read(XmlCursor& cur)
    {
        Tag rowTag;
        // Reads sibling elements until the range ends. A nested sheetData or a stray closing tag
        // fails the read, and any element other than <row> is skipped.
        while (cur.next(rowTag)) {
            if (rowTag.local == "sheetData")
                cur.fail("birden fazla sheetData öğesi");
            if (rowTag.closing)
                cur.fail("beklenmeyen kapanış etiketi");
            if (rowTag.local != "row") {
                cur.skip(rowTag);
                continue;
            }
            // Cancellation is polled only when the previous row number is a multiple of 256,
            // before the first row included, to keep the atomic load rare.
            if (src_.cancel && (prevRow_ & 255) == 0 && src_.cancel->load(std::memory_order_relaxed))
                throw Cancelled();
            // A sheet has no more rows than its last row number; more <row> elements than
            // that can only repeat numbers, and are refused before they fill memory.
            if (out_.rows.size() >= size_t(kMaxRows))
                cur.fail("satır sayısı sınırı (" + std::to_string(kMaxRows) + ") aşılıyor");
            readRow(cur, rowTag);
        }
        // The charges added while the rows were read are flushed once, at the end.
        meter_.flush();
    }
    // True while every row number has been greater than the one before it.
    bool sorted() const { return sorted_; }

private:
    void readRow(XmlCursor& cur, const Tag& rowTag);
    [[noreturn]] void badCell(int r, int c, const std::string& why) const
    {
        throw WorkbookError(error_no::TypeMismatch,
                            QStringLiteral("%1 dosyası okunamadı: \"%2\" sayfasının %3 hücresi %4.")
                                .arg(src_.label, src_.name, QString::fromStdString(cellRef(r, c)), QString::fromStdString(why)));
    }
    // Charges twice a QString slot, because the vector grows by doubling, plus two bytes per
    // UTF-16 unit: a 5-character string costs 2*sizeof(QString)+10. The returned index into
    // out_.strings is local to this reader, and joinPieces moves it.
    int addString(QString s)
    {
        meter_.add(2 * sizeof(QString) + sizeof(char16_t) * size_t(s.size()));
        out_.strings.push_back(std::move(s));
        return int(out_.strings.size() - 1);
    }

    ParsedSheet& out_;
    const SheetSource& src_;
    Meter& meter_;
    bool piece_;
    bool sorted_ = true;
    int prevRow_ = 0;
    // One CellParts is kept for every cell so that its string buffers keep their capacity, and it
    // is reset before each cell.
    CellParts parts_;
};

void RowReader::readRow(XmlCursor& cur, const Tag& rowTag)
{
    ParsedSheet& out = out_;
    Tag cTag;
    std::string_view name, value;
    Row row;
    // After row 4, a row without r is row 5; a first row without r is row 1.
    row.r = prevRow_ + 1; // no r: the row after the previous one
    bool numbered = false;
    std::string_view attrs = rowTag.attrs;
    while (XmlCursor::nextAttribute(attrs, name, value)) {
        if (name == "r") {
            numbered = true;
            // Text with no digits gives 0, which the range check then refuses.
            row.r = parseInt(value);
            if (row.r < 1 || row.r > kMaxRows)
                cur.fail("satır numarası geçersiz: " + std::string(value));
        } else if (name != "spans") {
            row.attrs.append(" ").append(name).append("=\"");
            appendAttr(row.attrs, XmlCursor::decode(value));
            row.attrs += '"';
        }
    }
    // A piece does not know the row before its first.
    if (!numbered && piece_)
        cur.fail("numarasız satır");
    // This happens when the previous row was number kMaxRows.
    if (!numbered && row.r > kMaxRows)
        cur.fail("satır numarası sınırı (" + std::to_string(kMaxRows) + ") aşılıyor");
    // A repeated number also clears sorted_, so readRows later sorts the rows and merges their
    // cells.
    sorted_ = sorted_ && row.r > prevRow_;
    prevRow_ = row.r;

    bool cellsSorted = true;
    int prevCol = 0;
    // The previous row's cell count serves as a guess for this row's size.
    if (!out.rows.empty())
        row.cells.reserve(out.rows.back().cells.size());
    while (cur.child(rowTag, cTag)) {
        if (cTag.local != "c") {
            cur.skip(cTag);
            continue;
        }
        if (row.cells.size() >= size_t(kMaxCols))
            cur.fail("satırdaki hücre sayısı sınırı (" + std::to_string(kMaxCols) + ") aşılıyor");
        Cell cell;
        cell.col = prevCol + 1; // no r: the cell after the previous one
        bool addressed = false;
        std::string_view type;
        std::string otherAttrs;
        std::string_view ca = cTag.attrs;
        while (XmlCursor::nextAttribute(ca, name, value)) {
            if (name == "r") {
                // The row part of the reference is parsed but not used: the cell always belongs to
                // the enclosing <row>.
                int rr = 0, cc = 0;
                if (!parseCellRef(value, rr, cc))
                    cur.fail("hücre adresi geçersiz: " + std::string(value));
                cell.col = cc;
                addressed = true;
            } else if (name == "s") {
                // A non-numeric s gives style 0.
                cell.style = parseInt(value);
            } else if (name == "t") {
                type = value;
            } else {
                otherAttrs.append(" ").append(name).append("=\"");
                appendAttr(otherAttrs, XmlCursor::decode(value));
                otherAttrs += '"';
            }
        }
        // Only a cell without r can be placed by counting past the last column.
        if (!addressed && cell.col > kMaxCols)
            cur.fail("sütun sınırı (XFD) aşılıyor: " + cellRef(row.r, kMaxCols) + " hücresinden sonra");
        cellsSorted = cellsSorted && cell.col > prevCol;
        prevCol = cell.col;

        // readCellParts only sets fields, so the values of the previous cell are cleared here.
        parts_.hasV = parts_.hasIs = false;
        parts_.v = {};
        parts_.formula.clear();
        parts_.is.clear();
        readCellParts(cur, cTag, parts_);
        // An empty <v/> counts as no value for numbers, shared strings, booleans, errors and
        // dates, while str and inlineStr take it as empty text.
        const bool hasValue = parts_.hasV && !parts_.v.empty();

        if (type.empty() || type == "n") {
            if (hasValue) {
                if (!parseNumber(parts_.v, cell.number))
                    badCell(row.r, cell.col, "sayı değil (" + std::string(parts_.v) + ")");
                cell.type = CellType::Number;
            }
        } else if (type == "s") {
            if (hasValue) {
                // Parsing as unsigned refuses a sign, and the whole text must be digits. The
                // INT32_MAX bound keeps the int cast exact, so "12" is accepted and "-1" or "3a"
                // fails.
                unsigned idx = 0;
                const auto r = std::from_chars(parts_.v.data(), parts_.v.data() + parts_.v.size(), idx);
                if (r.ec != std::errc() || r.ptr != parts_.v.data() + parts_.v.size() || idx > unsigned(INT32_MAX))
                    badCell(row.r, cell.col, "paylaşılan metin tablosunda olmayan bir metni gösteriyor");
                cell.type = CellType::Shared;
                cell.str = int(idx);
                // Only a strictly larger index replaces the record, so for index 5 at A1 and again
                // at B2 the position stays A1.
                if (cell.str > out.maxShared) {
                    out.maxShared = cell.str;
                    out.maxSharedRow = row.r;
                    out.maxSharedCol = cell.col;
                }
            }
        } else if (type == "str") {
            if (parts_.hasV) {
                cell.type = CellType::Text;
                cell.str = addString(decodeXString(parts_.v));
            }
        } else if (type == "inlineStr") {
            if (parts_.hasIs || parts_.hasV) {
                cell.type = CellType::Text;
                cell.str = addString(decodeXString(parts_.hasIs ? std::string_view(parts_.is) : parts_.v));
            }
        } else if (type == "b") {
            if (hasValue) {
                cell.type = CellType::Bool;
                // Only "1" and "true" give 1; any other text, "yes" included, gives 0.
                cell.number = parts_.v == "1" || parts_.v == "true" ? 1 : 0;
            }
        } else if (type == "e") {
            if (hasValue) {
                cell.type = CellType::Error;
                cell.str = addString(QString::fromUtf8(parts_.v.data(), qsizetype(parts_.v.size())));
            }
        } else if (type == "d") {
            if (hasValue) {
                // The copy into std::string gives isoToSerial a NUL-terminated string, and the
                // serial follows the workbook's 1904 setting.
                const auto serial = isoToSerial(std::string(parts_.v).c_str(), src_.date1904);
                if (!serial)
                    badCell(row.r, cell.col, "tarih değil (" + std::string(parts_.v) + ")");
                cell.type = CellType::Number;
                cell.number = *serial;
            }
        } else {
            // Any other t fails the whole read.
            badCell(row.r, cell.col, "tanınmayan değer türünde (t=\"" + std::string(type) + "\")");
        }
        // An extra entry is added only for a formula or for attributes other than r, s and t, and
        // its index is moved by joinPieces like a string index. The formula is copied, so parts_
        // keeps its buffer.
        if (!parts_.formula.empty() || !otherAttrs.empty()) {
            meter_.add(2 * sizeof(CellExtra) + otherAttrs.size() + parts_.formula.size());
            out.extras.push_back({std::move(otherAttrs), parts_.formula});
            cell.extra = int(out.extras.size() - 1);
        }
        row.cells.push_back(cell);
    }
    // Out-of-order cells are sorted, and for a repeated column the later cell is kept.
    if (!cellsSorted)
        sortUnique(row.cells, [](const Cell& c) { return c.col; });
    // The row's slot twice over (the vector grows by doubling), its cells and attributes.
    meter_.add(2 * sizeof(Row) + row.cells.capacity() * sizeof(Cell) + row.attrs.capacity());
    out.rows.push_back(std::move(row));
}

// The pieces one after another in `out`; their string and extra indices move past the
// earlier pieces'. False when together they hold more rows than a sheet may.
bool joinPieces(std::vector<ParsedSheet>& pieces, ParsedSheet& out, bool& sorted)
{
    // The total is checked before anything moves, so on false `out` is untouched and readRows
    // re-reads the whole sheetData in one pass.
    size_t rows = 0;
    for (const ParsedSheet& p : pieces)
        rows += p.rows.size();
    if (rows > size_t(kMaxRows))
        return false;
    out.rows.reserve(rows);
    for (ParsedSheet& p : pieces) {
        // For example, if the earlier pieces hold 3 strings and 1 extra, a Text cell's str 0
        // becomes 3 and extra 0 becomes 1. Shared cells index the shared table, so they are left
        // alone.
        const int strings = int(out.strings.size()), extras = int(out.extras.size());
        if (strings || extras)
            for (Row& r : p.rows)
                for (Cell& c : r.cells) {
                    if (c.str >= 0 && (c.type == CellType::Text || c.type == CellType::Error))
                        c.str += strings;
                    if (c.extra >= 0)
                        c.extra += extras;
                }
        // Each reader checks order only within its own piece, so the boundary between pieces is
        // checked here.
        if (!p.rows.empty() && !out.rows.empty() && p.rows.front().r <= out.rows.back().r)
            sorted = false;
        // On a tie the earlier piece's position is kept.
        if (p.maxShared > out.maxShared) {
            out.maxShared = p.maxShared;
            out.maxSharedRow = p.maxSharedRow;
            out.maxSharedCol = p.maxSharedCol;
        }
        std::move(p.rows.begin(), p.rows.end(), std::back_inserter(out.rows));
        std::move(p.strings.begin(), p.strings.end(), std::back_inserter(out.strings));
        std::move(p.extras.begin(), p.extras.end(), std::back_inserter(out.extras));
        // Each piece is emptied as soon as it is moved out.
        p = ParsedSheet();
    }
    return true;
}

// A big sheetData in pieces, each starting at a <row>; false when it was not read so.
bool readInPieces(std::string_view xml, size_t inner, size_t innerEnd, const SheetSource& src, ParsedSheet& out,
                  Charge& kept, bool& sorted)
{
    const size_t n = piecesFor(innerEnd - inner);
    if (n < 2)
        return false;
    // The first element must be a <row>, because its qname is what pieceStarts looks for when it
    // splits the rest.
    XmlCursor peek(xml.data() + inner, xml.data() + innerEnd, src.part);
    Tag first;
    if (!peek.next(first) || first.closing || first.local != "row")
        return false;
    std::vector<size_t> starts = pieceStarts(xml, inner, innerEnd, first.qname, n);
    if (starts.empty())
        return false;
    // `starts` becomes the boundaries inner, split points, innerEnd, and piece k covers starts[k]
    // to starts[k+1]; two split points give three pieces.
    starts.insert(starts.begin(), inner);
    starts.push_back(innerEnd);
    const size_t count = starts.size() - 1;
    std::vector<ParsedSheet> pieces(count);
    // Each piece charges its own Charge, and these reach `kept` only after every piece has been
    // read and joined.
    std::vector<std::unique_ptr<Charge>> charges;
    // vector<char> rather than vector<bool>: a bool vector packs bits, and threads writing to
    // neighbouring elements would race.
    std::vector<char> ordered(count, 1);
    for (size_t k = 0; k < count; ++k)
        charges.push_back(std::make_unique<Charge>(src.budget.get(), src.part));
    const bool read = readPieces(count, [&](size_t k) {
        XmlCursor cur(xml.data() + starts[k], xml.data() + starts[k + 1], src.part);
        Meter meter(*charges[k]);
        // Only the first piece starts at inner, where a row without a number can be counted from
        // row 1.
        RowReader reader(pieces[k], src, meter, k > 0);
        reader.read(cur);
        ordered[k] = reader.sorted();
    });
    if (!read || !joinPieces(pieces, out, sorted))
        return false;
    sorted = sorted && std::all_of(ordered.begin(), ordered.end(), [](char o) { return o != 0; });
    for (auto& c : charges)
        kept.absorb(*c);
    return true;
}

} // namespace

// Whether read in pieces or in one pass, unsorted rows are then stably sorted, and rows that share
// a number are merged into the first of them.
void readRows(std::string_view xml, size_t inner, size_t innerEnd, const SheetSource& src, ParsedSheet& out, Charge& kept)
{
    Meter meter(kept);
    bool sorted = true;
    if (!readInPieces(xml, inner, innerEnd, src, out, kept, sorted)) {
        XmlCursor cur(xml.data() + inner, xml.data() + innerEnd, src.part);
        RowReader reader(out, src, meter, false);
        reader.read(cur);
        sorted = reader.sorted();
    }
    if (!sorted) {
        // Charged for the `merged` vector built below.
        meter.add(out.rows.size() * sizeof(Row));
        // Two <row> elements with one number: their cells belong together.
        std::stable_sort(out.rows.begin(), out.rows.end(), [](const Row& a, const Row& b) { return a.r < b.r; });
        // Each row's cells are sorted once, however many elements it came in.
        std::vector<Row> merged;
        // `joined` marks that merged.back() took cells from a later element. settle sorts those
        // cells once, so row 3 with A, C followed by another row 3 with B gives A, C, B and then
        // A, B, C.
        bool joined = false;
        auto settle = [&] {
            if (joined)
                sortUnique(merged.back().cells, [](const Cell& c) { return c.col; });
            joined = false;
        };
        for (Row& r : out.rows) {
            if (!merged.empty() && merged.back().r == r.r) {
                merged.back().cells.insert(merged.back().cells.end(), r.cells.begin(), r.cells.end());
                joined = true;
            } else {
                settle();
                merged.push_back(std::move(r));
            }
        }
        settle();
        out.rows = std::move(merged);
    }
    meter.flush();
}

} // namespace kuvela::detail
