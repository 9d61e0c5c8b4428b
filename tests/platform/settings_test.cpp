// The program's settings: every key through its one row, with its default, its
// environment override and its clean-up.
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

struct Row {
    SettingKey key;
    const char* environment;  // the variable that overrides it
    const char* fallback;     // read when neither the environment nor the file gives it
    const char* written;      // given in the file and, another time, in the environment
    const char* read;         // what a reader gets for `written`
};

#ifdef Q_OS_WIN
const char* const kPackage = "chromedriver_win32.zip";
const char* const kMember = "chromedriver.exe";
#else
const char* const kPackage = "chromedriver_linux64.zip";
const char* const kMember = "chromedriver";
#endif

const std::vector<Row> kRows = {
    {setting::PortalUrl, "KUVELA_PORTAL_URL", "https://earsivportal.efatura.gov.tr", " http://127.0.0.1:8080// ",
     "http://127.0.0.1:8080"},
    {setting::SmmmUrl, "KUVELA_SMMM_URL", "https://intvrg.gib.gov.tr", " http://h/ ", "http://h"},
    {setting::TaxOfficeUrl, "KUVELA_TAXOFFICE_URL", "https://ivd.gib.gov.tr", "http://h/ ", "http://h"},
    {setting::TestPortalUrl, "KUVELA_TESTPORTAL_URL", "https://efaturatest.efatura.gov.tr", " http://h/", "http://h"},
    {setting::SigningUrl, "KUVELA_SIGNING_URL", "https://127.0.0.1:8543/", " https://h:1/ ", "https://h:1/"},
    {setting::SigningPin, "KUVELA_SIGNING_PIN", "384172", " 12 34 ", " 12 34 "},
    {setting::NoticeUrl, "KUVELA_NOTICE_URL", "", " http://h/DRIVE.txt ", "http://h/DRIVE.txt"},
    {setting::UpdateUrl, "KUVELA_UPDATE_URL", "", " http://h/K.exe ", "http://h/K.exe"},
    {setting::ProjectPage, "KUVELA_PROJECT_PAGE", "", " http://h/p/ ", "http://h/p/"},
    {setting::ProjectSite, "KUVELA_PROJECT_SITE", "", " Depo ", "Depo"},
    {setting::RadioServer1, "KUVELA_RADIO_SERVER1", "", " http://r1 ", "http://r1"},
    {setting::RadioServer2, "KUVELA_RADIO_SERVER2", "", " http://r2 ", "http://r2"},
    {setting::BrowserDriver, "KUVELA_BROWSER_DRIVER", "/usr/bin/chromedriver", " /opt/d ", " /opt/d "},
    {setting::BrowserBinary, "KUVELA_BROWSER_BINARY", "/usr/bin/chromium", "/opt/c/ ", "/opt/c/ "},
    {setting::Headless, "KUVELA_HEADLESS", "", " 1 ", "1"},
    {setting::DriverFolder, "KUVELA_DRIVER_FOLDER", "", " /tmp/s/ ", " /tmp/s/ "},
    {setting::DriverStorage, "KUVELA_DRIVER_STORAGE", "https://chromedriver.storage.googleapis.com", " http://s//",
     " http://s"},
    {setting::DriverPackage, "KUVELA_DRIVER_PACKAGE", kPackage, "p.zip ", "p.zip "},
    {setting::DriverMember, "KUVELA_DRIVER_MEMBER", kMember, "d/cd ", "d/cd "},
    {setting::DriverTable, "KUVELA_DRIVER_TABLE", "", "99=99.0.1 ", "99=99.0.1 "},
    {setting::DriverStrategy, "KUVELA_DRIVER_STRATEGY", "", " Table ", "Table"},
    {setting::SupportMailbox, "KUVELA_SUPPORT_MAILBOX", "", " destek@ornek.test ", "destek@ornek.test"},
    {setting::SupportPhone, "KUVELA_SUPPORT_PHONE", "", " 0212 ", "0212"},
    {setting::MailHost, "KUVELA_MAIL_HOST", "", " smtp.ornek.test ", "smtp.ornek.test"},
    {setting::MailPort, "KUVELA_MAIL_PORT", "465", "2525", "2525"},
    {setting::MailUser, "KUVELA_MAIL_USER", "", " u@ornek.test ", "u@ornek.test"},
    {setting::MailPassword, "KUVELA_MAIL_PASSWORD", "", " gizli ", " gizli "},
    {setting::MailCaFile, "KUVELA_MAIL_CAFILE", "", " /tmp/ca.pem ", "/tmp/ca.pem"},
    {setting::MailConnectTimeout, "KUVELA_MAIL_CONNECT_TIMEOUT", "15", " 2 ", "2"},
    {setting::MailTimeout, "KUVELA_MAIL_TIMEOUT", "120", " 0,5 ", "0,5"},
    {setting::HttpConnectTimeout, "KUVELA_HTTP_CONNECT_TIMEOUT", "15", " 3 ", "3"},
    {setting::HttpTimeout, "KUVELA_HTTP_TIMEOUT", "120", " 4 ", "4"},
    {setting::TimeScale, "KUVELA_TIME_SCALE", "1", " 0.01 ", "0.01"},
    {setting::BrowserCommandTimeoutMs, "KUVELA_BROWSER_COMMANDTIMEOUTMS", "45000", "4000", "4000"},
    {setting::TableWaitMs, "KUVELA_DOWNLOAD_TABLEWAITMS", "10000", "5000", "5000"},
    {setting::PackageWaitMs, "KUVELA_DOWNLOAD_PACKAGEWAITMS", "30000", "700", "700"},
    {setting::LookupLoginPolls, "KUVELA_LOOKUP_LOGINPOLLS", "20", "3", "3"},
    {setting::LookupLoginPollMs, "KUVELA_LOOKUP_LOGINPOLLMS", "1000", "50", "50"},
    {setting::LookupValueWaitMs, "KUVELA_LOOKUP_VALUEWAITMS", "5000", "60", "60"},
    {setting::LookupValuePollMs, "KUVELA_LOOKUP_VALUEPOLLMS", "200", "70", "70"},
    {setting::LookupResultPolls, "KUVELA_LOOKUP_RESULTPOLLS", "11", "4", "4"},
    {setting::LookupResultPollMs, "KUVELA_LOOKUP_RESULTPOLLMS", "1000", "80", "80"},
    {setting::WorkbookPartLimitMiB, "KUVELA_WORKBOOK_PARTLIMITMIB", "128", "1", "1"},
    {setting::WorkbookMemoryLimitMiB, "KUVELA_WORKBOOK_MEMORYLIMITMIB", "160", "2", "2"},
    {setting::WorkbookTotalLimitMiB, "KUVELA_WORKBOOK_TOTALLIMITMIB", "512", "3", "3"},
    {setting::ArchiveLimitMiB, "KUVELA_ARCHIVE_LIMITMIB", "1024", "5", "5"},
};

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        for (const Row& r : kRows)
            env_.unset(r.environment);
    }

    std::filesystem::path iniFile() const { return toPath(dir_.path()) / "Kuvela.ini"; }

    QTemporaryDir dir_;
    test::ScopedEnv env_;
};

