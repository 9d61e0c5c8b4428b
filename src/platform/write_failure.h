#pragma once
// Why a file could not be written, in the same words wherever a person is told.
#include <QString>

namespace kuvela {

// `systemReason` is the system's own text, as QFile::errorString() gives it.
inline QString unwritableFileReason(const QString& systemReason)
{
    return QStringLiteral("dosya yazılamadı, disk dolu olabilir (%1).").arg(systemReason);
}

} // namespace kuvela
