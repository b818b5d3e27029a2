#pragma once
// What the programs write is their user's alone: the folders they make are
// closed to everyone else, and a lock file is one that no other user can open,
// so that no one else can hold it and stop a start or a write.
#include <QString>

namespace sys {

// Makes the folder and every missing folder above it with mode 0700, whatever
// the umask; a folder that is already there keeps its mode. 0, or the errno
// of the step that failed (EEXIST or ENOTDIR where a file stands in the way).
int ordnerAnlegen(const QString& pfad);

// A lock file as sperrdateiOeffnen gives it.
struct Sperrdatei {
    int fd = -1;         // open, or -1
    int fehler = 0;      // the cause when fd is -1 and the file is not fremd
    bool fremd = false;  // the name holds what cannot be made ours alone: go on without this lock
};

// Opens the lock file `pfad` (read-only where the folder takes no new file),
// creating it with mode 0600 whatever the umask. A lock file of ours that
// other users could open, as earlier versions made them, is replaced by a
// fresh one first: whoever opened the old one holds nothing of ours. A file of
// another user, a link or anything else that is no file of ours is fremd.
Sperrdatei sperrdateiOeffnen(const QString& pfad);

// The open file `fd` is what `pfad` names now (no link followed).
bool istDateiAn(int fd, const QString& pfad);

}  // namespace sys
