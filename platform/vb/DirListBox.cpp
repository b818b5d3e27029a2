/*
 * Lists the sub-folders of one drive folder, keeping for each both its shown name and its raw
 * bytes on disk. setPath stores the drive path and, when known, the folder's bytes, then calls
 * Refresh and emits Change. Refresh finds the folder (given bytes first, else the drive's
 * mapping), reads it and fills the name and byte lists in step. List and ListOrdner index both
 * lists the same way, so the two must stay aligned.
 */
#include "platform/vb/DirListBox.h"

#include "platform/vb/Unterordner.h"

#include <QFile>

#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vb {

DirListBox::DirListBox(sys::Drives& drives, QWidget* parent) : ListBox(parent), m_drives(drives)
{
}

namespace {

QByteArray darunter(const QByteArray& ordner, const QByteArray& name)
{
    // Joins with exactly one slash: "/" and "usr" give "/usr", "/home" and "anna" give
    // "/home/anna".
    return ordner.endsWith('/') ? ordner + name : ordner + '/' + name;
}

}  // namespace

void DirListBox::setPath(const QString& drivePath)
{
    const sys::DrivePath teile = sys::splitDrivePath(drivePath);
    const QString neu = teile.letter.isEmpty() ? QString() : teile.letter + u'/' + teile.inside;
    // The parent keeps the bytes of the folder shown: its decoded name may not lead back.
    QByteArray ordner;
    const QString eltern = m_path.endsWith(u'/') ? m_path + QStringLiteral("..") : m_path + QStringLiteral("/..");
    if (!m_ordner.isEmpty() && !teile.inside.isEmpty() && drivePath == eltern)
        ordner = m_ordner.left(m_ordner.lastIndexOf('/'));
    setPath(neu, ordner);
}

void DirListBox::setPath(const QString& drivePath, const QByteArray& ordner)
{
    const sys::DrivePath teile = sys::splitDrivePath(drivePath);
    m_path = teile.letter.isEmpty() ? QString() : teile.letter + u'/' + teile.inside;
    // An empty path drops any given bytes, so Refresh lists nothing.
    m_ordnerGegeben = m_path.isEmpty() ? QByteArray() : ordner;
    Refresh();
    emit Change();
}

QString DirListBox::List(int i) const
{
    if (i < 0 || i >= m_unterordner.size())
        return {};
    return m_path.endsWith(u'/') ? m_path + m_unterordner.at(i) : m_path + u'/' + m_unterordner.at(i);
}

QByteArray DirListBox::ListOrdner(int i) const
{
    if (i < 0 || i >= m_unterordnerRoh.size())
        return {};
    return darunter(m_ordner, m_unterordnerRoh.at(i));
}

void DirListBox::Refresh()
{
    m_unterordner.clear();
    m_unterordnerRoh.clear();
    clear();
    m_ordner = m_ordnerGegeben;
    // Given bytes win; otherwise the drive maps the shown path, and an empty result leaves the
    // list empty.
    if (m_ordner.isEmpty() && !m_path.isEmpty())
        m_ordner = QFile::encodeName(m_drives.folderOf(m_path));
    if (m_ordner.isEmpty())
        return;
    // The drive's own file system: a folder mounted below it is another drive.
    struct stat wurzel {};
    const QString wurzelOrdner = m_drives.folderOf(sys::splitDrivePath(m_path).letter + u'/');
    // The root's device number is handed to unterordnerLesen to tell folders of this file system
    // apart.
    if (::stat(QFile::encodeName(wurzelOrdner).constData(), &wurzel) != 0)
        return;
    const int fd = ::open(m_ordner.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    DIR* verzeichnis = ::fdopendir(fd);
    // If fdopendir fails, the descriptor is still ours to close; on success closedir below closes
    // it.
    if (!verzeichnis) {
        ::close(fd);
        return;
    }
    for (Unterordner& u : unterordnerLesen(verzeichnis, wurzel.st_dev)) {
        m_unterordner.append(std::move(u.name));
        m_unterordnerRoh.append(std::move(u.roh));
    }
    ::closedir(verzeichnis);
    addItems(m_unterordner);
}

}  // namespace vb
