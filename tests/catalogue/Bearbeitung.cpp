#include "tests/catalogue/Bearbeitung.h"

#include "catalogue/Scanliste.h"
#include "tests/support/RohSqlite.h"

#include "tests/support/Kombis.h"

#include <QApplication>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace testing_support {

void scanÜbergeben(frmFilme& f, const QStringList& einträge, bool alsUnterordner)
{
    QStringList namen;
    for (const QString& e : einträge)
        namen << katalog::eintragTeilen(e).name;
    f.c.lfListeCDeinlesen->setRows(einträge);
    f.c.lfListeCDEinlesenOhneGroesse->setRows(namen);
    f.c.tfUnterordner->setText(alsUnterordner ? QStringLiteral("1") : QStringLiteral("0"));
    f.c.tfCDInfo->setText(alsUnterordner ? QStringLiteral("0") : QStringLiteral("1"));
    f.przÜbernahmeFertig(!alsUnterordner);
}

std::vector<QStringList> katalogInhalt(const Filmkatalog& k)
{
    const QString pfad = k.folder.file("filme.mdb");
    std::vector<QStringList> alles = roh(pfad, QStringLiteral("SELECT * FROM Filme ORDER BY rowid"));
    for (QStringList& z : roh(pfad, QStringLiteral("SELECT * FROM Unterordner ORDER BY rowid")))
        alles.push_back(z);
    return alles;
}

QString spalte(const Filmkatalog& k, const QString& tabelle, const QString& spalte, const QString& titel)
{
    const char* schlüssel = tabelle == QLatin1String("Filme") ? "Titel" : "Titel2";
    const QString t = QString(titel).replace(QLatin1String("'"), QLatin1String("''"));
    return rohWert(k.folder.file("filme.mdb"), QStringLiteral("SELECT \"%1\" FROM %2 WHERE %3 = '%4'")
                                                   .arg(spalte, tabelle, QString::fromUtf8(schlüssel), t));
}

QString integrität(const Filmkatalog& k)
{
    return rohWert(k.folder.file("filme.mdb"), QStringLiteral("PRAGMA integrity_check"));
}

void titelKlicken(Filmkatalog& k, const QString& titel)
{
    const int zeile = k.titel().indexOf(titel);
    ASSERT_GE(zeile, 0) << titel.toStdString();
    k.f->c.lfListe->setCurrentRow(zeile);
}

frmFilme& zeigen(Filmkatalog& k, const QString& titel)
{
    frmFilme& f = k.fenster();
    f.przAlleListe();
    titelKlicken(k, titel);
    return f;
}

void erwarteVerweigert(const Filmkatalog& k, const QString& titel, const QString& fenstertitel,
                       const std::vector<QStringList>& vorher, const QString& grund)
{
    ASSERT_FALSE(k.fake.messages.shown.empty());
    const ShownMessage& m = k.fake.messages.shown.back();
    EXPECT_EQ(m.prompt, "Sorry '" + titel + "' kann nicht gespeichert werden!" + (grund.isEmpty() ? "" : "\n" + grund));
    EXPECT_EQ(m.flags, sys::mb::Critical);
    EXPECT_EQ(m.title, fenstertitel);
    EXPECT_EQ(katalogInhalt(k), vorher);
    EXPECT_EQ(integrität(k), "ok");
}

namespace {

QString unterSpalte(const Filmkatalog& k, const char* spalteName, const char* name)
{
    const auto z = roh(k.folder.file("filme.mdb"),
                       QStringLiteral("SELECT %1 FROM Unterordner WHERE Titel2 = '%2'").arg(spalteName, name));
    return z.empty() ? QString() : z[0].value(0);
}

}  // namespace

const std::vector<Panelaenderung>& panelÄnderungen()
{
    static const std::vector<Panelaenderung> änderungen = {
    {"Editieren", "Matrix",
     [](Filmkatalog& k, frmFilme&) {
         zeigen(k, "Matrix");
         überschreibenImFokus(k.f->c.tfMappe, "Z");
     },
     [](const Filmkatalog& k) { return spalte(k, "Filme", "Mappe", "Matrix"); }, "Z", "A"},
    {"Neu", "Neuer Film",
     [](Filmkatalog&, frmFilme& f) {
         f.c.Neu->click();
         tippenImFokus(f.c.tfTitel, "Neuer Film");
         tippenImFokus(f.c.cmbFormat1, "VCD");
     },
     [](const Filmkatalog& k) { return spalte(k, "Filme", "Format", "Neuer Film"); }, "VCD", ""},
    // Typed into the info text only.
    {"Info", "Matrix",
     [](Filmkatalog& k, frmFilme& f) {
         zeigen(k, "Matrix");
         fokussieren(f.c.tfInfo);
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
         tippenImFokus(f.c.tfInfo, " und flieht");
     },
     [](const Filmkatalog& k) { return spalte(k, "Filme", "Info", "Matrix"); }, "Neo wacht auf und flieht",
     "Neo wacht auf"},
    {"NeuerUnterordner", "Alien Bonus",
     [](Filmkatalog& k, frmFilme& f) {
         zeigen(k, "Alien");
         f.c.cmdNeu2->click();
         ersetzenImFokus(f.c.tfTitel, "Alien Bonus");
     },
     [](const Filmkatalog& k) { return unterSpalte(k, "Titel", "Alien Bonus"); }, "Alien", ""},
    {"Unterordner", "Matrix Teil 2",
     [](Filmkatalog& k, frmFilme& f) {
         zeigen(k, "Matrix");
         f.c.cmdUnterordner->click();
         for (int i = 0; i < f.c.lfListe2->count(); ++i)
             if (f.c.lfListe2->item(i)->text().startsWith("Matrix Teil 2"))
                 f.c.lfListe2->setCurrentRow(i);
         ASSERT_EQ(f.c.tfTitel->text(), "Matrix Teil 2");
         überschreibenImFokus(f.c.tfFormat, "SVCD");
     },
     [](const Filmkatalog& k) { return unterSpalte(k, "Format", "Matrix Teil 2"); }, "SVCD", "DVD"},
    {"Ausleihe", "Alien",
     [](Filmkatalog& k, frmFilme& f) {
         zeigen(k, "Alien");
         f.c.cmdAusleihen->click();
         tippenImFokus(f.c.cmbWer1, "Eva");
     },
     [](const Filmkatalog& k) {
         return spalte(k, "Filme", "Wer", "Alien") + u'|'
                + rohWert(k.folder.file("filme.mdb"), "SELECT count(*) FROM Ausleihe WHERE Titel = 'Alien' AND "
                                                      "Wer = 'Eva' AND EinDT IS NULL");
     },
     "Eva|1", "-|0"},
};
    return änderungen;
}

const Panelaenderung& panelÄnderung(const char* name)
{
    for (const Panelaenderung& ä : panelÄnderungen()) {
        if (qstrcmp(ä.name, name) == 0)
            return ä;
    }
    ADD_FAILURE() << "no change " << name;
    return panelÄnderungen().front();
}

frmFilme& geändert(Filmkatalog& k, const Panelaenderung& änderung)
{
    frmFilme& f = k.fenster();
    f.show();
    f.przAlleListe();
    änderung.ändern(k, f);
    return f;
}

}  // namespace testing_support
