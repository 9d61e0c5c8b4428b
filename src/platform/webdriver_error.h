#pragma once
// Failures of the browser layer. Every one carries a fixed " Hata No: " number (from
// error_numbers.h) and a Turkish text; the driver's own words are kept apart for the logs.
#include "platform/error_numbers.h"

#include <QString>
#include <stdexcept>

namespace kuvela {

class WebDriverError : public std::runtime_error {
public:
    // message: Turkish, for the user; detail: the driver's own text (never typed text).
    WebDriverError(int code, QString message, QString w3cError = {}, QString detail = {})
        : std::runtime_error((message + QStringLiteral(" Hata No: ") + QString::number(code)).toStdString()),
          code_(code), message_(std::move(message)), w3cError_(std::move(w3cError)), detail_(std::move(detail))
    {
    }

    int code() const { return code_; }
    const QString& message() const { return message_; }
    // The message as the user sees it, with its " Hata No: ".
    QString fullMessage() const { return QString::fromStdString(what()); }
    // The W3C error code ("no such element"), empty for our own failures.
    const QString& w3cError() const { return w3cError_; }
    const QString& detail() const { return detail_; }

private:
    int code_;
    QString message_;
    QString w3cError_;
    QString detail_;
};

} // namespace kuvela
