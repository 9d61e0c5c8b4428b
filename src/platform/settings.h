#pragma once
// Settings live in prgDosyaları/Kuvela.ini under the program folder. Every key can be
// overridden by an environment variable: "portal/url" by KUVELA_PORTAL_URL. Every key
// the program reads stands once in the table below, with its default and how its text
// is cleaned; readers name a row, never a key of their own.
#include <QString>
#include <array>
#include <filesystem>
#include <optional>

namespace kuvela {

// How a setting's text is cleaned before anyone reads it.
enum class SettingCleanup {
    AsWritten,  // taken as it stands: a password, a PIN, a program's path
    Trimmed,    // blanks around it dropped
    NoEndSlash, // closing "/" dropped (a base address the reader adds paths to)
    Address     // trimmed, then closing "/" dropped
};

struct SettingKey {
    const char* name;      // "portal/url"
    const char* fallback;  // the default as it would be written in the file; "" none
    SettingCleanup cleanup;

    // The default of a whole-number setting, for the structures that start from it.
    constexpr int wholeDefault() const
    {
        int v = 0;
        for (const char* c = fallback; *c >= '0' && *c <= '9'; ++c)
            v = v * 10 + (*c - '0');
        return v;
    }
};

namespace setting {
using C = SettingCleanup;

// Sites. Scheme included.
inline constexpr SettingKey PortalUrl{"portal/url", "https://earsivportal.efatura.gov.tr", C::Address};
inline constexpr SettingKey SmmmUrl{"smmm/url", "https://intvrg.gib.gov.tr", C::Address};
inline constexpr SettingKey TaxOfficeUrl{"taxoffice/url", "https://ivd.gib.gov.tr", C::Address};
inline constexpr SettingKey TestPortalUrl{"testportal/url", "https://efaturatest.efatura.gov.tr", C::Address};
inline constexpr SettingKey SigningUrl{"signing/url", "https://127.0.0.1:8543/", C::Trimmed};
inline constexpr SettingKey SigningPin{"signing/pin", "384172", C::AsWritten};
inline constexpr SettingKey NoticeUrl{"notice/url", "", C::Trimmed};
inline constexpr SettingKey UpdateUrl{"update/url", "", C::Trimmed};
// Without these two, the notice's and the update's addresses tell them.
inline constexpr SettingKey ProjectPage{"project/page", "", C::Trimmed};
inline constexpr SettingKey ProjectSite{"project/site", "", C::Trimmed};
inline constexpr SettingKey RadioServer1{"radio/server1", "", C::Trimmed};
inline constexpr SettingKey RadioServer2{"radio/server2", "", C::Trimmed};

// The browser and its driver. The setup, which searches for both itself, reads the two
// browser/ rows only where they are given.
inline constexpr SettingKey BrowserDriver{"browser/driver", "/usr/bin/chromedriver", C::AsWritten};
inline constexpr SettingKey BrowserBinary{"browser/binary", "/usr/bin/chromium", C::AsWritten};
inline constexpr SettingKey Headless{"headless", "", C::Trimmed};  // "1": no window
inline constexpr SettingKey DriverFolder{"driver/folder", "", C::AsWritten};  // "": a folder of the user's data
inline constexpr SettingKey DriverStorage{"driver/storage", "https://chromedriver.storage.googleapis.com", C::NoEndSlash};
#ifdef Q_OS_WIN
inline constexpr SettingKey DriverPackage{"driver/package", "chromedriver_win32.zip", C::AsWritten};
inline constexpr SettingKey DriverMember{"driver/member", "chromedriver.exe", C::AsWritten};
#else
inline constexpr SettingKey DriverPackage{"driver/package", "chromedriver_linux64.zip", C::AsWritten};
inline constexpr SettingKey DriverMember{"driver/member", "chromedriver", C::AsWritten};
#endif
inline constexpr SettingKey DriverTable{"driver/table", "", C::AsWritten};  // "": the standard table
inline constexpr SettingKey DriverStrategy{"driver/strategy", "", C::Trimmed};  // "table": a listed build

// Mail and support.
inline constexpr SettingKey SupportMailbox{"support/mailbox", "", C::Trimmed};
inline constexpr SettingKey SupportPhone{"support/phone", "", C::Trimmed};
inline constexpr SettingKey MailHost{"mail/host", "", C::Trimmed};
inline constexpr SettingKey MailPort{"mail/port", "465", C::AsWritten};
inline constexpr SettingKey MailUser{"mail/user", "", C::Trimmed};
inline constexpr SettingKey MailPassword{"mail/password", "", C::AsWritten};
inline constexpr SettingKey MailCaFile{"mail/cafile", "", C::Trimmed};

// Time limits. Seconds where the name says nothing else.
inline constexpr SettingKey MailConnectTimeout{"mail/connect_timeout", "15", C::Trimmed};
inline constexpr SettingKey MailTimeout{"mail/timeout", "120", C::Trimmed};
inline constexpr SettingKey HttpConnectTimeout{"http/connect_timeout", "15", C::Trimmed};
inline constexpr SettingKey HttpTimeout{"http/timeout", "120", C::Trimmed};
inline constexpr SettingKey TimeScale{"time/scale", "1", C::Trimmed};  // the roads' fixed pauses
// Each browser command; two in a row past it end a road.
inline constexpr SettingKey BrowserCommandTimeoutMs{"browser/commandTimeoutMs", "45000", C::AsWritten};
inline constexpr SettingKey TableWaitMs{"download/tableWaitMs", "10000", C::AsWritten};
inline constexpr SettingKey PackageWaitMs{"download/packageWaitMs", "30000", C::AsWritten};
inline constexpr SettingKey LookupLoginPolls{"lookup/loginPolls", "20", C::AsWritten};
inline constexpr SettingKey LookupLoginPollMs{"lookup/loginPollMs", "1000", C::AsWritten};
inline constexpr SettingKey LookupValueWaitMs{"lookup/valueWaitMs", "5000", C::AsWritten};
inline constexpr SettingKey LookupValuePollMs{"lookup/valuePollMs", "200", C::AsWritten};
inline constexpr SettingKey LookupResultPolls{"lookup/resultPolls", "11", C::AsWritten};
inline constexpr SettingKey LookupResultPollMs{"lookup/resultPollMs", "1000", C::AsWritten};

// Size limits, in MiB.
inline constexpr SettingKey WorkbookPartLimitMiB{"workbook/partLimitMiB", "128", C::AsWritten};
inline constexpr SettingKey WorkbookMemoryLimitMiB{"workbook/memoryLimitMiB", "160", C::AsWritten};
inline constexpr SettingKey WorkbookTotalLimitMiB{"workbook/totalLimitMiB", "512", C::AsWritten};
inline constexpr SettingKey ArchiveLimitMiB{"archive/limitMiB", "1024", C::AsWritten};

// Every row above, once.
inline constexpr std::array all{
    PortalUrl, SmmmUrl, TaxOfficeUrl, TestPortalUrl, SigningUrl, SigningPin, NoticeUrl, UpdateUrl, ProjectPage,
    ProjectSite, RadioServer1, RadioServer2, BrowserDriver, BrowserBinary, Headless, DriverFolder, DriverStorage,
    DriverPackage, DriverMember, DriverTable, DriverStrategy, SupportMailbox, SupportPhone, MailHost, MailPort,
    MailUser, MailPassword, MailCaFile, MailConnectTimeout, MailTimeout, HttpConnectTimeout, HttpTimeout, TimeScale,
    BrowserCommandTimeoutMs, TableWaitMs, PackageWaitMs, LookupLoginPolls, LookupLoginPollMs, LookupValueWaitMs, LookupValuePollMs,
    LookupResultPolls, LookupResultPollMs, WorkbookPartLimitMiB, WorkbookMemoryLimitMiB, WorkbookTotalLimitMiB,
    ArchiveLimitMiB};
} // namespace setting

class Settings {
public:
    explicit Settings(std::filesystem::path iniFile);
    // The program's own settings file.
    static Settings forProgram();
    // No file: the environment alone (the setup, before any program settings exist).
    static Settings environmentOnly();

    // The key's text as the environment or else the file gives it, cleaned; nullopt
    // when neither does.
    std::optional<QString> given(const SettingKey& key) const;
    // What is given, else the row's default.
    QString text(const SettingKey& key) const;
    // A whole number: what is given when it reads as one, else the row's default.
    int whole(const SettingKey& key) const;

    static QString environmentName(const QString& key);
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
};

} // namespace kuvela
