/*
 * Implements the public workbook calls: opening and creating books, finding and adding sheets,
 * saving, and turning cell values into text. Opening reads the whole file into memory after
 * checking it against the memory limit, charges those bytes to the book's Budget, hands them to a
 * ZipReader and then calls Book::readPackage, which reads the package parts. Failures of any kind
 * reach the caller as a WorkbookError whose Turkish message names the file; Book::failFromCurrent
 * does that mapping and must run inside a catch handler. Sheet lookups pass the sheet's model
 * through Book::loadSheet before returning it, while adding or reordering sheets edits the kept
 * workbook XML and sets packageChanged.
 */
#include "platform/workbook.h"

#include "common/regional.h"
#include "platform/paths.h"
#include "platform/workbook_internal.h"
#include "platform/workbook_xml.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace kuvela {

using detail::Book;

QDate CellValue::date() const
{
    // Any kind other than Date gives an invalid QDate, so callers can test isValid() instead of
    // the kind.
    return kind == Kind::Date ? detail::serialToDate(number, false) : QDate();
}

QString CellValue::toText() const
{
    switch (kind) {
    case Kind::Empty:
        return {};
    case Kind::Number:
        return plainNumberText(number);
    case Kind::Text:
    case Kind::Error:
        return text;
    case Kind::Bool:
        // Booleans read as VB's CStr gives them, in English, not in the Turkish format used for
        // dates.
        return boolean ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Date: {
        const QDate d = date();
        // A serial that serialToDate cannot turn into a valid day is shown as its plain number
        // instead.
        if (!d.isValid())
            return plainNumberText(number);
        // As VB shows a Date: the day, the time of day, or both.
        const double fraction = number - std::floor(number);
        // Rounding to whole milliseconds can reach 86400000 when the fraction lies a hair under 1.
        const long long ms = std::llround(fraction * 86400000.0);
        // The modulo keeps a fraction that rounded up to a full day inside QTime's range.
        const QString time = QTime::fromMSecsSinceStartOfDay(int(ms % 86400000)).toString(QStringLiteral("HH:mm:ss"));
        // Whole days, and fractions that round up to a full day, show the date alone.
        if (ms == 0 || ms >= 86400000)
            return shortDate(d);
        // A serial under 1 is a time with no day, so it shows only the time: 0.25 gives
        // "06:00:00".
        return number < 1 ? time : shortDate(d) + QLatin1Char(' ') + time;
    }
    }
    // Reached only for a kind value outside the enumerators.
    return {};
}

// The message is kept twice: as the runtime_error's what() in UTF-8, and as a QString for
// message().
WorkbookError::WorkbookError(int code, const QString& message)
    : std::runtime_error(message.toStdString()), code_(code), message_(message)
{
}

namespace detail {

QString Book::label() const
{
    // Every failure message names the book by this label: the file name, or the fixed name Kitap1
    // for a created book that has no path yet.
    return path.empty() ? QStringLiteral("Kitap1") : fromPath(path.filename());
}

void Book::fail(int code, const QString& what) const
{
    // Always throws, so callers treat a call to fail as the end of their own path.
    throw WorkbookError(code, what);
}

void Book::failUnreadable(const std::string& what) const
{
    // Corrupt XML or zip content is reported under the TypeMismatch number, with the reader's own
    // detail in parentheses.
    fail(error_no::TypeMismatch,
         QStringLiteral("%1 dosyası okunamadı: içeriği bozuk (%2).").arg(label(), QString::fromStdString(what)));
}

// Must be called from inside a catch handler: the bare throw rethrows the exception being handled,
// and with none active it calls std::terminate. A WorkbookError passes through unchanged. Limit
// failures and bad_alloc become OutOfMemory, XML and zip failures become the unreadable-content
// message, and anything else becomes TypeMismatch.
void Book::failFromCurrent() const
{
    try {
        throw;
    } catch (const WorkbookError&) {
        throw;
    } catch (const LimitFailure& e) {
        fail(error_no::OutOfMemory,
             QStringLiteral("%1 dosyası okunamadı: %2.").arg(label(), QString::fromStdString(e.what())));
    } catch (const XmlFailure& e) {
        failUnreadable(e.what());
    } catch (const ZipFailure& e) {
        failUnreadable(e.what());
    } catch (const std::bad_alloc&) {
        fail(error_no::OutOfMemory, QStringLiteral("%1 dosyası okunamadı: bellek yetmedi.").arg(label()));
    } catch (...) {
        fail(error_no::TypeMismatch,
             QStringLiteral("%1 dosyası okunamadı: beklenmeyen bir hata oluştu.").arg(label()));
    }
}

void Book::parseKept(pugi::xml_document& doc, const std::string& part)
{
    // The inflated text is charged only while it is parsed: `text` gives it back when this
    // function returns, whether or not parsing succeeded.
    Charge text(budget.get(), part);
    const Inflated xml = zip->read(part, &text);
    Charge tree(budget.get(), part);
    parsePart(doc, xml.view(), part, &tree);
    // The tree's charge is kept only after parsePart succeeded, because `doc` outlives this call.
    // If parsing throws, the destructor of `tree` releases it.
    tree.keep();
}

Sheet& Book::wrap(std::unique_ptr<SheetModel> m)
{
    // Sheets live in unique_ptrs so the references handed out stay valid when the vector grows.
    // The plain new is needed because Sheet's constructor is private and only Book is its friend,
    // so make_unique could not reach it.
    sheets.push_back(std::unique_ptr<Sheet>(new Sheet(*this, std::move(m))));
    return *sheets.back();
}

} // namespace detail

