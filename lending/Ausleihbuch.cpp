/*
 * Writes the lending log and the borrower columns of the catalogue through statements whose values
 * are all bound, on a connection the caller owns. Single-title calls run one statement each. The
 * folder calls put their two statements in a transaction that joins an open one, so the log rows
 * and the Filme change are written together. Every compared text column is followed by
 * db::kollation(), so titles, borrowers and folders match under the same rule.
 */
#include "lending/Ausleihbuch.h"

#include "platform/db/Database.h"
#include "platform/db/SqlFunctions.h"

namespace ausleihe {

bool keinLeiher(const QString& wer)
{
    // There is no trimming, so " -" or "- " counts as a borrower. "-" is the mark that
    // unterordnerZurück and the folder calls write for a free title.
    return wer.isEmpty() || wer == QLatin1String("-");
}

void ausleiheEintragen(db::Database& datenbank, long long filmZeile)
{
    // Titel, Wer and AusDatum are copied from the Filme row, so the lending must already be stored
    // there. A rowid with no row inserts nothing and raises no error. EinDT is not set here.
    datenbank.execute(QStringLiteral("INSERT INTO Ausleihe (Titel, Wer, AusDT) SELECT Titel, Wer, AusDatum FROM Filme "
                                     "WHERE rowid = ?"),
                      {filmZeile});
}

void rückgabeEintragen(db::Database& datenbank, const QString& titel, const QString& wer, const QString& heute)
{
    // There is no filter on the lending date. If a title has two open rows under the same
    // borrower, both are closed with the same day.
    datenbank.execute(QStringLiteral("UPDATE Ausleihe SET EinDT = ? WHERE EinDT IS NULL AND Titel = ?") + db::kollation()
                          + QStringLiteral(" AND Wer = ?") + db::kollation(),
                      {heute, titel, wer});
}

void unterordnerZurück(db::Database& datenbank, const QString& titel, const QString& wer)
{
    // Only sub-entries that carry this borrower are freed. Those held by someone else keep their
    // holder.
    datenbank.execute(QStringLiteral("UPDATE Unterordner SET Wer = '-' WHERE Titel = ?") + db::kollation()
                          + QStringLiteral(" AND Wer = ?") + db::kollation(),
                      {titel, wer});
}

long long mappeAusleihen(db::Database& datenbank, const QString& mappe, const QString& wer, const QString& heute)
{
    db::Database::Transaction transaktion(datenbank, db::Database::Join::Open);
    // The rows first: afterwards the titles just lent can no longer be told
    // from those that were out already. One row for each free title.
    const long long vorher = datenbank.totalChanges();
    datenbank.execute(QStringLiteral("INSERT INTO Ausleihe (Titel, Wer, AusDT) SELECT Titel, ?, ? FROM Filme "
                                     "WHERE Mappe = ?")
                          + db::kollation() + QStringLiteral(" AND Wer = '-'"),
                      {wer, heute, mappe});
    // The difference in totalChanges counts the rows the insert wrote. For example, 120 before and
    // 123 after means three free titles were lent.
    const long long frei = datenbank.totalChanges() - vorher;
    datenbank.execute(QStringLiteral("UPDATE Filme SET Wer = ? WHERE Mappe = ?") + db::kollation()
                          + QStringLiteral(" AND Wer = '-'"),
                      {wer, mappe});
    // If either statement throws, commit is never reached and the caller gets the exception.
    transaktion.commit();
    return frei;
}

Mappenstand mappenstand(db::Database& datenbank, const QString& mappe)
{
    Mappenstand stand;
    // Counts every title of the folder, whether it is free or out. Zero means no title carries
    // that folder name.
    stand.titel = db::dscount(datenbank,
                              QStringLiteral("SELECT COUNT(*) AS Zähler FROM Filme WHERE Mappe = ?") + db::kollation(),
                              {mappe});
    // The filter drops the same two values that keinLeiher treats as no borrower. DISTINCT under
    // the collation gives each holder once.
    const db::Result leiher = datenbank.query(
        QStringLiteral("SELECT DISTINCT Wer") + db::kollation() + QStringLiteral(" FROM Filme WHERE Mappe = ?")
            + db::kollation() + QStringLiteral(" AND Wer <> '-' AND Wer <> '' ORDER BY Wer") + db::kollation(),
        {mappe});
    for (int i = 0; i < leiher.size(); ++i)
        stand.leiher << leiher.value(i, 0).toString();
    return stand;
}

void mappeZurück(db::Database& datenbank, const QString& mappe, const QString& wer, const QString& heute)
{
    db::Database::Transaction transaktion(datenbank, db::Database::Join::Open);
    // The titles are chosen by folder through Filme, not by holder. So an open row under this
    // borrower is closed even where Filme already shows the title as free or held by someone else.
    datenbank.execute(QStringLiteral("UPDATE Ausleihe SET EinDT = ? WHERE EinDT IS NULL AND Wer = ?") + db::kollation()
                          + QStringLiteral(" AND Titel") + db::kollation()
                          + QStringLiteral(" IN (SELECT Titel FROM Filme WHERE Mappe = ?") + db::kollation()
                          + QStringLiteral(")"),
                      {heute, wer, mappe});
    datenbank.execute(QStringLiteral("UPDATE Filme SET Wer = '-' WHERE Mappe = ?") + db::kollation()
                          + QStringLiteral(" AND Wer = ?") + db::kollation(),
                      {mappe, wer});
    transaktion.commit();
}

long historieZählen(db::Database& datenbank, const QString& titel)
{
    // Uses the same condition as historieSql, so the count matches the rows that the history list
    // shows.
    return db::dscount(datenbank,
                       QStringLiteral("SELECT COUNT(*) AS Zähler FROM Ausleihe where Titel = ?") + db::kollation()
                           + QStringLiteral(";"),
                       {titel});
}

}  // namespace ausleihe
