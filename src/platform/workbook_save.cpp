// Saving: the changed parts into a new package, written beside the target and renamed
// over it, so the old file stays whole until the new one is complete.
#include "platform/paths.h"
#include "platform/workbook_internal.h"
#include "platform/workbook_testing.h"
#include "platform/workbook_xml.h"
#include "platform/write_failure.h"

#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace kuvela {

namespace detail {

namespace {

// Empty unless set by setBeforeReplaceHookForTests; it is called with the temporary path just
// before the rename, and anything it throws abandons the save.
std::function<void(const std::filesystem::path&)>& beforeReplaceHook()
{
    static std::function<void(const std::filesystem::path&)> hook;
    return hook;
}

// On Unix the folder is fsynced so that the rename itself reaches the disk. If the folder cannot
// be opened this is silently skipped, and on other platforms it does nothing.
void syncFolder([[maybe_unused]] const std::filesystem::path& folder)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#endif
}

// The temporary file a save of `name` writes first: ".<name>.<8 hex digits>.tmp".
QString tempFileName(const QString& name, quint32 number)
{
    // The number is lowercase hexadecimal padded to 8 digits, so "a.xlsx" with 255 gives
    // ".a.xlsx.000000ff.tmp".
    return QStringLiteral(".%1.%2.tmp").arg(name).arg(number, 8, 16, QLatin1Char('0'));
}

bool isTempFileName(const QString& name, const QString& candidate)
{
    const QString head = u'.' + name + u'.';
    const QString tail = QStringLiteral(".tmp");
    // The exact length plus the head and tail rule out any other name, and only lowercase hex
    // digits are taken, matching what tempFileName writes.
    if (candidate.size() != head.size() + 8 + tail.size() || !candidate.startsWith(head) || !candidate.endsWith(tail))
        return false;
    const QStringView number = QStringView(candidate).mid(head.size(), 8);
    return std::all_of(number.begin(), number.end(),
                       [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'); });
}

// Writes `bytes` to a new file in the target's folder and renames it over the target.
// On any failure the temporary file is gone and the target untouched.
void replaceFile(const std::filesystem::path& target, const std::string& bytes, const QString& name)
{
    const std::filesystem::path folder = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        throw WorkbookError(76, QStringLiteral("%1 kaydedilemedi: klasör bulunamadı (%2).").arg(name, fromPath(folder)));

    QFile out;
    std::filesystem::path temp;
    // NewOnly refuses an existing file, so a name collision tries a fresh random name. Any other
    // open failure throws at once, and 20 collisions end with the throw below.
    for (int attempt = 0; attempt < 20; ++attempt) {
        temp = folder / toPath(tempFileName(name, QRandomGenerator::global()->generate()));
        out.setFileName(fromPath(temp));
        if (out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            break;
        if (std::filesystem::exists(temp, ec))
            continue;
        throw WorkbookError(error_no::PathFileAccess,
                            QStringLiteral("%1 kaydedilemedi: klasöre yazılamıyor (%2).").arg(name, out.errorString()));
    }
    if (!out.isOpen())
        throw WorkbookError(error_no::PathFileAccess, QStringLiteral("%1 kaydedilemedi: geçici dosya açılamadı.").arg(name));

    auto abandon = [&](const QString& why) {
        out.close();
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        throw WorkbookError(error_no::PathFileAccess, QStringLiteral("%1 kaydedilemedi: %2").arg(name, why));
    };
    // From here on, any failure removes the temporary file before it throws.
    if (out.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) || !out.flush())
        abandon(unwritableFileReason(out.errorString()));
#ifdef Q_OS_UNIX
    // The data must be on the disk before the rename makes it the target.
    if (::fsync(out.handle()) != 0)
        abandon(QStringLiteral("dosya diske yazılamadı."));
#endif
    out.close();
    // Closing can report a write error that came late.
    if (out.error() != QFileDevice::NoError)
        abandon(out.errorString());
    // A replaced file keeps who may read it.
    if (std::filesystem::exists(target, ec))
        std::filesystem::permissions(temp, std::filesystem::status(target, ec).permissions(), ec);
    try {
        if (beforeReplaceHook())
            beforeReplaceHook()(temp);
    } catch (const std::exception& e) {
        abandon(QString::fromStdString(e.what()));
    }
    std::filesystem::rename(temp, target, ec);
    if (ec)
        abandon(QString::fromStdString(ec.message()));
    syncFolder(folder);
}

} // namespace

// Book state is updated only after replaceFile succeeds, so a failed save leaves every change
// marked for the next attempt.
void Book::save(const std::filesystem::path& target)
{
    const QString name = fromPath(target.filename());
    if (isOpenInSpreadsheet(target))
        throw WorkbookError(error_no::PathFileAccess,
                            QStringLiteral("%1 şu anda bir tablo programında açık. Lütfen dosyayı kapatıp yeniden deneyin.").arg(name));

    ZipEdit edit;
    // The sheets are put first, so written[i] matches edit.put[i]; styles and package parts come
    // after them.
    std::vector<SheetModel*> written; // edit.put's first entries, in order
    for (const auto& s : sheets) {
        SheetModel& m = modelOf(*s);
        if (m.loaded && m.changed) {
            edit.put.emplace_back(m.part, writeSheet(m));
            written.push_back(&m);
        }
    }
    if (styles.changed()) {
        ensureStylesPart();
        edit.put.emplace_back(stylesPart, styles.print());
    }
    if (dropCalcChain) {
        std::string stored;
        if (zip->find(calcChainPart, &stored))
            edit.remove.push_back(stored);
    }
    if (packageChanged) {
        std::string stored = "[Content_Types].xml";
        // The result of find is not checked, and the part is put under whatever `stored` holds
        // after the call.
        zip->find(stored, &stored);
        edit.put.emplace_back(stored, printPart(contentTypes));
        edit.put.emplace_back(workbookPart, printPart(workbookXml));
        edit.put.emplace_back(workbookRelsPart, printPart(workbookRels));
    }

    std::string bytes;
    try {
        bytes = zip->rebuild(edit);
    } catch (const ZipFailure& e) {
        throw WorkbookError(error_no::PathFileAccess, QStringLiteral("%1 kaydedilemedi: %2").arg(name, QString::fromStdString(e.what())));
    }
    replaceFile(target, bytes, name);

    // The saved package is what later edits start from, the written sheets' parts too.
    for (size_t i = 0; i < written.size(); ++i) {
        // Each written sheet's `around` is rebuilt from the bytes just saved.
        written[i]->around = SheetAround::of(edit.put[i].second);
    }
    // The saved bytes become the package that later saves rebuild from.
    zip = std::make_unique<ZipReader>(std::move(bytes));
    for (const auto& s : sheets) {
        SheetModel& m = modelOf(*s);
        m.changed = m.colsChanged = false;
    }
    styles.markSaved();
    packageChanged = false;
    if (dropCalcChain) {
        calcChainPart.clear();
        dropCalcChain = false;
    }
    path = target;
}

void setBeforeReplaceHookForTests(std::function<void(const std::filesystem::path& temp)> hook)
{
    beforeReplaceHook() = std::move(hook);
}

} // namespace detail

// Matching files are collected first and removed afterwards, so the folder is not changed while it
// is iterated. Only regular files count, links are not followed, an error on an entry ends the
// scan, and failed removals are ignored.
void removeSaveLeftovers(const std::filesystem::path& file)
{
    namespace fs = std::filesystem;
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const QString name = fromPath(file.filename());
    std::vector<fs::path> leftovers;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->symlink_status(ec).type() == fs::file_type::regular &&
            detail::isTempFileName(name, fromPath(it->path().filename())))
            leftovers.push_back(it->path());
    for (const fs::path& leftover : leftovers)
        fs::remove(leftover, ec);
}

} // namespace kuvela