namespace {

// The raw package size is charged straight to the budget, with no Charge object, so it stays
// counted for the book's whole life. readPackage runs outside the try because it maps its own
// failures.
std::unique_ptr<Book> bookFrom(std::string bytes, const std::filesystem::path& path, const detail::WorkbookLimits& limits)
{
    auto book = std::make_unique<Book>();
    book->path = path;
    book->budget = std::make_shared<detail::Budget>(limits);
    try {
        // The size is charged before the bytes are moved into the reader, and a package past the
        // memory limit is refused before any parsing.
        book->budget->charge(bytes.size(), fromPath(path.filename()).toStdString());
        book->zip = std::make_unique<detail::ZipReader>(std::move(bytes));
    } catch (const detail::ZipFailure&) {
        // A ZipFailure here means the bytes are not a zip archive at all, which is reported as
        // "not a valid Excel workbook" rather than as corrupt content.
        book->fail(error_no::TypeMismatch,
                   QStringLiteral("%1 dosyası açılamadı: geçerli bir Excel çalışma kitabı değil.").arg(book->label()));
    } catch (...) {
        book->failFromCurrent();
    }
    book->readPackage();
    return book;
}

} // namespace

Workbook::Workbook(std::unique_ptr<detail::Book> book) : book_(std::move(book)) {}
// These are defaulted here, where Book is a complete type, because unique_ptr<Book> needs that
// type to destroy it and the header only declares Book.
Workbook::Workbook(Workbook&&) noexcept = default;
Workbook& Workbook::operator=(Workbook&&) noexcept = default;
Workbook::~Workbook() = default;

Workbook Workbook::open(const std::filesystem::path& file)
{
    const QString name = fromPath(file.filename());
    // With `ec`, the filesystem calls report errors instead of throwing. A failed exists check
    // returns false and is reported as FileNotFound.
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        throw WorkbookError(error_no::FileNotFound,
                            QStringLiteral("%1 dosyası bulunamadı (%2).").arg(name, fromPath(file)));
    if (std::filesystem::is_directory(file, ec))
        throw WorkbookError(error_no::PathFileAccess, QStringLiteral("%1 bir dosya değil, klasör.").arg(name));
    // The package stays in memory while the workbook is open: it counts against the
    // workbook's memory limit, and a file past it is not read at all.
    const detail::WorkbookLimits limits = detail::WorkbookLimits::fromSettings();
    std::ifstream in(file, std::ios::binary);
    std::string bytes;
    try {
        if (in) {
            // The size is found by seeking to the end and back, so the buffer can be allocated
            // once.
            in.seekg(0, std::ios::end);
            const std::streamoff size = in.tellg();
            in.seekg(0, std::ios::beg);
            // The size is checked before allocating, so an oversized file is never read. A tellg
            // failure gives -1, which skips both the check and the read.
            if (size >= 0 && size_t(size) > limits.memoryBytes)
                throw WorkbookError(error_no::OutOfMemory,
                                    QStringLiteral("%1 dosyası okunamadı: dosya, çalışma kitabının bellek sınırından (%2) büyük.")
                                        .arg(name, QString::fromStdString(detail::mebibytes(limits.memoryBytes))));
            if (size >= 0) {
                // A bad_alloc from this resize becomes the OutOfMemory error below.
                bytes.resize(size_t(size));
                in.read(bytes.data(), size);
            }
        }
    } catch (const std::bad_alloc&) {
        throw WorkbookError(error_no::OutOfMemory, QStringLiteral("%1 dosyası okunamadı: bellek yetmedi.").arg(name));
    }
    // A failed open, seek or short read leaves the stream failed, and all of these are reported as
    // PathFileAccess.
    if (!in)
        throw WorkbookError(error_no::PathFileAccess, QStringLiteral("%1 dosyasına erişilemedi.").arg(name));
    return Workbook(bookFrom(std::move(bytes), file, limits));
}

