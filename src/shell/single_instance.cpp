#include "shell/single_instance.h"

#include "platform/paths.h"
#include "platform/write_failure.h"

#include <cerrno>

namespace kuvela {

SingleInstance::SingleInstance(const std::filesystem::path& lockFile)
    : file_(fromPath(lockFile))
    , lock_(file_)
{
    // Age never makes the lock stale; only a holder that no longer runs does.
    lock_.setStaleLockTime(0);
}

SingleInstance::Outcome SingleInstance::acquire()
{
    errno = 0;
    if (lock_.tryLock(0))
        return Outcome::Alone;
    // The lock keeps no reason of its own; the system's is still in errno.
    const int error = errno;
    if (lock_.error() == QLockFile::LockFailedError)
        return Outcome::AnotherRunning;
    reason_ = error != 0 ? qt_error_string(error) : QString();
    return Outcome::Failed;
}

QString SingleInstance::failureText() const
{
    const QString failed = QStringLiteral("Kilit dosyası oluşturulamadı: %1").arg(file_);
    return reason_.isEmpty() ? failed : failed + u'\n' + unwritableFileReason(reason_);
}

} // namespace kuvela
