/*
 * Exercises the fixed-point Decimal and the Turkish number and text helpers built on it. Decimal
 * keeps twelve places over a 128-bit raw value and is exact in sums, products and quotients to
 * that place. It throws overflow_error past its range and domain_error on a zero divisor. Explicit
 * rounding goes half to even, formatting goes half away from zero, and doubles are read as they
 * print. The regional helpers read and write dot-grouped, comma-decimal text, and the last test
 * repeats every conversion under three C locales to show none follows the process locale.
 */
#include "common/regional.h"

#include "platform/workbook.h"

#include <QTemporaryDir>
#include <clocale>
#include <functional>
#include <gtest/gtest.h>
#include <string>

using kuvela::Decimal;

namespace {
// Dereferences parse's result, so it serves only texts the test knows are valid.
Decimal D(const char* s) { return *Decimal::parse(s); }
}

TEST(Decimal, ArithmeticIsExactInDecimal)
{
    // Results print with no trailing zeros, as "-10" and "0.125" show.
    EXPECT_EQ((D("250") + D("12.5") + D("47.16")).toPlainString(), "309.66");
    EXPECT_EQ((D("0.1") + D("0.2")).toPlainString(), "0.3");
    EXPECT_EQ((D("3") * D("1.15")).toPlainString(), "3.45");
    EXPECT_EQ((D("-2.5") * D("4")).toPlainString(), "-10");
    EXPECT_EQ((D("10") / D("3")).toFixedString(4), "3.3333");
    EXPECT_EQ((D("1") / D("8")).toPlainString(), "0.125");
    // 123456789.123 × 18 is 2222222204.214, and divided by 100 it is 22222222.04214, kept exact.
    EXPECT_EQ((D("123456789.123") * D("18") / D("100")).toPlainString(), "22222222.04214");
    // A default Decimal is zero, so this division throws domain_error.
    EXPECT_THROW(D("1") / Decimal(), std::domain_error);
    // Near the edge of the range results stay exact; the long division's remainder
    // there is too big to be multiplied by ten in 128 bits.
    EXPECT_EQ((D("10000000000000") * D("10000000000000")).toPlainString(), "100000000000000000000000000");
    // The quotient 1.666… ends in 7 at the twelfth place. One over 10^26 lies wholly below the
    // last place and gives 0.
    EXPECT_EQ((D("1.5e26") / D("9e25")).toPlainString(), "1.666666666667");
    EXPECT_EQ((D("1") / D("1e26")).toPlainString(), "0");
    // A tie below the last place goes to the even last place of the whole product.
    EXPECT_EQ((D("1.5") * D("0.000000000001")).toPlainString(), "0.000000000002");
    EXPECT_EQ((D("-2.5") * D("0.000000000001")).toPlainString(), "-0.000000000002");
}

