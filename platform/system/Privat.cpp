#include "platform/system/Privat.h"

#include "platform/system/Dateireste.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

namespace {

constexpr mode_t NurIch = S_IRUSR | S_IWUSR;
constexpr mode_t Andere = S_IRWXG | S_IRWXO;
// The kind of the fresh lock file while it waits beside the old one.
const QString Neu = QStringLiteral("neu");

QByteArray name(const QString& pfad)
{
    return QFile::encodeName(pfad);
}

// Whatever stands under the name is not this user's own.
bool fremderEintrag(const QString& pfad)
{
    struct stat st {};
    return ::lstat(name(pfad).constData(), &st) == 0 && st.st_uid != ::geteuid();
}

int oeffnen(const QString& pfad)
{
    constexpr int Art = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    const int fd = ::open(name(pfad).constData(), O_RDWR | O_CREAT | Art, NurIch);
    if (fd >= 0 || (errno != EACCES && errno != EROFS && errno != EPERM))
        return fd;
    // A folder that takes no new file, with the lock file already in it.
    return ::open(name(pfad).constData(), O_RDONLY | Art);
}

enum class Ersatz { Gemacht, OhneModi, Unmoeglich };

// Puts a fresh lock file in the place of the one open as `fd`, so that a
// descriptor that another user took while it was open to everyone locks
// nothing that counts.
Ersatz ersetzen(const QString& pfad, int fd)
{
    resteEntfernen(pfad, {Neu});
    const QString frisch = restdatei(pfad, Neu);
    const int neu = ::open(name(frisch).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, NurIch);
    if (neu < 0)
        return Ersatz::Unmoeglich;
    struct stat st {};
    // A file system that keeps no modes (FAT, a mount that fixes them) gives every
    // file the mode its mount options say: the old file is as good as a new one.
    const bool modi = ::fchmod(neu, NurIch) == 0 && ::fstat(neu, &st) == 0 && (st.st_mode & Andere) == 0;
    ::close(neu);
    // Another start may have put its fresh file there already: that one stays.
    if (modi && istDateiAn(fd, pfad) && ::rename(name(frisch).constData(), name(pfad).constData()) == 0)
        return Ersatz::Gemacht;
    ::unlink(name(frisch).constData());
    if (!modi)
        return Ersatz::OhneModi;
    return istDateiAn(fd, pfad) ? Ersatz::Unmoeglich : Ersatz::Gemacht;
}

}  // namespace

int ordnerAnlegen(const QString& pfad)
{
    QStringList fehlend;
    QString p = QDir::cleanPath(pfad);
    struct stat st {};
    while (::stat(name(p).constData(), &st) != 0) {
        if (errno != ENOENT)
            return errno;
        fehlend.prepend(p);
        const qsizetype schnitt = p.lastIndexOf(QLatin1Char('/'));
        if (schnitt < 0)
            break;
        p = schnitt == 0 ? QStringLiteral("/") : p.left(schnitt);
    }
    if (fehlend.isEmpty())
        return S_ISDIR(st.st_mode) ? 0 : EEXIST;
    for (const QString& ordner : fehlend) {
        if (::mkdir(name(ordner).constData(), S_IRWXU) == 0) {
            // The umask may have taken some of the owner's own rights.
            ::chmod(name(ordner).constData(), S_IRWXU);
            continue;
        }
        // Made meanwhile by another start: one folder is as good as the other.
        if (errno != EEXIST)
            return errno;
        if (::stat(name(ordner).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            return EEXIST;
    }
    return 0;
}

Sperrdatei sperrdateiOeffnen(const QString& pfad)
{
    Sperrdatei datei;
    for (int versuch = 0; versuch < 10; ++versuch) {
        const int fd = oeffnen(pfad);
        if (fd < 0) {
            datei.fehler = errno;
            datei.fremd = datei.fehler == ELOOP || fremderEintrag(pfad);
            return datei;
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
            ::close(fd);
            datei.fremd = true;
            return datei;
        }
        if ((st.st_mode & Andere) == 0) {
            if ((st.st_mode & 0777) != NurIch)
                ::fchmod(fd, NurIch);
            datei.fd = fd;
            return datei;
        }
        switch (ersetzen(pfad, fd)) {
        case Ersatz::OhneModi:
            datei.fd = fd;
            return datei;
        case Ersatz::Unmoeglich:
            ::close(fd);
            datei.fremd = true;
            return datei;
        case Ersatz::Gemacht:
            ::close(fd);
            break;
        }
    }
    datei.fehler = EAGAIN;
    return datei;
}

bool istDateiAn(int fd, const QString& pfad)
{
    struct stat offen {};
    struct stat benannt {};
    return ::fstat(fd, &offen) == 0 && ::lstat(name(pfad).constData(), &benannt) == 0 && offen.st_dev == benannt.st_dev
           && offen.st_ino == benannt.st_ino;
}

}  // namespace sys
