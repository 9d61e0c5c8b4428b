/*
 * Sends one built message over SMTPS with libcurl and reports the outcome as a MailResult.
 * Mailer::send checks the account and builds the wire bytes at the clock's current time.
 * readMessage feeds those bytes to libcurl. A failure is described from libcurl's error buffer and
 * from the server's last 4xx or 5xx line, which keepServerRefusal catches. mailFailureOf sorts the
 * libcurl code into the three kinds a window tells apart, and MailResult::reading picks the text
 * for that kind.
 */
#include "platform/mailer.h"

#include "platform/clock.h"
#include "platform/settings.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>

namespace kuvela {
namespace {

void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Blanks are trimmed and a decimal comma is accepted: "1,5" gives 1500. Unreadable, zero or
// negative text keeps fallbackMs, and anything above 3600 seconds is capped at 3600000.
int millisecondsOf(const QString& seconds, int fallbackMs)
{
    bool ok = false;
    const double s = QString(seconds).trimmed().replace(u',', u'.').toDouble(&ok);
    return ok && s > 0 ? int(std::lround(std::min(s, 3600.0) * 1000)) : fallbackMs;
}

MailResult failed(MailFailure failure, QString description, int curlCode = 0)
{
    MailResult r;
    r.failure = failure;
    r.curlCode = curlCode;
    r.description = std::move(description);
    return r;
}

// Read position in the BuiltMail bytes owned by send, which outlive the transfer.
struct Upload {
    const QByteArray* bytes;
    qsizetype at = 0;
};

size_t readMessage(char* buffer, size_t size, size_t count, void* userdata)
{
    auto* upload = static_cast<Upload*>(userdata);
    // Each call copies at most what libcurl's buffer holds. Once at reaches the end, n is 0, and
    // that tells libcurl the upload is complete.
    const size_t left = size_t(upload->bytes->size() - upload->at);
    const size_t n = std::min(size * count, left);
    std::memcpy(buffer, upload->bytes->constData() + upload->at, n);
    upload->at += qsizetype(n);
    return n;
}

// Keeps the server's last refusal ("535 5.7.8 ..."). Only the server's lines are
// looked at; what the client sends (the login among it) is never kept.
int keepServerRefusal(CURL*, curl_infotype type, char* data, size_t size, void* userdata)
{
    // SMTP replies starting with 4 or 5 are refusals. Each one overwrites the last, so the latest
    // refusal is kept. libcurl requires a debug callback to return 0.
    if (type != CURLINFO_HEADER_IN || size == 0 || (data[0] != '4' && data[0] != '5'))
        return 0;
    *static_cast<QString*>(userdata) = QString::fromUtf8(data, qsizetype(size)).trimmed();
    return 0;
}

// An IPv6 literal must be bracketed in a URL: "::1" becomes "[::1]". A name or an address already
// in brackets passes unchanged.
QString urlHost(const QString& host)
{
    return host.contains(u':') && !host.startsWith(u'[') ? u'[' + host + u']' : host;
}

} // namespace

MailAccount MailAccount::fromSettings()
{
    const Settings s = Settings::forProgram();
    MailAccount a;
    a.host = s.text(setting::MailHost);
    a.port = s.whole(setting::MailPort);
    a.user = s.text(setting::MailUser);
    a.password = s.text(setting::MailPassword);
    a.caFile = s.text(setting::MailCaFile);
    a.connectTimeoutMs = millisecondsOf(s.text(setting::MailConnectTimeout), a.connectTimeoutMs);
    a.totalTimeoutMs = millisecondsOf(s.text(setting::MailTimeout), a.totalTimeoutMs);
    return a;
}

bool MailAccount::configured() const
{
    // The port must also lie in 1..65535.
    return !host.isEmpty() && !user.isEmpty() && !password.isEmpty() && port > 0 && port < 65536;
}

// A timeout counts as a connection failure here; any code not listed, TLS and send errors among
// them, is Other.
MailFailure mailFailureOf(int curlCode)
{
    switch (curlCode) {
    case CURLE_OK:
        return MailFailure::None;
    case CURLE_LOGIN_DENIED:
        return MailFailure::Login;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
        return MailFailure::Connection;
    default:
        return MailFailure::Other;
    }
}

MailReadings MailReadings::standard()
{
    return {QStringLiteral("Sunucu yetki hatası ! "), QStringLiteral(" İnternet bağlantı hatası ! "),
            QStringLiteral("Mesaj iletimi sırasında bir hata oluştu !")};
}

QString MailResult::reading(const MailReadings& readings) const
{
    switch (failure) {
    case MailFailure::None: return {};
    case MailFailure::Login: return readings.login;
    case MailFailure::Connection: return readings.connection;
    // Other, and any value outside the enum, falls through to the other text.
    case MailFailure::Other: break;
    }
    return readings.other;
}

MailResult Mailer::send(const MailAccount& account, const MailMessage& message)
{
    if (!account.configured())
        return failed(MailFailure::Other, QStringLiteral("SMTP sunucusu veya hesabı tanımlı değil."));
    // Building comes before libcurl is touched, so a bad address or an unreadable attachment fails
    // with curlCode 0.
    const BuiltMail mail = buildMail(message, Clock::instance().now());
    if (!mail.error.isEmpty())
        return failed(MailFailure::Other, mail.error);

    initCurlOnce();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl)
        return failed(MailFailure::Other, QStringLiteral("E-posta gönderimi başlatılamadı."));
    CURL* c = curl.get();
    const QByteArray url = QStringLiteral("smtps://%1:%2/").arg(urlHost(account.host)).arg(account.port).toUtf8();
    const QByteArray user = account.user.toUtf8();
    const QByteArray password = account.password.toUtf8();
    const QByteArray caFile = account.caFile.toUtf8();
    const QByteArray from = '<' + mail.envelopeFrom.toLatin1() + '>';
    curl_slist* recipients = nullptr;
    for (const QString& r : mail.recipients)
        recipients = curl_slist_append(recipients, ('<' + r.toLatin1() + '>').constData());
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> recipientList(recipients, &curl_slist_free_all);

    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtps");
    curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    // Both the certificate chain and the host name are checked. A given CA file replaces libcurl's
    // default trust store.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients);
    Upload upload{&mail.bytes};
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, &readMessage);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(mail.bytes.size()));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(account.connectTimeoutMs));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(account.totalTimeoutMs));
    QString refusal;
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);  // only to reach keepServerRefusal; nothing is printed
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &keepServerRefusal);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, &refusal);
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode code = curl_easy_perform(c);
    if (code == CURLE_OK)
        return {};
    // The error buffer is usually more specific than curl_easy_strerror. With a refusal kept, the
    // description ends like "(535 5.7.8 ...)".
    QString description = QString::fromUtf8(errorText).trimmed();
    if (description.isEmpty())
        description = QString::fromUtf8(curl_easy_strerror(code));
    if (!refusal.isEmpty())
        description += QStringLiteral(" (") + refusal + u')';
    return failed(mailFailureOf(code), description, code);
}

} // namespace kuvela