TEST(Decimal, PastTheRangeThrowsRatherThanWraps)
{
    // The largest raw value, 2^127 − 1. Read at twelve places it is
    // 170141183460469231731687303.715884105727, the last figure the edge table accepts.
    const Decimal top = Decimal::fromRaw(~(__int128(1) << 127));
    const Decimal tiny = D("0.000000000001");
    // Each case must throw overflow_error and never wrap: products, sums, differences, a += step,
    // quotients, rounding past the top, and leadingNumber on 27 nines.
    struct { const char* what; std::function<Decimal()> f; } cases[] = {
        {"quantity x price", [] { return D("99999999999999999999") * D("9999999"); }},
        {"whole parts", [] { return D("100000000000000000000000") * D("-10000"); }},
        {"sum", [&] { return top + tiny; }},
        {"difference", [&] { return -top - tiny; }},
        {"running sum", [&] { Decimal s = top; s += tiny; return s; }},
        {"quotient", [] { return D("100000000000000000000") / D("0.0000001"); }},
        {"halving the divisor", [&] { return top / D("0.5"); }},
        {"rounding up", [&] { return top.roundHalfAway(0); }},
        {"rounding even", [&] { return (-top).roundHalfEven(2); }},
        {"a leading number", [] { return kuvela::leadingNumber(QStringLiteral("999999999999999999999999999 adet")); }},
    };
    for (const auto& c : cases)
        EXPECT_THROW(c.f(), std::overflow_error) << c.what;
    // A double beyond the range gives nullopt rather than a throw.
    EXPECT_EQ(Decimal::tryFromDouble(1e30), std::nullopt) << "a double";
    // Formatting rounds top to two places, ending .72, which is above the raw maximum, so it
    // throws.
    EXPECT_THROW(kuvela::formatAmount(top), std::overflow_error);
    // Up to the edge a number reads exactly in every form; past it, at any exponent, it is none.
    struct { const char* text; const char* value; } edge[] = {
        {"0.000000000001e36", "1000000000000000000000000"}, {"0.000000000001e37", "10000000000000000000000000"},
        {"0.000000000001e38", "100000000000000000000000000"}, {"0.000000000001e39", "none"}, {"0.000000000001e40", "none"},
        {"0.000000000001e41", "none"}, {"0.000000000001e42", "none"}, {"0.000000000001e43", "none"}, {"0.000000000001e44", "none"},
        {"0.000000000001e45", "none"}, {"1e40", "none"}, {"1e99999999999", "none"}, {"1e-99999999999", "0"}, {"0e99", "0"},
        {"99999999999999999999999999999", "none"}, {"5e25", "50000000000000000000000000"},
        {"50000000000000000000000000", "50000000000000000000000000"}, {"000000000000000000000000000000005e25", "50000000000000000000000000"},
        {"170141183460469231731687303.715884105727", "170141183460469231731687303.715884105727"},
        {"170141183460469231731687303.7158841057275", "none"},
    };
    for (const auto& e : edge) {
        const auto v = Decimal::parse(e.text);
        EXPECT_EQ(v ? v->toPlainString() : "none", e.value) << e.text;
    }
    // Top minus itself gives 0 without leaving the range.
    EXPECT_EQ((top - top).toPlainString(), "0");
    EXPECT_EQ(D("1e25").toPlainString(), "10000000000000000000000000");
}

