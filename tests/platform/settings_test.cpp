// The program's settings: every key read through its one row, the environment before the
// file, each way of cleaning a text.
#include "platform/paths.h"
#include "platform/settings.h"
#include "support/fixtures.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kuvela {
namespace {

// What a reader gets for " 7//" under each clean-up.
QString cleaned(SettingCleanup cleanup)
{
    switch (cleanup) {
    case SettingCleanup::AsWritten: return QStringLiteral(" 7//");
    case SettingCleanup::Trimmed: return QStringLiteral("7//");
    case SettingCleanup::NoEndSlash: return QStringLiteral(" 7");
    case SettingCleanup::Address: return QStringLiteral("7");
    }
    return {};
}

TEST(Settings, EveryKeyReadsThroughItsRow)
{
    QTemporaryDir dir;
    const std::filesystem::path ini = toPath(dir.path()) / "Kuvela.ini";
    const Settings settings(ini);
    test::ScopedEnv env;
    std::set<std::string> names;
    for (const SettingKey& k : setting::all) {
        SCOPED_TRACE(k.name);
        EXPECT_TRUE(names.insert(k.name).second) << "stands twice";
        const QByteArray variable = Settings::environmentName(QString::fromLatin1(k.name)).toLatin1();
        env.unset(variable.constData());
        EXPECT_EQ(settings.given(k), std::nullopt);
        EXPECT_EQ(settings.text(k), QString::fromLatin1(k.fallback));
        QSettings(fromPath(ini), QSettings::IniFormat).setValue(QString::fromLatin1(k.name), QStringLiteral(" 7//"));
        EXPECT_EQ(settings.text(k), cleaned(k.cleanup)) << "from the file";
        env.set(variable.constData(), QStringLiteral("8"));
        EXPECT_EQ(settings.whole(k), 8) << "the environment goes before the file";
        env.unset(variable.constData());
    }
    EXPECT_EQ(Settings::environmentName(QStringLiteral("portal/url")), QStringLiteral("KUVELA_PORTAL_URL"));
    // An empty value is given; a number that is none gives the default.
    env.set("KUVELA_PORTAL_URL", QString());
    EXPECT_EQ(settings.given(setting::PortalUrl), QString());
    env.set("KUVELA_DOWNLOAD_TABLEWAITMS", QStringLiteral("on saniye"));
    EXPECT_EQ(settings.whole(setting::TableWaitMs), 10000);
    EXPECT_EQ(Settings::environmentOnly().given(setting::BrowserDriver), std::nullopt);
    EXPECT_EQ(Settings::environmentOnly().text(setting::BrowserDriver), QStringLiteral("/usr/bin/chromedriver"));
}

} // namespace
} // namespace kuvela
