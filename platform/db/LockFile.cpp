#include "platform/db/LockFile.h"

#include "platform/system/Privat.h"

#include <QFile>

#include <cerrno>
#include <sys/file.h>
#include <unistd.h>

namespace db {

QString LockFile::pathFor(const QString& databasePath)
{
    const qsizetype slash = databasePath.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = databasePath.lastIndexOf(QLatin1Char('.'));
    // Only a dot inside the file name (not its first character) starts a suffix.
    if (dot > slash + 1)
        return databasePath.left(dot) + QStringLiteral(".ldb");
    return databasePath + QStringLiteral(".ldb");
}

std::unique_ptr<LockFile> LockFile::acquire(const QString& databasePath, Mode mode)
{
    return tryAcquire(databasePath, mode, nullptr);
}

std::unique_ptr<LockFile> LockFile::tryAcquire(const QString& databasePath, Mode mode, bool* heldByOther)
{
    if (heldByOther)
        *heldByOther = false;
    const QString path = pathFor(databasePath);
    const int operation = (mode == Mode::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;

    // The last holder removes the file while it holds it exclusively; whoever
    // opened that file just before must notice and start over on a new one.
    for (int attempt = 0; attempt < 10; ++attempt) {
        // A lock file that is not ours alone blocks nothing: the catalogue opens without one.
        const sys::Sperrdatei datei = sys::sperrdateiOeffnen(path);
        if (datei.fd < 0)
            return nullptr;
        const int fd = datei.fd;
        if (::flock(fd, operation) != 0) {
            const int err = errno;
            ::close(fd);
            if (heldByOther)
                *heldByOther = err == EWOULDBLOCK;
            return nullptr;
        }
        if (sys::istDateiAn(fd, path))
            return std::unique_ptr<LockFile>(new LockFile(fd, path, mode));
        ::close(fd);
    }
    return nullptr;
}

LockFile::~LockFile()
{
    // Whoever can take it exclusively is the last one: the file goes with it.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0 && sys::istDateiAn(m_fd, m_path))
        ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
}

}  // namespace db
