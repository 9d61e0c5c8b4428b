/*
 * Runs the setup's install road. It reads the browser's version and works out which driver build
 * serves it, then makes the program folder tree and provides a driver, either the system's own or
 * a downloaded package. After that it copies missing components, the program, its workbook and
 * logo, writes a desktop entry, offers libraries for registration and records the driver's major.
 * Every step after the folder tree appends its failures to RoadResult::failed instead of stopping,
 * so one run reports everything that went wrong; only a missing browser or a program folder that
 * cannot be made ends the road early. The text12 to text14 fields carry the summary text for the
 * setup window.
 */
#include "setup/install_road.h"

#include "platform/dialogs.h"
#include "platform/error_numbers.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/zip_archive.h"
#include "setup/desktop_entry.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <algorithm>
#include <chrono>
#include <future>

namespace kuvela::setup {

namespace fs = std::filesystem;

namespace {

// The same file name DriverMaintenanceConfig::versionFile reads, so the program finds the major
// written here.
const QString kVersionFileName = QStringLiteral("ChromeDriverVersiyon.txt");

void inform(const QString& text, const QString& title = setupTitle())
{
    msgBox(text, MsgIcon::Information, title);
}

QString failureText(int number)
{
    return QStringLiteral("Kurulum sırasında hata oluştu ! Hata No: ") + QString::number(number);
}

// Copies beside the target and renames over it: a running program keeps its old file,
// and a failed copy never leaves half a file under the target's name.
bool copyWhole(const fs::path& source, const fs::path& target)
{
    std::error_code ec;
    // A missing source fails before any temporary file is made.
    if (!fs::is_regular_file(source, ec))
        return false;
    fs::path fresh = target;
    fresh += ".kur-yeni";
    fs::copy_file(source, fresh, fs::copy_options::overwrite_existing, ec);
    if (!ec)
        // A delivery on read-only media must not leave a workbook the program cannot save.
        fs::permissions(fresh, fs::status(source).permissions() | fs::perms::owner_write, fs::perm_options::replace,
                        ec);
    if (!ec)
        fs::rename(fresh, target, ec);
    // An error from the copy, the permission change or the rename lands here; the temporary is
    // removed so nothing is left under the .kur-yeni name.
    if (ec) {
        std::error_code ignored;
        fs::remove(fresh, ignored);
        return false;
    }
    return true;
}

// The program folder and each of its sub-folders that is missing; existing ones and
// their files stay as they are. False when the program folder itself could not be made:
// nothing else can go in then.
bool makeFolderTree(const SetupPlaces& places, QStringList& failed)
{
    std::error_code ec;
    fs::create_directories(places.programFolder(), ec);  // a desktop folder not made yet is made with it
    if (!fs::is_directory(places.programFolder(), ec)) {
        failed << QStringLiteral("Program klasörü oluşturulamadı: ") + fromPath(places.programFolder());
        return false;
    }
    // A sub-folder that cannot be made is reported but does not stop the others, since the program
    // folder itself exists.
    for (const char* name : {"Firmalarım", "Data", "prgDosyaları", "Raporlar", "Yedek"}) {
        const fs::path folder = places.programFolder() / toPath(QString::fromUtf8(name));
        fs::create_directories(folder, ec);
        if (!fs::is_directory(folder, ec))
            failed << QStringLiteral("Klasör oluşturulamadı: ") + fromPath(folder);
    }
    return true;
}

// The window keeps painting while the package comes.
HttpResult download(const QString& address, const fs::path& target, const HttpOptions& options)
{
    // The task captures by reference; that holds because get() is called before this function
    // returns, so address, target and options outlive it.
    auto pending = std::async(std::launch::async, [&] { return Http::get(address, target, options); });
    // Events are pumped every 30 ms with user input held back, so nothing in the window can be
    // clicked while the download runs.
    while (pending.wait_for(std::chrono::milliseconds(30)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return pending.get();
}

// A BrowserDriver setting wins after trimming; otherwise the PATH search, and last a fixed
// /usr/bin/chromedriver, so the caller always gets a program to query.
QString systemDriverProgram(const SetupSettings& settings)
{
    if (!settings.systemDriver.trimmed().isEmpty())
        return settings.systemDriver.trimmed();
    const QString found = QStandardPaths::findExecutable(QStringLiteral("chromedriver"));
    return found.isEmpty() ? QStringLiteral("/usr/bin/chromedriver") : found;
}

// Downloads and unpacks the listed build into the delivery's driver folder; true when
// it brought a driver for this browser.
bool fetchDriver(const SetupContext& context, const QString& build, RoadResult& result)
{
    const SetupSettings& s = context.settings;
    // The address is storage/build/package: storage S, build 112.0.5615.49 and package P give
    // S/112.0.5615.49/P.
    result.driverAddress = s.storage + u'/' + build + u'/' + s.package;
    const fs::path archive = context.places.driverFolder() / toPath(s.package);
    const HttpResult got = download(result.driverAddress, archive, s.http);
    if (!got.ok()) {
        // A real HTTP status other than 200 is shown as the error number; status 0 or 200 with a
        // failure means the transfer failed otherwise, and its errorNumber is shown instead.
        if (got.status != 0 && got.status != 200) {
            inform(failureText(int(got.status)));
            result.failed << QStringLiteral("Chrome sürücüsü indirilemedi (Hata No: %1): %2")
                                 .arg(got.status)
                                 .arg(result.driverAddress);
        } else {
            // Path-not-found and access errors mean the file could not be saved, so the user is
            // pointed at the driver folder rather than the network.
            const bool local = got.errorNumber == error_no::PathNotFound || got.errorNumber == error_no::PathFileAccess;
            inform(local ? QStringLiteral("Driver kaydedilemiyor. Klasörün varlığını/izinlerini kontrol ediniz! Hata No: ") +
                               QString::number(got.errorNumber)
                         : failureText(got.errorNumber));
            result.failed << QStringLiteral("Chrome sürücüsü indirilemedi (Hata No: %1): %2")
                                 .arg(got.errorNumber)
                                 .arg(got.error);
        }
        return false;
    }
    try {
        // Unpacked in place into the driver folder, where the driver is then expected at the
        // package member's name.
        Zip::extractAll(archive, context.places.driverFolder());
    } catch (const ZipError& e) {
        inform(failureText(e.code()));
        result.failed << QStringLiteral("Chrome sürücüsü açılamadı (Hata No: %1): %2").arg(e.code()).arg(e.message());
        return false;
    }
    const fs::path driver = context.places.driverFolder() / toPath(s.member);
    // The unpacked member must be an owner-executable file whose own version has the browser's
    // major.
    if (const auto fault = packagedDriverFault(driver, s.member, result.major)) {
        // Left beside install.sh it would be linked in as if it served.
        std::error_code ec;
        fs::remove(driver, ec);
        inform(failureText(fault->errorNumber));
        result.failed << QStringLiteral("Chrome sürücüsü kullanılamıyor (Hata No: %1): %2")
                             .arg(fault->errorNumber)
                             .arg(fault->text);
        return false;
    }
    return true;
}

// The listed build for the browser, "" when there is none (said here, before anything is made).
QString listedBuild(const SetupContext& context, const RoadResult& result)
{
    const SetupSettings& s = context.settings;
    // Only the Table strategy looks up a build; for any other strategy an empty build comes back
    // without a message.
    if (s.strategy != SetupSettings::DriverStrategy::Table)
        return {};
    const QString build = driverBuildFor(setupDriverTable(), result.major);
    // An unlisted major is told to the user, but the road goes on: provideDriver treats an empty
    // build as nothing to fetch.
    if (build.isEmpty())
        msgBox(QStringLiteral(" Chrome Tarayıcı versiyonu 100.x ile 112.x arası destekleniyor. Sizin versiyonunuz: ") +
                   result.fullVersion + QStringLiteral(" lütfen destek isteyiniz. ") + s.supportMail,
               MsgIcon::None, QStringLiteral("KuvelaKur"));
    return build;
}

// True when the driver-version file may be written: a driver matching the browser is
// there, or the browser's major has no listed build (the record is kept for it too).
bool provideDriver(const SetupContext& context, const QString& build, RoadResult& result)
{
    const SetupSettings& s = context.settings;
    if (s.strategy == SetupSettings::DriverStrategy::System) {
        // The system driver's major must equal the browser's: driver 112.0.x with browser 112.0.y
        // passes, driver 111 with browser 112 is reported.
        if (browserMajor(installedDriverVersion(systemDriverProgram(s))) == result.major)
            return true;
        inform(QStringLiteral(" Chrome sürücüsü bulunamadı veya sürümü uyuşmuyor ! chromium-driver paketini kurunuz. "
                              "Tarayıcı sürümünüz: ") +
               result.fullVersion);
        result.failed << QStringLiteral("Chrome sürücüsü bulunamadı veya sürümü uyuşmuyor: ") +
                             systemDriverProgram(s);
        return false;
    }
    // An empty build skips the download and still counts as ready, so the major is recorded; a
    // listed build counts only when fetchDriver brought a fitting driver.
    return build.isEmpty() || fetchDriver(context, build, result);
}

void offerDriverScript(const SetupContext& context, RoadResult& result)
{
    // No is the default answer; anything but Yes skips the script.
    if (msgBox(QStringLiteral("Chrome bağlantı ayarları şimdi yapılsın mı ? (EVET önerilir.)"), MsgIcon::Question,
               setupTitle(), MsgButtons::YesNo, MsgResult::No) != MsgResult::Yes)
        return;
    const fs::path script = context.places.driverFolder() / "install.sh";
    std::error_code ec;
    // A missing script gives FileNotFound without starting sh; otherwise the launcher's number is
    // taken, where 0 means started.
    const int number = fs::is_regular_file(script, ec)
        ? context.launcher->startDetached(QStringLiteral("sh"), {fromPath(script)}, context.places.driverFolder())
        : error_no::FileNotFound;
    if (number != 0)
        result.failed << QStringLiteral("Chrome bağlantı ayarları başlatılamadı (Hata No: %1): %2")
                             .arg(number)
                             .arg(fromPath(script));
}

void copyItem(const fs::path& source, const fs::path& target, const QString& what, QStringList& failed)
{
    std::error_code ec;
    // A missing source and a failed copy are reported with different wording, both under the
    // item's label.
    if (!fs::is_regular_file(source, ec))
        failed << what + QStringLiteral(" bulunamadı: ") + fromPath(source);
    else if (!copyWhole(source, target))
        failed << what + QStringLiteral(" kopyalanamadı: ") + fromPath(target);
}

void copyProgramFiles(const SetupContext& context, RoadResult& result)
{
    const SetupPlaces& p = context.places;
    // The program is copied unconditionally; its absence in the delivery is reported as a failure,
    // unlike the updater below.
    copyItem(p.delivery / toPath(kProgramName), p.programFolder() / toPath(kProgramName), QStringLiteral("Program"),
             result.failed);
    // The updater is not part of every delivery; without it there is nothing to copy.
    const fs::path updater = p.delivery / toPath(kUpdaterName);
    std::error_code ec;
    if (fs::exists(updater, ec))
        copyItem(updater, p.programFolder() / toPath(kUpdaterName), QStringLiteral("Güncelleyici"), result.failed);
    else
        result.absent << kUpdaterName;

    const fs::path workbook = p.programFolder() / "Data" / "DATA.xlsx";
    // An existing workbook is never overwritten: the user is told and the delivery's copy is not
    // used.
    if (fs::exists(workbook, ec))
        inform(QStringLiteral("Eski bir Veritabanı dosyası tespit edildi, veri kaybı olmaması için eski dosyanız "
                              "korunacaktır."),
               kCurVers + QStringLiteral("Kuvela "));
    else
        copyItem(p.delivery / "DATA.xlsx", workbook, QStringLiteral("Veritabanı"), result.failed);

    // The logo goes into programFiles, not into the program folder itself.
    copyItem(p.delivery / "KuvelaLogo.jpg", p.programFiles() / "KuvelaLogo.jpg", QStringLiteral("Logo"), result.failed);
}

void makeShortcut(const SetupPlaces& p, QStringList& failed)
{
    const fs::path entry = p.desktop / toPath(kShortcutName);
    const QString text = desktopEntryText(QStringLiteral("Kuvela"), QStringLiteral("eBelge Movraanı"),
                                          fromPath(p.programFolder() / toPath(kProgramName)));
    // The entry points at the program in the program folder; a failed write is listed but does not
    // stop the road.
    if (!writeDesktopEntry(entry, text))
        failed << QStringLiteral("Masaüstü kısayolu yazılamadı: ") + fromPath(entry);
}

// Copies every installed program file into the system folder and offers each library
// for registration; a copy that fails ends this step.
void regMovraComponents(const SetupContext& context, QStringList& failed)
{
    ComponentLayer& layer = *context.components;
    // Where the layer does not register components, the whole step is passed over without a
    // message.
    if (!layer.registers())
        return;
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(context.places.programFiles(), ec))
        if (e.is_regular_file())
            files.push_back(e.path());
    // Sorted so that copying and the questions follow file-name order on every run.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files)
        if (!layer.copyToSystem(f)) {
            failed << QStringLiteral("Sistem klasörüne kopyalanamadı: C:\\Windows\\") + layer.systemFolderName()
                    + fromPath(f.filename());
            return;
        }
    for (const fs::path& f : files) {
        const QString name = fromPath(f.filename());
        // The type is the name's last three characters upper-cased, so a.dll and B.OCX both
        // qualify; other files are copied but not offered.
        const QString kind = name.right(3).toUpper();
        if (kind != QLatin1String("DLL") && kind != QLatin1String("OCX"))
            continue;
        msgBox(QStringLiteral("Registering işlemleri başlatılıyor ..."), MsgIcon::None, setupTitle());
        // A library is registered only on an explicit Yes; No is the default.
        if (msgBox(name + QStringLiteral(" Register edilsin mi ? (EVET önerilir)"), MsgIcon::Question, setupTitle(),
                   MsgButtons::YesNo, MsgResult::No) == MsgResult::Yes)
            layer.registerComponent(name);
    }
    msgBox(QStringLiteral("Registering işlemleri tamamlandı ..."), MsgIcon::None, setupTitle());
}

} // namespace

SetupSettings SetupSettings::fromEnvironment()
{
    const Settings env = Settings::environmentOnly();
    SetupSettings s;
    // Only the word table, in any letter case, selects the Table strategy; any other value keeps
    // the struct's default.
    if (env.text(setting::DriverStrategy).toLower() == QLatin1String("table"))
        s.strategy = DriverStrategy::Table;
    s.storage = env.text(setting::DriverStorage);
    s.package = env.text(setting::DriverPackage);
    s.member = env.text(setting::DriverMember);
    // Without them the setup searches for a browser and a driver of its own.
    s.browser = env.given(setting::BrowserBinary).value_or(QString());
    s.systemDriver = env.given(setting::BrowserDriver).value_or(QString());
    s.supportMail = env.text(setting::SupportMailbox);
    s.http = HttpOptions::fromSettings();
    return s;
}

std::vector<DriverBuild> setupDriverTable()
{
    std::vector<DriverBuild> table = standardDriverTable();
    // The setup replaces only the 109 row's build; every other row stays as standardDriverTable
    // gives it.
    for (DriverBuild& b : table)
        if (b.major == QLatin1String("109"))
            b.build = QStringLiteral("109.0.5414.74");
    return table;
}

ScanResult scanComponents(const ComponentLayer& components)
{
    ScanResult scan;
    const QStringList& names = componentNames();
    // Walks scan.boxes by index, so componentNames must hold at least that many names; only the
    // boxes of absent components get their names.
    for (int i = 0; i < int(scan.boxes.size()); ++i)
        if (!components.isPresent(names[i])) {
            scan.boxes[size_t(i)] = names[i];
            scan.missing << names[i];
        }
    if (!scan.missing.isEmpty()) {
        scan.text12 = QStringLiteral("Kuvela çalışabilmek için bazı Windows bileşenlerine ihtiyaç duyar. Sisteminizde "
                                     "mevcut olmayan bileşenler aşağıya listelendi.");
        scan.text13 = QStringLiteral("\n") + scan.missing.join(u'\n');  // the list starts with an empty line
        scan.text14 = QStringLiteral("Bu dosyaları sistem klasörüne ekleyebilmesi için , KuvelaKur'un 'YÖNETİCİ' "
                                     "yetkisiyle başlatılmış olması gerekir. Bunu yapmadıysanız Kur'dan çıkıp yeniden "
                                     "başlatınız.");
    } else {
        scan.text12 = QStringLiteral("Kur sisteminizi taradı, Kuvela'in çalışması için gerekli Windows bileşenleri "
                                     "sisteminizde mevcut.");
        scan.text14 = QStringLiteral("Bir sonraki kurulum aşamasına geçmek için Devam butonunu tıklayın.");
    }
    return scan;
}

RoadResult runInstallRoad(const SetupContext& context, const QStringList& missing)
{
    RoadResult result;
    // An empty version means no browser was found; the road ends with ended set, before any folder
    // is made.
    result.fullVersion = browserVersion(context.settings.browser);
    if (result.fullVersion.isEmpty()) {
        inform(QStringLiteral(" Chrome yüklü değil ! Öncelikle Chrome Browser kurulumu yapınız. Daha sonra KuvelaKur "
                              "'u yeniden çalıştırınız."));
        result.ended = true;
        return result;
    }
    result.major = browserMajor(result.fullVersion);
    const QString build = listedBuild(context, result);

    // The desktop is read again on a copy, so the caller's context keeps its places and only this
    // run uses the fresh desktop.
    SetupContext c = context;
    c.places.readDesktopAgain();
    const SetupPlaces& p = c.places;
    result.desktop = p.desktop;
    // Without the program folder nothing else could be placed, so the road stops with the failures
    // as its text.
    if (!makeFolderTree(p, result.failed)) {
        result.stopped = true;
        result.text12 = QStringLiteral("Kurulum tamamlanamadı !");
        result.text13 = result.failed.join(u'\n');
        return result;
    }
    // The driver comes before the copies, but its readiness is only used at the end, to decide on
    // the version file.
    const bool driverReady = provideDriver(c, build, result);
    // The script is offered whether or not a driver was provided.
    offerDriverScript(c, result);
    // Each component named as missing is copied from the delivery's components folder into
    // programFiles.
    for (const QString& name : missing)
        copyItem(p.componentsFolder() / toPath(name), p.programFiles() / toPath(name), QStringLiteral("Bileşen"),
                 result.failed);
    copyProgramFiles(c, result);
    makeShortcut(p, result.failed);
    // Registration runs last, after the components, the program files and the logo are in
    // programFiles.
    regMovraComponents(c, result.failed);

    // Without a driver the record stays absent, so that the program's own driver
    // maintenance tries again at its start.
    const fs::path versionFile = p.programFiles() / toPath(kVersionFileName);
    std::error_code ec;
    if (driverReady) {
        // A failed write is both flagged and listed, so the summary names the file.
        result.versionFileWritten = writeVersionFile(versionFile, result.major);
        if (!result.versionFileWritten)
            result.failed << QStringLiteral("Sürücü sürüm dosyası yazılamadı: ") + fromPath(versionFile);
    } else {
        fs::remove(versionFile, ec);
    }

    const QString closeHint =
        QStringLiteral("Lütfen şimdi Kapat butonu ile Kur'u kapatın, Kuvela otomatik olarak başlatılacaktır.");
    // Any failure listed on the way turns the summary into that list, one line each; the close
    // hint is given either way.
    if (result.failed.isEmpty()) {
        result.text12 = QStringLiteral("Kurulum işlemleri tamamlandı !");
        result.text13 = QStringLiteral(
            "Gerekli Windows bileşenleri masaüstü\\Kuvela\\prgDosyaları klasörüne başarıyla kaydedildi !");
    } else {
        result.text12 = QStringLiteral("Kurulum tamamlanamadı !");
        result.text13 = result.failed.join(u'\n');
    }
    result.text14 = closeHint;
    return result;
}

int startInstalledProgram(const SetupContext& context)
{
    const fs::path folder = context.places.programFolder();
    // The launcher returns 0 when the program started; any other number is shown to the user and
    // returned.
    const int number = context.launcher->startDetached(fromPath(folder / toPath(kProgramName)), {}, folder);
    if (number != 0)
        inform(QStringLiteral("Program başlatma sırasında hata oluştu ! Hata No: ") + QString::number(number));
    return number;
}

} // namespace kuvela::setup