Workbook Workbook::create(const QString& firstSheetName)
{
    // The new package is built as zip bytes in memory and then read back through the same path as
    // a file. Because its path is empty, save() refuses it until saveAs gives it one.
    return Workbook(bookFrom(detail::newPackageBytes(firstSheetName), {}, detail::WorkbookLimits::fromSettings()));
}

QStringList Workbook::sheetNames() const
{
    QStringList names;
    for (const auto& s : book_->sheets)
        names << s->name();
    return names;
}

// An exact match wins first, and only then is a case-insensitive match tried. For example, "veri"
// finds a sheet named "Veri" only when no sheet is named exactly "veri".
Sheet& Workbook::sheet(const QString& name)
{
    Sheet* found = nullptr;
    for (const auto& s : book_->sheets)
        if (s->name() == name) {
            found = s.get();
            break;
        }
    if (!found)
        for (const auto& s : book_->sheets)
            if (s->name().compare(name, Qt::CaseInsensitive) == 0) {
                found = s.get();
                break;
            }
    if (!found)
        book_->fail(error_no::Subscript,
                    QStringLiteral("%1 çalışma kitabında \"%2\" adlı sayfa yok.").arg(book_->label(), name));
    // Every lookup passes the model through loadSheet before the reference is returned.
    book_->loadSheet(Book::modelOf(*found));
    return *found;
}

Sheet& Workbook::sheet(int position1)
{
    // Positions count from 1, as in Excel's Worksheets(n). 0 or a number past the count is a
    // Subscript error.
    if (position1 < 1 || position1 > int(book_->sheets.size()))
        book_->fail(error_no::Subscript,
                    QStringLiteral("%1 çalışma kitabında %2. sayfa yok.").arg(book_->label()).arg(position1));
    Sheet& s = *book_->sheets[size_t(position1 - 1)];
    book_->loadSheet(Book::modelOf(s));
    return s;
}

Sheet& Workbook::addSheet(const QString& name)
{
    // Characters that a sheet name may not contain.
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    // A name is refused when it is blank after trimming, longer than 31 characters, or starts or
    // ends with an apostrophe. For example, "Veri'" is refused.
    bool bad = name.trimmed().isEmpty() || name.size() > 31 || name.startsWith(QLatin1Char('\''))
               || name.endsWith(QLatin1Char('\''));
    for (const QChar ch : name)
        bad = bad || forbidden.contains(ch);
    if (bad)
        book_->fail(error_no::AppDefined, QStringLiteral("\"%1\" geçerli bir sayfa adı değil.").arg(name));
    // Duplicates are compared ignoring case, so "veri" is refused while "Veri" exists.
    for (const auto& s : book_->sheets)
        if (s->name().compare(name, Qt::CaseInsensitive) == 0)
            book_->fail(error_no::AppDefined,
                        QStringLiteral("%1 çalışma kitabında \"%2\" adlı bir sayfa zaten var.").arg(book_->label(), name));
    return book_->newSheet(name);
}

namespace {
// Drops a namespace prefix, so "x:sheet" and "sheet" compare alike.
const char* localName(const char* name)
{
    const char* colon = std::strrchr(name, ':');
    return colon ? colon + 1 : name;
}

// Returns a null node when no child matches or when `parent` itself is null, since a null pugi
// node has no children.
pugi::xml_node childNamed(pugi::xml_node parent, const char* local)
{
    for (pugi::xml_node c : parent.children())
        if (std::strcmp(localName(c.name()), local) == 0)
            return c;
    return {};
}
} // namespace

