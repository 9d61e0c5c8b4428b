/*
 * Reads a setting from the environment first and the ini file second, else from the row's default,
 * and cleans the text by the row's rule. KUVELA_HOME moves the program folder and with it the ini
 * file.
 */
#include "platform/settings.h"

#include "platform/paths.h"

#include <QCoreApplication>
#include <QSettings>

namespace kuvela {

namespace {

QString cleaned(QString text, SettingCleanup cleanup)
{
    if (cleanup == SettingCleanup::Trimmed || cleanup == SettingCleanup::Address)
        text = text.trimmed();
    if (cleanup == SettingCleanup::NoEndSlash || cleanup == SettingCleanup::Address)
        while (text.endsWith(u'/'))
            text.chop(1);
    return text;
}

} // namespace

std::filesystem::path programFolder()
{
    const QString home = qEnvironmentVariable("KUVELA_HOME");
    if (!home.isEmpty())
        return toPath(home);
    return toPath(QCoreApplication::applicationDirPath());
}

Settings::Settings(std::filesystem::path iniFile) : file_(std::move(iniFile)) {}

Settings Settings::forProgram()
{
    return Settings(programFolder() / toPath(QStringLiteral("prgDosyaları")) / "Kuvela.ini");
}

Settings Settings::environmentOnly() { return Settings(std::filesystem::path()); }

// "browser/commandTimeoutMs" becomes "KUVELA_BROWSER_COMMANDTIMEOUTMS": the key is upper-cased and
// each character that is not a letter or digit becomes an underscore.
QString Settings::environmentName(const QString& key)
{
    QString name = key.toUpper();
    for (QChar& c : name)
        if (!c.isLetterOrNumber())
            c = u'_';
    return QStringLiteral("KUVELA_") + name;
}

std::optional<QString> Settings::given(const SettingKey& key) const
{
    const QString name = QString::fromLatin1(key.name);
    const QByteArray env = environmentName(name).toLatin1();
    // A variable that is set wins even when it is empty, and the file is then not read.
    if (qEnvironmentVariableIsSet(env.constData()))
        return cleaned(qEnvironmentVariable(env.constData()), key.cleanup);
    if (file_.empty() || !std::filesystem::exists(file_))
        return std::nullopt;
    const QSettings ini(fromPath(file_), QSettings::IniFormat);
    if (!ini.contains(name))
        return std::nullopt;
    return cleaned(ini.value(name).toString(), key.cleanup);
}

QString Settings::text(const SettingKey& key) const
{
    return given(key).value_or(cleaned(QString::fromLatin1(key.fallback), key.cleanup));
}

int Settings::whole(const SettingKey& key) const
{
    bool ok = false;
    const int v = given(key).value_or(QString()).toInt(&ok);
    // Text that is not a whole number, or no text, gives the number parsed from the fallback,
    // which is 0 when the fallback is empty.
    return ok ? v : key.wholeDefault();
}

} // namespace kuvela
