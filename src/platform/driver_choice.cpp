/*
 * Picks which WebDriver program to run: the one kept in the program's own folder when its major
 * version matches the browser's, else the system driver. Versions come from running a program with
 * --version and taking the first dotted number in its output.
 */
#include "platform/driver_choice.h"

#include "platform/paths.h"
#include "platform/settings.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace kuvela {

QString versionInText(const QString& text)
{
    // At least one dot is needed: "v 1.2" gives "1.2", a bare "7" gives an empty string.
    static const QRegularExpression version(QStringLiteral("(\\d+(?:\\.\\d+)+)"));
    const auto m = version.match(text);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString installedDriverVersion(const QString& driverProgram)
{
    if (driverProgram.trimmed().isEmpty())
        return {};
    // A path that is not executable is refused without being started; a bare name is left to the
    // process search.
    if (driverProgram.contains(u'/') && !QFileInfo(driverProgram).isExecutable())
        return {};
    QProcess p;
    p.start(driverProgram, {QStringLiteral("--version")});
    if (!p.waitForStarted(5000))
        return {};
    // A driver that hangs past 10 seconds is killed and yields no version.
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished(2000);
        return {};
    }
    return versionInText(QString::fromUtf8(p.readAllStandardOutput()));
}

std::filesystem::path maintainedDriverFolder()
{
    const QString folder = Settings::forProgram().text(setting::DriverFolder);
    if (!folder.isEmpty())
        return toPath(folder);
    // With no folder configured, "Kuvela-Nadrik" under the user's generic data location is used.
    return toPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) / "Kuvela-Nadrik";
}

QString driverPackageMember()
{
    return Settings::forProgram().text(setting::DriverMember);
}

std::filesystem::path maintainedDriverPath()
{
    // Only the member's file name is kept, so a member inside subfolders of the package still
    // lands directly in the folder.
    return maintainedDriverFolder() / toPath(QFileInfo(driverPackageMember()).fileName());
}

QString chooseDriver(const QString& systemDriver, const std::filesystem::path& maintained, const QString& browserVersion)
{
    const QString major = browserMajor(browserVersion.trimmed());
    // No browser major, no maintained file, or a maintained driver of another major all leave the
    // system driver in use.
    if (major.isEmpty())
        return systemDriver;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(maintained, ec))
        return systemDriver;
    const QString program = fromPath(maintained);
    return browserMajor(installedDriverVersion(program)) == major ? program : systemDriver;
}

} // namespace kuvela
