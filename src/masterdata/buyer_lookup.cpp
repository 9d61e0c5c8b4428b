/*
 * Builds the starting values of the customer card's two portal look-ups from the settings and from
 * the number's length. For the accountants' portal and the company type, 10 characters mean a
 * company, 11 a person, and any other length gives empty texts; the e-Arşiv fields tell only 11
 * characters from all others.
 */
#include "masterdata/buyer_lookup.h"

#include "platform/settings.h"

namespace kuvela {

LookupLimits LookupLimits::fromSettings()
{
    const Settings s = Settings::forProgram();
    LookupLimits l;
    auto read = [&s](const SettingKey& key) {
        const int v = s.whole(key);
        // A setting of 0 or less falls back to the key's own default, so no poll count or interval
        // ends up zero or negative.
        return v > 0 ? v : key.wholeDefault();
    };
    l.loginPolls = read(setting::LookupLoginPolls);
    l.loginPollMs = read(setting::LookupLoginPollMs);
    l.valueWaitMs = read(setting::LookupValueWaitMs);
    l.valuePollMs = read(setting::LookupValuePollMs);
    l.resultPolls = read(setting::LookupResultPolls);
    l.resultPollMs = read(setting::LookupResultPollMs);
    return l;
}

BrowserStart earsivLookupStart()
{
    return {{QStringLiteral("--window-position=0,1000"), QStringLiteral("--disable-logging"),
             QStringLiteral("--log-level=3"), QStringLiteral("--disable-extensions"),
             QStringLiteral("--disable-crash-reporter"), QStringLiteral("--disable-gpu")},
            {}};
}

PortalLogin earsivLookupLogin(const LookupLimits& limits)
{
    PortalLogin p = PortalLogin::customerLookup();
    // Only the poll count and interval are replaced; the rest of the login walk stays as
    // customerLookup builds it.
    p.limit = limits.loginPolls;
    p.pollMs = limits.loginPollMs;
    return p;
}

EarsivFields earsivFields(const QString& number)
{
    EarsivFields f;
    f.person = number.size() == 11;
    f.keyField = f.person ? QStringLiteral("gen__1035") : QStringLiteral("gen__1034");
    return f;
}

QString accountantsPortalUrl()
{
    return Settings::forProgram().text(setting::SmmmUrl);
}

QString accountantsLoginUrl() { return accountantsPortalUrl() + QStringLiteral("/GIB/MUHASEBECI/MuhasebeciGiris.aspx"); }

QString companyTypeText(const QString& number)
{
    if (number.size() == 10)
        return QStringLiteral("Limited Şirket");
    if (number.size() == 11)
        return QStringLiteral("Gerçek Kişi");
    return {};
}

QString identityLabelXPath(const QString& officeId)
{
    if (officeId.size() == 10)
        return smmm::identityRb0;
    if (officeId.size() == 11)
        return smmm::identityRb1;
    return {};
}

QColor taxpayerStatusColour(const QString& status)
{
    // Any status other than exactly "Faal", an empty one included, is orange.
    return status == QLatin1String("Faal") ? QColor(0, 192, 0) : QColor(255, 128, 0);
}

bool newListIsFirstRow(const QStringList& rowsBefore, const QStringList& rowsAfter)
{
    // With 3 rows before and 4 after, whose first row is new, the row is confirmed; one row
    // deleted and one added leaves the count equal and refuses. An empty after-list never reaches
    // first(), since its size cannot be before+1.
    return rowsAfter.size() == rowsBefore.size() + 1 && !rowsBefore.contains(rowsAfter.first());
}

QString smmm::resultCell(int n) { return resultRow + QStringLiteral("/td[%1]").arg(n); }

} // namespace kuvela