TEST_F(SettingsTest, EveryKeyReadsThroughItsRow)
{
    ASSERT_EQ(kRows.size(), setting::all.size()) << "a row of the table has no case here, or a case no row";
    std::set<std::string> names;
    for (const SettingKey& k : setting::all)
        EXPECT_TRUE(names.insert(k.name).second) << k.name << " stands twice";

    const Settings settings(iniFile());
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.key.name);
        EXPECT_TRUE(names.count(r.key.name));
        EXPECT_EQ(Settings::environmentName(QString::fromLatin1(r.key.name)), QString::fromLatin1(r.environment));

        // No file, no environment: the default.
        EXPECT_EQ(settings.given(r.key), std::nullopt);
        EXPECT_EQ(settings.text(r.key), QString::fromLatin1(r.fallback));
        bool whole = false;
        const int number = QString::fromLatin1(r.fallback).toInt(&whole);
        if (whole)
            EXPECT_EQ(settings.whole(r.key), number);
    }

    {
        QSettings ini(fromPath(iniFile()), QSettings::IniFormat);
        for (const Row& r : kRows)
            ini.setValue(QString::fromLatin1(r.key.name), QString::fromUtf8(r.written));
    }
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.key.name);
        EXPECT_EQ(settings.text(r.key), QString::fromUtf8(r.read)) << "from the file";
    }

    {
        QSettings ini(fromPath(iniFile()), QSettings::IniFormat);
        for (const Row& r : kRows)
            ini.setValue(QString::fromLatin1(r.key.name), QStringLiteral("dosya"));
    }
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.key.name);
        env_.set(r.environment, QString::fromUtf8(r.written));
        EXPECT_EQ(settings.text(r.key), QString::fromUtf8(r.read)) << "the environment goes before the file";
    }
}

TEST_F(SettingsTest, AnEmptyEnvironmentValueIsGivenAndAWrongNumberTakesTheDefault)
{
    const Settings settings(iniFile());
    env_.set("KUVELA_PORTAL_URL", QString());
    EXPECT_EQ(settings.given(setting::PortalUrl), QString());
    EXPECT_EQ(settings.text(setting::PortalUrl), QString());
    env_.set("KUVELA_DOWNLOAD_TABLEWAITMS", QStringLiteral("on saniye"));
    EXPECT_EQ(settings.whole(setting::TableWaitMs), 10000);
    EXPECT_EQ(Settings::environmentOnly().text(setting::BrowserDriver), QStringLiteral("/usr/bin/chromedriver"));
    EXPECT_EQ(Settings::environmentOnly().given(setting::BrowserDriver), std::nullopt);
}

} // namespace
} // namespace kuvela
