#pragma once
// Qt's texts in test failures as the text itself, whole and in UTF-8, instead of gtest's
// first bytes of the object. Every test executable includes this first (see
// CMakeLists.txt), so gtest finds the printers by argument-dependent lookup.
#include <QString>
#include <QStringList>
#include <ostream>

QT_BEGIN_NAMESPACE

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& texts, std::ostream* os)
{
    *os << '{';
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i > 0)
            *os << ", ";
        PrintTo(texts[i], os);
    }
    *os << '}';
}

QT_END_NAMESPACE
