#pragma once
// The user's own program folder of an installed Rondavex, as the tests of the
// package and of the start command look at it.
#include "tests/support/Programmstart.h"
#include "tests/support/TempFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace testing_support {

// The folder of a user whose home is `home` and who set no XDG_DATA_HOME.
inline QString userFolder(const TempFolder& home)
{
    return home.file(".local/share/Rondavex");
}

// Started and past its splash, with the catalogue of `folder` open (its lock file stands beside it).
inline ::testing::AssertionResult opensTheCatalogueIn(Programmstart& start, const QString& folder)
{
    if (!waitFor([&] { return QFileInfo::exists(folder + "/filme.ldb"); }, 20000))
        return ::testing::AssertionFailure() << "no catalogue opened in " << folder.toStdString() << ": " << start.output();
    if (!start.runsPastTheSplash())
        return ::testing::AssertionFailure() << "ended: " << start.output();
    return ::testing::AssertionSuccess();
}

// A title written as the main window saves it, through a plain SQLite
// connection while no program has the catalogue open.
inline bool saveTitle(const QString& catalogue, const QString& titel)
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(catalogue).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    sqlite3_stmt* st = nullptr;
    ok = ok
         && sqlite3_prepare_v2(db,
                               "INSERT INTO Filme (Titel, Anzahl, Format, Qualität, Mappe, Wer, Info, Dten, Cat, "
                               "AusDatum, Cover, Size, Unterordner) VALUES (?, 1, 'DVD', '1', 'A1', '-', '-', '-', "
                               "'Drama', '-', '-', '4300', '-')",
                               -1, &st, nullptr)
                == SQLITE_OK;
    const QByteArray text = titel.toUtf8();
    ok = ok && sqlite3_bind_text(st, 1, text.constData(), -1, SQLITE_TRANSIENT) == SQLITE_OK && sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ok;
}

}  // namespace testing_support