Sheet& Workbook::insertSheetBeforeActive(const QString& name)
{
    pugi::xml_node root = book_->workbookXml.document_element();
    pugi::xml_node views = childNamed(root, "bookViews");
    pugi::xml_node view = childNamed(views, "workbookView");
    const size_t before = book_->sheets.size();
    // The active index is read before addSheet appends the new sheet. Missing bookViews,
    // workbookView or activeTab nodes read as 0, and the value is clamped to the last old sheet:
    // with three sheets, an activeTab of 7 gives 2.
    const size_t active = before == 0 ? 0 : std::min<size_t>(view.attribute("activeTab").as_uint(0), before - 1);
    Sheet& added = addSheet(name);
    // With no earlier sheet, the new one is already first and there is nothing to move.
    if (before == 0)
        return added;

    pugi::xml_node sheetsNode = childNamed(root, "sheets");
    std::vector<pugi::xml_node> nodes;
    for (pugi::xml_node s : sheetsNode.children())
        if (std::strcmp(localName(s.name()), "sheet") == 0)
            nodes.push_back(s);
    // The XML element is moved only when the workbook part lists exactly as many sheet elements as
    // the book has models, so that index `active` names the same sheet in both lists.
    if (nodes.size() == book_->sheets.size() && active < nodes.size() - 1)
        sheetsNode.insert_move_before(nodes.back(), nodes[active]);
    // Moves the new, last model to the active index and shifts the rest right. For example, A,B,C
    // with active 1 becomes A,new,B,C, keeping the model order equal to the XML order.
    std::rotate(book_->sheets.begin() + std::ptrdiff_t(active), book_->sheets.end() - 1, book_->sheets.end());

    if (!views) {
        // A workbook without bookViews gets one placed before <sheets>.
        views = root.insert_child_before("bookViews", sheetsNode);
        view = views.append_child("workbookView");
    }
    if (!view.attribute("activeTab"))
        view.append_attribute("activeTab");
    // The new sheet now sits at the old active index, so writing that same index makes it the
    // active sheet.
    view.attribute("activeTab") = unsigned(active);
    book_->packageChanged = true;
    return added;
}

void Workbook::save()
{
    // Only a created book has no path.
    if (book_->path.empty())
        book_->fail(error_no::InvalidCall,
                    QStringLiteral("%1 henüz bir dosyaya kaydedilmedi; önce bir dosya adı verilmeli.").arg(book_->label()));
    saveAs(book_->path);
}

void Workbook::saveAs(const std::filesystem::path& file)
{
    // A WorkbookError passes through unchanged. A bad_alloc names the target file, while
    // failFromCurrent names the book by its label.
    try {
        book_->save(file);
    } catch (const WorkbookError&) {
        throw;
    } catch (const std::bad_alloc&) {
        book_->fail(error_no::OutOfMemory,
                    QStringLiteral("%1 kaydedilemedi: bellek yetmedi.").arg(fromPath(file.filename())));
    } catch (...) {
        // Sheets read on demand while saving report their own failures.
        book_->failFromCurrent();
    }
}

std::filesystem::path Workbook::path() const
{
    return book_->path;
}

bool isOpenInSpreadsheet(const std::filesystem::path& file)
{
    const std::filesystem::path folder = file.parent_path();
    const QString name = fromPath(file.filename());
    std::error_code ec;
    // Any filesystem error sets `ec` and counts as no lock file.
    auto present = [&](const QString& lockName) { return std::filesystem::exists(folder / toPath(lockName), ec); };
    // Checks for Excel's owner file, then LibreOffice's lock file.
    if (present(QStringLiteral("~$") + name) || present(QStringLiteral(".~lock.") + name + QLatin1Char('#')))
        return true;
    // Excel shortens a long name's owner file by its first two letters.
    const QString base = fromPath(file.stem());
    // Only stems of at least 8 characters are checked for the shortened form: "ABCDEFGH.xlsx" is
    // also found through "~$CDEFGH.xlsx".
    return base.size() >= 8 && present(QStringLiteral("~$") + name.mid(2));
}

} // namespace kuvela
