/*
 * Turns failed file operations into German reasons. A single ordered table maps errno numbers, the
 * system's wording and a few Qt phrasings onto short texts, and both dateigrund overloads read it.
 * dateiLesen opens without blocking and checks with fstat that the opened object is a regular file
 * before handing the descriptor to QFile. It uses keineDatei, nameOhneUtf8 and dateigrund to
 * explain any refusal. ganzSchreiben repeats short writes until everything is written or a write
 * yields nothing.
 */
#include "platform/system/Dateigrund.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

namespace {

// Maps one errno number to its German text, with the English Qt phrase for it or null.
struct Ursache {
    int nummer;
    const char* text;
    const char* qtWortlaut;  // Qt words a few causes itself, translated with its texts
};

// Ordered: the first cause whose wording a file's error text holds wins.
constexpr Ursache Ursachen[] = {
    {ENOSPC, "Der Datenträger ist voll.", "No space left on device"},
    {EDQUOT, "Der Datenträger ist voll.", nullptr},
    {EROFS, "Der Datenträger ist schreibgeschützt.", nullptr},
    {EACCES, "Keine Berechtigung.", "Permission denied"},
    {EPERM, "Keine Berechtigung.", nullptr},
    {EISDIR, "Unter diesem Namen steht ein Ordner.", nullptr},
    {ENOENT, "Datei oder Ordner nicht gefunden.", "No such file or directory"},
    {ENOTDIR, "Datei oder Ordner nicht gefunden.", nullptr},
};

const char* const Allgemein = "Unbekannter Dateifehler";

// This is the system's wording for the number in the current locale, which dateigrund(const
// QIODevice&) searches for inside a device's error text.
QString systemwortlaut(int nummer)
{
    return QString::fromLocal8Bit(std::strerror(nummer));
}

// A name whose bytes are no UTF-8 reaches the program with U+FFFD in their
// place, and under that name no file is found: whether `pfad` stands for such
// a name of its folder.
bool nameOhneUtf8(const QString& pfad)
{
    const QFileInfo info(pfad);
    if (!info.fileName().contains(QChar(0xFFFD)))
        return false;
    DIR* ordner = ::opendir(QFile::encodeName(info.path()).constData());
    if (!ordner)
        return false;
    bool gefunden = false;
    while (const dirent* e = ::readdir(ordner)) {
        const QByteArray roh(e->d_name);
        // An entry matches when its decoded name equals the given one but its raw bytes do not
        // survive a decode-and-encode round trip, meaning bytes were lost to U+FFFD.
        if (QFile::decodeName(roh) == info.fileName() && QFile::encodeName(QFile::decodeName(roh)) != roh)
            gefunden = true;
    }
    ::closedir(ordner);
    return gefunden;
}

// What the mode names, "" for a regular file.
QString artGrund(mode_t modus)
{
    if (S_ISREG(modus))
        return {};
    if (S_ISDIR(modus))
        return dateigrund(EISDIR);
    // Character and block devices both read as "ein Gerät".
    const char* art = S_ISFIFO(modus)                     ? "eine benannte Pipe (FIFO)"
                      : S_ISSOCK(modus)                   ? "ein Socket"
                      : S_ISCHR(modus) || S_ISBLK(modus) ? "ein Gerät"
                                                          : "etwas anderes";
    return QStringLiteral("Unter diesem Namen steht keine gewöhnliche Datei, sondern %1.").arg(QString::fromUtf8(art));
}

}  // namespace

QString keineDatei(const QString& pfad)
{
    struct stat st {};
    // A failed stat (nothing there, or no access) gives "", the same as a regular file.
    if (::stat(QFile::encodeName(pfad).constData(), &st) != 0)
        return {};
    return artGrund(st.st_mode);
}

bool ganzSchreiben(QIODevice& datei, const char* daten, qint64 länge, QString* grund)
{
    while (länge > 0) {
        const qint64 n = datei.write(daten, länge);
        // A zero-byte write also counts as failure, otherwise the loop would never end. For
        // example, with 10 bytes, writes of 6 and 4 succeed, but a 0 stops the loop.
        if (n <= 0) {
            if (grund)
                *grund = dateigrund(datei);
            return false;
        }
        daten += n;
        länge -= n;
    }
    return true;
}

bool ganzSchreiben(QIODevice& datei, const QByteArray& daten, QString* grund)
{
    return ganzSchreiben(datei, daten.constData(), daten.size(), grund);
}

bool dateiLesen(QFile& datei, QString* grund)
{
    auto fehler = [&](const QString& text) {
        if (grund)
            *grund = text;
        return false;
    };
    // O_NONBLOCK lets opening a FIFO without a writer return at once. O_NOCTTY keeps a terminal
    // device from becoming the controlling one.
    const int fd = ::open(QFile::encodeName(datei.fileName()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // errno is saved before keineDatei's stat can overwrite it.
        const int nummer = errno;
        // A socket cannot even be opened.
        if (const QString art = keineDatei(datei.fileName()); !art.isEmpty())
            return fehler(art);
        if (nummer == ENOENT && nameOhneUtf8(datei.fileName()))
            return fehler(QStringLiteral("Der Name der Datei ist kein gültiger UTF-8-Text; unter ihm lässt sie sich "
                                         "nicht öffnen. Bitte benennen Sie sie um."));
        return fehler(dateigrund(nummer));
    }
    struct stat st {};
    // fstat on the descriptor checks the very object that was opened, not whatever the name points
    // to later.
    const QString art = ::fstat(fd, &st) != 0 ? dateigrund(errno) : artGrund(st.st_mode);
    if (!art.isEmpty()) {
        ::close(fd);
        return fehler(art);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // After a successful open, QFile owns and closes the descriptor. On failure, it is closed
    // here.
    if (!datei.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fehler(dateigrund(datei));
    }
    return true;
}

QString dateigrund(int fehlernummer)
{
    for (const Ursache& u : Ursachen) {
        if (u.nummer == fehlernummer)
            return QString::fromUtf8(u.text);
    }
    // A number with no entry, say 5, gives "Unbekannter Dateifehler (Fehlernummer 5).".
    return QString::fromUtf8(Allgemein) + QStringLiteral(" (Fehlernummer %1).").arg(fehlernummer);
}

QString dateigrund(const QIODevice& datei)
{
    const QString text = datei.errorString();
    // The table order decides between entries, so an error text matching several causes takes the
    // first one.
    for (const Ursache& u : Ursachen) {
        if (text.contains(systemwortlaut(u.nummer))
            || (u.qtWortlaut && text.contains(QCoreApplication::translate("QIODevice", u.qtWortlaut))))
            return QString::fromUtf8(u.text);
    }
    // Qt's own wording, in whichever language its texts are loaded.
    if (text == QCoreApplication::translate("QSaveFile", "Filename refers to a directory")
        || text == QCoreApplication::translate("QIODevice", "file to open is a directory"))
        return dateigrund(EISDIR);
    const auto* dateigerät = qobject_cast<const QFileDevice*>(&datei);
    // Only a file device has the name that Qt puts into the not-writable message, so that exact
    // text can only be rebuilt for one.
    if (dateigerät
        && text == QCoreApplication::translate("QSaveFile", "Existing file %1 is not writable").arg(dateigerät->fileName()))
        return dateigrund(EACCES);
    return QString::fromUtf8(Allgemein) + QLatin1Char('.');
}

}  // namespace sys
