/*
 * Reads the three workbook size limits from the settings, given in MiB, and turns them into bytes.
 * It also formats sizes for the Turkish limit messages. Budget keeps two atomic counters: the
 * memory in use, which charge raises and release lowers, and the inflated total, which only grows.
 */
#include "platform/workbook_limits.h"

#include "platform/settings.h"

#include <QCoreApplication>

namespace kuvela::detail {

size_t mebibyteSetting(const SettingKey& key)
{
    // Tools without an application object have no program folder: the environment alone.
    const bool programKnown = QCoreApplication::instance() || qEnvironmentVariableIsSet("KUVELA_HOME");
    const Settings settings = programKnown ? Settings::forProgram() : Settings::environmentOnly();
    const int mib = settings.whole(key);
    // For example, 64 gives 64 << 20 = 67108864 bytes. A value of 0 or below, which includes an
    // unset value, falls back to the key's default.
    return mib > 0 ? size_t(mib) << 20 : defaultBytes(key);
}

WorkbookLimits WorkbookLimits::fromSettings()
{
    WorkbookLimits l;
    l.partBytes = mebibyteSetting(setting::WorkbookPartLimitMiB);
    l.memoryBytes = mebibyteSetting(setting::WorkbookMemoryLimitMiB);
    l.totalBytes = mebibyteSetting(setting::WorkbookTotalLimitMiB);
    return l;
}

std::string mebibytes(size_t bytes)
{
    // Rounds up to whole MiB: 1 byte gives "1 MiB", and 1048577 bytes give "2 MiB".
    return std::to_string((bytes + (size_t(1) << 20) - 1) >> 20) + " MiB";
}

std::string partTooLarge(const std::string& part, size_t limit)
{
    return part + " bölümü boyut sınırını (" + mebibytes(limit) + ") aşıyor";
}

void Budget::charge(size_t bytes, const std::string& part)
{
    // The bytes are added before the check, so two threads charging at once cannot both pass on
    // the same headroom. A charge that fails is taken back, so a refusal charges nothing. Relaxed
    // ordering is used because the counter guards no other data.
    const size_t before = used_.fetch_add(bytes, std::memory_order_relaxed);
    if (before + bytes > limits_.memoryBytes) {
        used_.fetch_sub(bytes, std::memory_order_relaxed);
        throw LimitFailure(part + " okunurken çalışma kitabının bellek sınırı (" + mebibytes(limits_.memoryBytes)
                           + ") aşıldı");
    }
}

void Budget::inflated(size_t bytes, const std::string& part)
{
    // Unlike charge, the bytes stay counted when this throws, because the total only ever grows.
    if (inflated_.fetch_add(bytes, std::memory_order_relaxed) + bytes > limits_.totalBytes)
        throw LimitFailure(part + " okunurken çalışma kitabının toplam boyut sınırı (" + mebibytes(limits_.totalBytes)
                           + ") aşıldı");
}

} // namespace kuvela::detail
