#pragma once
// Why a file operation failed, in German: the system and Qt word the usual
// causes in the system's language (English on most machines).
#include <QByteArray>
#include <QString>

class QFile;
class QIODevice;

namespace sys {

// From the number the failing system call left in errno.
QString dateigrund(int fehlernummer);
// From a file (or other device) whose operation failed: its error text, reworded.
QString dateigrund(const QIODevice& datei);

// Why what stands under `pfad` (through a link) is no regular file, or ""
// for a regular file and for nothing at all: a folder, a named pipe, a device.
QString keineDatei(const QString& pfad);

// Writes all of the bytes. Qt takes a short write (a disk filling up) for a
// whole one without a cause: the rest is written again, which fails with it.
// False with the reason in German.
bool ganzSchreiben(QIODevice& datei, const char* daten, qint64 länge, QString* grund = nullptr);
bool ganzSchreiben(QIODevice& datei, const QByteArray& daten, QString* grund = nullptr);

// Opens `datei` for reading when it is a regular file. Anything else is
// refused at once, never waited on: opening a named pipe would wait for a
// writer for good. False with the reason in German.
bool dateiLesen(QFile& datei, QString* grund = nullptr);

}  // namespace sys
