#pragma once
// Who may reach what a test made: a file's mode bits, a umask set for a
// while, and a process of another user ("nobody") that holds a lock on a file,
// as a user who wants to stop our start or our writes would.
#include "tests/support/FremderHoerer.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <string>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

// The mode bits of what the path names (a link itself); -1 when nothing is there.
inline int modus(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

// "0750", for messages.
inline std::string oktal(int mode)
{
    return QStringLiteral("%1").arg(mode, 4, 8, QLatin1Char('0')).toStdString();
}

// The process's umask for the object's lifetime.
class Umask {
public:
    explicit Umask(mode_t mask) : m_alt(::umask(mask)) {}
    ~Umask() { ::umask(m_alt); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t m_alt;
};

// A process of "nobody" that opens `path` read-only (creating it with mode
// 0644 when `anlegen`) and holds flock `art` (LOCK_SH or LOCK_EX) on it until
// the object goes. Needs root; ok() tells whether it holds the lock.
class FremdeSperre {
public:
    FremdeSperre(const QString& path, int art, bool anlegen = false)
    {
        if (::geteuid() != 0 || ::pipe(m_pipe) != 0)
            return;
        const QByteArray name = QFile::encodeName(path);
        m_pid = ::fork();
        if (m_pid < 0)
            return;
        if (m_pid == 0) {
            ::close(m_pipe[0]);
            const uid_t nobody = FremderHoerer::Nobody;
            if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
                ::_exit(1);
            const int fd = ::open(name.constData(), O_RDONLY | (anlegen ? O_CREAT : 0), 0644);
            if (fd < 0 || ::flock(fd, art) != 0)
                ::_exit(2);
            if (::write(m_pipe[1], "r", 1) != 1)
                ::_exit(3);
            for (;;)
                ::pause();
        }
        ::close(m_pipe[1]);
        char bereit = 0;
        m_ok = ::read(m_pipe[0], &bereit, 1) == 1 && bereit == 'r';
    }
    ~FremdeSperre()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_pipe[0] >= 0)
            ::close(m_pipe[0]);
    }
    FremdeSperre(const FremdeSperre&) = delete;
    FremdeSperre& operator=(const FremdeSperre&) = delete;

    bool ok() const { return m_ok; }

private:
    int m_pipe[2] = {-1, -1};
    pid_t m_pid = -1;
    bool m_ok = false;
};

}  // namespace testing_support