TEST(Decimal, ExplicitRoundingGoesHalfToEven)
{
    // 2.5 and 4.5 go down to the even 2 and 4, and 3.5 up to 4. 2.675 and 0.135 round up because
    // the digit before the tie is odd. 1.0051 lies above half, so it rounds up anyway.
    struct { const char* in; int places; const char* out; } cases[] = {
        {"2.5", 0, "2"}, {"3.5", 0, "4"}, {"-2.5", 0, "-2"}, {"0.125", 2, "0.12"},
        {"0.135", 2, "0.14"}, {"2.675", 2, "2.68"}, {"2.665", 2, "2.66"}, {"4.5", 0, "4"},
        {"1.0051", 2, "1.01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(D(c.in).roundHalfEven(c.places).toPlainString(), c.out) << c.in;
}

TEST(Decimal, FormattingGoesHalfAwayFromZero)
{
    // The same 2.665 gives 2.67 here, against 2.66 with half to even. truncate drops the extra
    // digits without rounding.
    EXPECT_EQ(D("2.675").roundHalfAway(2).toPlainString(), "2.68");
    EXPECT_EQ(D("2.665").roundHalfAway(2).toPlainString(), "2.67");
    EXPECT_EQ(D("-2.5").roundHalfAway(0).toPlainString(), "-3");
    EXPECT_EQ(D("1.9999").truncate(2).toPlainString(), "1.99");
}

TEST(Decimal, FromDoubleSeesWhatAPersonSees)
{
    // 2.675 is stored in binary just below 2.675; a person still rounds it up.
    EXPECT_EQ(Decimal::tryFromDouble(2.675).value().roundHalfAway(2).toPlainString(), "2.68");
    // The double sum lies just above 0.3 in binary yet reads as 0.3. The figures below show the
    // double is taken to fifteen significant digits.
    EXPECT_EQ(Decimal::tryFromDouble(0.1 + 0.2).value().toPlainString(), "0.3");
    EXPECT_EQ(Decimal::tryFromDouble(1234567890.0).value().toPlainString(), "1234567890");
    EXPECT_EQ(Decimal::tryFromDouble(1e-7).value().toPlainString(), "0.0000001");
    // Written "1.23456789012346e+15": the exponent brings its digits into the whole.
    EXPECT_EQ(Decimal::tryFromDouble(1234567890123456.0).value().toPlainString(), "1234567890123460");
    // A parsed exponent moves the point across all thirteen fraction digits exactly.
    EXPECT_EQ(D("1.0000000000005e13").toPlainString(), "10000000000005");
}

TEST(Decimal, ParseRejectsNonNumbers)
{
    // Empty text, a lone sign or point, two points, letters, a comma and a leading space all fail.
    for (const char* s : {"", "-", ".", "1.2.3", "12a", "1,5", " 1"})
        EXPECT_FALSE(Decimal::parse(s).has_value()) << s;
    EXPECT_EQ(D("1e3").toPlainString(), "1000");
    EXPECT_EQ(D(".5").toPlainString(), "0.5");
}

TEST(Regional, ConversionReadsTheTurkishFormat)
{
    // Dots group thousands and a comma marks the fraction; surrounding spaces and a plus sign are
    // allowed.
    struct { const char* in; const char* out; } ok[] = {
        {"1.234,50", "1234.5"}, {"18", "18"}, {"-0,5", "-0.5"}, {" 12,25 ", "12.25"},
        {"1.000.000", "1000000"}, {"0,125", "0.125"}, {"+3", "3"}, {",5", "0.5"},
    };
    for (const auto& c : ok) {
        auto v = kuvela::regionalConvert(QString::fromUtf8(c.in));
        ASSERT_TRUE(v.has_value()) << c.in;
        EXPECT_EQ(v->toPlainString(), c.out) << c.in;
    }
    // A dot must be followed by exactly three digits, and the first group may hold at most three
    // digits. A second comma, a leading dot or a unit also fails, so "1.5" is never read as one
    // and a half.
    for (const char* bad : {"", "abc", "1.5", "12.34", "1,2,3", "1.234.5", ".123", "12 TL", "1234.567"})
        EXPECT_FALSE(kuvela::regionalConvert(QString::fromUtf8(bad)).has_value()) << bad;
}

TEST(Regional, LeadingNumberStopsAtTheFirstOtherCharacter)
{
    // Reads machine format from the start with the dot as the point, and stops at the first other
    // character. So "1.234,50" gives 1.234, "1,5" gives 1, and text with no number gives 0.
    struct { const char* in; const char* out; } cases[] = {
        {"12.5abc", "12.5"}, {"1,5", "1"}, {"", "0"}, {"-5 adet", "-5"}, {"1.234,50", "1.234"},
        {"Kalem", "0"}, {"  7", "7"}, {".5", "0.5"}, {"3.", "3"}, {"-", "0"},
        {"50000000000000000000000000 adet", "50000000000000000000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kuvela::leadingNumber(QString::fromUtf8(c.in)).toPlainString(), c.out) << c.in;
}

TEST(Regional, AmountsAreShownGroupedWithTwoDecimals)
{
    // Amounts get two places rounded half away from zero. 0.125 gives 0,13, and 999.995 carries
    // into a new group as 1.000,00. -0.004 rounds to zero and loses its sign.
    EXPECT_EQ(kuvela::formatAmount(D("1234.5")), "1.234,50");
    EXPECT_EQ(kuvela::formatAmount(D("2.675")), "2,68");
    EXPECT_EQ(kuvela::formatAmount(D("0.125")), "0,13");
    EXPECT_EQ(kuvela::formatAmount(D("0")), "0,00");
    EXPECT_EQ(kuvela::formatAmount(D("-0.004")), "0,00");
    EXPECT_EQ(kuvela::formatAmount(D("-1234567.891")), "-1.234.567,89");
    EXPECT_EQ(kuvela::formatAmount(D("1500"), 4), "1.500,0000");
    EXPECT_EQ(kuvela::formatAmount(D("999.995")), "1.000,00");
    // These use the comma with no grouping or padding.
    EXPECT_EQ(kuvela::formatPlain(D("212.4")), "212,4");
    EXPECT_EQ(kuvela::formatPlain(D("364")), "364");
    EXPECT_EQ(kuvela::plainNumberText(12.5), "12,5");
    EXPECT_EQ(kuvela::plainNumberText(1234567890.0), "1234567890");
}

TEST(Regional, TurkishLetterCase)
{
    // Dotted and dotless i map to İ and I, which a plain uppercase would not do.
    EXPECT_EQ(kuvela::turkishUpper(QString::fromUtf8("istanbul ılık çiğ")), QString::fromUtf8("İSTANBUL ILIK ÇİĞ"));
    // shortDate writes day, month and year, zero-padded and separated by dots.
    EXPECT_EQ(kuvela::shortDate(QDate(2026, 2, 3)), "03.02.2026");
}


// Every conversion between numbers and text gives the same under the C library's locales
// the program meets: a decimal comma there must never leak into machine text or back.
TEST(Conversions, SameUnderEveryLocale)
{
    // Each row runs one conversion and returns its result as text, so conversions of every kind
    // compare against one expected string.
    struct Row { const char* what; std::function<QString()> f; const char* expected; };
    const Row rows[] = {
        {"tryFromDouble rounds as a person", [] { return QString::fromStdString(Decimal::tryFromDouble(2.675).value().roundHalfAway(2).toPlainString()); }, "2.68"},
        {"tryFromDouble keeps the fraction", [] { return QString::fromStdString(Decimal::tryFromDouble(87.5).value().toPlainString()); }, "87.5"},
        {"tryFromDouble small", [] { return QString::fromStdString(Decimal::tryFromDouble(1e-7).value().toPlainString()); }, "0.0000001"},
        {"tryFromDouble negative", [] { return QString::fromStdString(Decimal::tryFromDouble(-210.5).value().toPlainString()); }, "-210.5"},
        {"toDouble", [] { return QString::number(D("87.5").toDouble() == 87.5 && D("-0.125").toDouble() == -0.125); }, "1"},
        {"toFixedString", [] { return QString::fromStdString(D("1234.565").toFixedString(2)); }, "1234.57"},
        {"parse", [] { return QString::number(D("210.50") == D("210.5") && !Decimal::parse("210,50")); }, "1"},
        {"regional reading", [] { return QString::fromStdString(kuvela::regionalConvert(QStringLiteral("1.234,50"))->toPlainString()); }, "1234.5"},
        {"leading number", [] { return QString::fromStdString(kuvela::leadingNumber(QStringLiteral("12.5 adet")).toPlainString()); }, "12.5"},
        {"amount", [] { return kuvela::formatAmount(D("1234.5")); }, "1.234,50"},
        {"plain", [] { return kuvela::formatPlain(D("-0.425")); }, "-0,425"},
        {"stored double", [] { return kuvela::plainNumberText(210.5); }, "210,5"},
        {"number cell", [] { return kuvela::CellValue{kuvela::CellValue::Kind::Number, 87.5}.toText(); }, "87,5"},
        {"number cell past the range", [] { return kuvela::CellValue{kuvela::CellValue::Kind::Number, -1.5e30}.toText(); }, "-1,5E+30"},
        {"typed number through a saved workbook", [] {
             // The workbook is saved and reopened inside the temporary dir. "210,50" set as text
             // must come back as the number 210,5, and 0.1 + 0.2 as 0,3.
             QTemporaryDir dir;
             const auto file = std::filesystem::path(dir.path().toStdString()) / "sayılar.xlsx";
             {
                 kuvela::Workbook book = kuvela::Workbook::create();
                 book.sheet(1).setText(1, 1, QStringLiteral("210,50"));
                 book.sheet(1).setNumber(1, 2, 0.1 + 0.2);
                 book.saveAs(file);
             }
             kuvela::Workbook back = kuvela::Workbook::open(file);
             const kuvela::CellValue a = back.sheet(1).value(1, 1);
             return (a.kind == kuvela::CellValue::Kind::Number ? QStringLiteral("number ") : QStringLiteral("text "))
                    + a.toText() + u' ' + back.sheet(1).text(1, 2);
         }, "number 210,5 0,3"},
    };
    // The process locale is saved first. Restore's destructor sets it back when the test ends,
    // even after a failing ASSERT leaves early.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    struct Restore {
        // A reference to before, which is declared first and so outlives restore.
        const std::string& name;
        ~Restore() { std::setlocale(LC_ALL, name.c_str()); }
    } restore{before};
    for (const char* locale : {"C", "de_DE.UTF-8", "tr_TR.UTF-8"}) {
        // setlocale returns null when a locale is not installed, and the test then stops with the
        // hint.
        ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr)
            << locale << " is not available on this machine; scripts/deps.sh generates it";
        for (const Row& r : rows)
            EXPECT_EQ(r.f(), QString::fromUtf8(r.expected)) << r.what << " under " << locale;
    }
}
