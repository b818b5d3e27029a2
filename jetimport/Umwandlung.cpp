/*
 * Turns a catalogue file, read through the jet layer, into a new SQLite database plus a report, at
 * a target path that must not exist yet. umwandeln runs a Lauf, which checks the target and its
 * folder, opens the source and requires the Filme and Version tables. It then checks the schema
 * version and the columns of that version, and copies every table into a temporary file in one
 * transaction. Colliding keys are renamed, and the catalogue's renames are carried into the title
 * column of Unterordner and Ausleihe, which is why Filme is copied first. The database and its
 * report move into place only at the end; any exception before that removes the temporary files.
 */
#include "jetimport/Umwandlung.h"

#include "frame/Katalogschema.h"
#include "platform/db/Database.h"
#include "platform/db/FileRename.h"
#include "platform/db/Identifier.h"
#include "platform/db/KeyedInsert.h"
#include "platform/jet/JetDatei.h"
#include "platform/jet/JetText.h"
#include "platform/system/Dateigrund.h"
#include "platform/system/Dateireste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace jetimport {

namespace {

// Every source must hold these two tables; Filme's renamed keys also rename the titles in other
// tables.
const QString Katalogtabelle = QStringLiteral("Filme");
const QString Versionstabelle = QStringLiteral("Version");

// How a column of the file becomes one of ours.
struct Ziel {
    // The source column's name, type and width are kept beside the SQL definition: zeilePruefen
    // and binden read the type and width, and CREATE TABLE gets the definition.
    QString name;
    jet::Typ jetTyp;
    int zeichen = 0;
    QString definition;
};

// GUID becomes Memo, all fraction types become Double, and Long, Byte and Boolean become Long.
// Binaer and OLE skip the schema and become a bare BLOB column with no width or key mark.
Ziel zielspalte(const jet::Spalte& s, bool schluessel)
{
    using frame::schema::Typ;
    Ziel z{s.name, s.typ, s.zeichen, {}};
    Typ typ = Typ::Memo;
    switch (s.typ) {
    case jet::Typ::Text: typ = Typ::Text; break;
    case jet::Typ::Memo:
    case jet::Typ::GUID: typ = Typ::Memo; break;
    case jet::Typ::Double:
    case jet::Typ::Single:
    case jet::Typ::Money:
    case jet::Typ::Numeric: typ = Typ::Double; break;
    case jet::Typ::Integer: typ = Typ::Integer; break;
    case jet::Typ::Long:
    case jet::Typ::Byte:
    case jet::Typ::Boolean: typ = Typ::Long; break;
    case jet::Typ::DatumZeit: typ = Typ::Datum; break;
    case jet::Typ::Binaer:
    case jet::Typ::OLE:
        z.definition = db::quoteIdentifier(s.name) + QStringLiteral(" BLOB");
        return z;
    }
    const QByteArray name = s.name.toUtf8();
    // The struct holds name.constData(), so the local QByteArray must outlive the
    // spaltenDefinition call. The key flag lets the definition mark the table's key column.
    const frame::schema::Spalte spalte{"", name.constData(), typ, s.zeichen, "", nullptr, schluessel};
    z.definition = frame::schema::spaltenDefinition(spalte);
    return z;
}

// The key column of a table at the file's version ("" for none); a version
// we do not know keeps the keys of the current one.
QString schluesselspalte(const QString& tabelle, const QString& version)
{
    // Falls back to AktuelleVersion for a version that the schema does not list.
    const QString v = frame::schema::versionsIndex(version) >= 0 ? version : frame::schema::AktuelleVersion;
    for (const auto& s : frame::schema::spalten(tabelle, v)) {
        // The first column marked as key wins. A table with none gives an empty name, and tabelle
        // then inserts without a key.
        if (s.schluessel)
            return QString::fromUtf8(s.name);
    }
    return {};
}

// The engine's type of a column of ours.
jet::Typ jetTypVon(frame::schema::Typ typ)
{
    using frame::schema::Typ;
    // The inverse of zielspalte's grouping, used by spaltenPruefen: a column of the schema must
    // have exactly this jet type in the source.
    switch (typ) {
    case Typ::Text: return jet::Typ::Text;
    case Typ::Memo: return jet::Typ::Memo;
    case Typ::Double: return jet::Typ::Double;
    case Typ::Integer: return jet::Typ::Integer;
    case Typ::Long: return jet::Typ::Long;
    case Typ::Datum: return jet::Typ::DatumZeit;
    }
    return jet::Typ::Memo;
}

int spaltenIndex(const jet::Tabelle& t, const QString& name)
{
    // Compares without case and returns the first match, or -1, so "titel" finds "Titel". Every
    // column lookup against the source goes through here.
    for (size_t i = 0; i < t.spalten.size(); ++i) {
        if (t.spalten[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

// "Müller [2]", shortened at its end so that the suffix fits the column.
QString mitNummer(const QString& text, int nummer, int zeichen)
{
    const QString endung = QStringLiteral(" [%1]").arg(nummer);
    QString kopf = text;
    // Example: "Ab Cd" with number 2 and width 7. The suffix " [2]" makes 9 > 7, so the head is
    // cut to "Ab " and loses its trailing space, giving "Ab [2]". Width 0 means no limit; a width
    // below the suffix's length leaves the head empty.
    if (zeichen > 0 && kopf.size() + endung.size() > zeichen) {
        kopf.truncate(qMax(0, int(zeichen - endung.size())));
        while (kopf.endsWith(QLatin1Char(' ')))
            kopf.chop(1);
    }
    return kopf + endung;
}

// True for a failure that the values or the structure of what is written
// cause, never the disk.
bool anDenDaten(const db::DbError& e)
{
    // SQLite's extended result codes keep the primary code in the low byte, so for example
    // SQLITE_CONSTRAINT_UNIQUE counts as SQLITE_CONSTRAINT.
    switch (e.code() & 0xff) {
    case SQLITE_ERROR:
    case SQLITE_TOOBIG:
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
    case SQLITE_RANGE: return true;
    default: return false;
    }
}

[[noreturn]] void beschaedigt(const QString& warum)
{
    // Used for faults in the source, as opposed to write failures of the target.
    throw Fehler(QStringLiteral("Sie ist beschädigt: %1").arg(warum));
}

// UTF-16 units of a text, as Jet counts a Text column's width.
qsizetype einheiten(const QByteArray& utf8)
{
    qsizetype n = 0;
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        // Counts each byte that is not a continuation byte (10xxxxxx). A four-byte lead counts
        // twice, since it needs a surrogate pair. Example: "Müller" is 7 bytes but 6 units.
        if ((b & 0xC0) != 0x80)
            n += b >= 0xF0 ? 2 : 1;
    }
    return n;
}

// A Lauf is used for one conversion: ausfuehren fills m_bericht and the counters and returns the
// report by value.
class Lauf {
public:
    // The callbacks are held by reference, and umwandeln keeps them alive for the whole run. The
    // target is made absolute once, so the folder test, temporary names and report path all agree.
    Lauf(const QString& quelle, const QString& ziel, const Fortschritt& fortschritt, const Abbruch& abbruch)
        : m_quelle(quelle), m_ziel(QFileInfo(ziel).absoluteFilePath()), m_fortschritt(fortschritt), m_abbruch(abbruch)
    {
    }

    Bericht ausfuehren()
    {
        resteEntfernen(m_ziel);
        const QFileInfo zielInfo(m_ziel);
        // QFileInfo treats a dangling symbolic link as not existing, yet it would still be in the
        // way; hence the second test.
        if (zielInfo.exists() || zielInfo.isSymLink())
            throw Fehler(QStringLiteral("Die Datei \"%1\" gibt es schon; sie wird nicht überschrieben.").arg(m_ziel));
        const QString ordner = zielInfo.absolutePath();
        // Write access to the folder is tested before the source is opened, so the user hears of
        // it before any reading.
        if (::access(QFile::encodeName(ordner).constData(), W_OK) != 0)
            throw Fehler(QStringLiteral("Im Ordner \"%1\" kann nichts angelegt werden: %2")
                             .arg(ordner, sys::dateigrund(errno)));

        std::unique_ptr<jet::JetDatei> datei;
        try {
            datei = jet::JetDatei::oeffnen(m_quelle);
        } catch (const jet::JetFehler& e) {
            throw Fehler(e.text());
        }
        for (const QString& noetig : {Katalogtabelle, Versionstabelle}) {
            if (!datei->tabelle(noetig))
                throw Fehler(QStringLiteral("Sie ist kein Katalog: ihr fehlt die Tabelle \"%1\".").arg(noetig));
        }
        m_bericht.quelle = m_quelle;
        m_bericht.ziel = m_ziel;
        m_bericht.fassung = datei->version();
        m_bericht.schema = schemaversion(*datei);
        spaltenPruefen(*datei);
        // The sum of all rows is the denominator the progress callback receives.
        for (const auto& t : datei->tabellen())
            m_gesamt += t.zeilen;

        m_temp = sys::restdatei(m_ziel, QStringLiteral("jetimport"));
        m_tempBericht = sys::restdatei(m_ziel, QStringLiteral("bericht"));
        try {
            schreiben(*datei);
            berichtSchreiben();
            einsetzen();
        } catch (...) {
            aufraeumen();
            throw;
        }
        return m_bericht;
    }

private:
    QString schemaversion(jet::JetDatei& datei)
    {
        // The version is the nr column of Version's first row. No row, or a Null value, leaves
        // version null and is rejected; so is a version the schema does not list.
        const jet::Tabelle& t = *datei.tabelle(Versionstabelle);
        const int nr = spaltenIndex(t, QStringLiteral("nr"));
        if (nr < 0)
            throw Fehler(QStringLiteral("Sie ist kein Katalog: ihrer Tabelle \"Version\" fehlt die Spalte \"nr\"."));
        QString version;
        try {
            auto zeilen = datei.lesen(t.name);
            if (zeilen->naechste() && !zeilen->werte()[size_t(nr)].istNull())
                version = zeilen->werte()[size_t(nr)].text();
        } catch (const jet::JetFehler& e) {
            throw Fehler(e.text());
        }
        if (version.isNull())
            throw Fehler(QStringLiteral("Sie ist kein Katalog: ihre Tabelle \"Version\" nennt keine Schemaversion."));
        // Only a version that the program wrote tells which tables, columns and keys the file has.
        if (frame::schema::versionsIndex(version) < 0)
            throw Fehler(QStringLiteral("Sie ist kein Katalog einer bekannten Schemaversion: ihre Tabelle \"Version\" "
                                        "nennt \"%1\", die keine Fassung des Programms geschrieben hat.")
                             .arg(jet::zitierbar(version)));
        return version;
    }

    // The catalogue's tables hold the columns of their version, and each key
    // is a text: what the new catalogue's keys and the upgrade chain rest on.
    void spaltenPruefen(const jet::JetDatei& datei)
    {
        // Of the version's tables absent from the source, only Design, Ausleihe and Unterordner
        // are fatal; the rest are skipped. Columns of the source beyond the schema are not checked
        // and are copied as they are. Missing columns are reported together after the type checks
        // of the columns that are present.
        for (const QString& name : frame::schema::tabellen(m_bericht.schema)) {
            const jet::Tabelle* t = datei.tabelle(name);
            if (!t) {
                if (name == QLatin1String("Design") || name == QLatin1String("Ausleihe")
                    || name == QLatin1String("Unterordner"))
                    throw Fehler(QStringLiteral("Sie ist beschädigt: ihr fehlt die Tabelle \"%1\" der Schemaversion %2.")
                                     .arg(name, m_bericht.schema));
                continue;
            }
            QStringList fehlen;
            for (const auto& s : frame::schema::spalten(name, m_bericht.schema)) {
                const int i = spaltenIndex(*t, QString::fromUtf8(s.name));
                if (i < 0) {
                    fehlen << QStringLiteral("\"%1\"").arg(QString::fromUtf8(s.name));
                    continue;
                }
                const jet::Spalte& spalte = t->spalten[size_t(i)];
                if (s.schluessel && spalte.typ != jet::Typ::Text)
                    beschaedigt(QStringLiteral("die Spalte \"%1\" der Tabelle \"%2\" ist keine Textspalte, obwohl sie "
                                               "ihr Schlüssel ist.")
                                    .arg(spalte.name, t->name));
                // Every version's program wrote its columns in these types: a
                // number read as a date, a text as bytes would be taken over wrong.
                if (spalte.typ != jetTypVon(s.typ))
                    beschaedigt(QStringLiteral("die Spalte \"%1\" der Tabelle \"%2\" ist vom Typ %3, in der "
                                               "Schemaversion %4 aber vom Typ %5.")
                                    .arg(spalte.name, t->name, jet::typName(spalte.typ), m_bericht.schema,
                                         jet::typName(jetTypVon(s.typ))));
            }
            if (!fehlen.isEmpty())
                beschaedigt(QStringLiteral("ihrer Tabelle \"%1\" fehlen Spalten der Schemaversion %2: %3.")
                                .arg(t->name, m_bericht.schema, fehlen.join(QStringLiteral(", "))));
        }
    }

    void schreiben(jet::JetDatei& datei)
    {
        std::unique_ptr<db::Database> ziel;
        try {
            ziel = db::Database::create(m_temp);
            // A file that is thrown away on any failure needs no journal.
            ziel->execute(QStringLiteral("PRAGMA journal_mode=OFF"));
            ziel->execute(QStringLiteral("PRAGMA synchronous=OFF"));
            // One transaction holds all tables, so the copy commits whole or not at all.
            ziel->execute(QStringLiteral("BEGIN"));
            // The catalogue's table first: the sub-entries and lendings follow its renamed titles.
            std::vector<const jet::Tabelle*> folge;
            for (const auto& t : datei.tabellen()) {
                if (t.name.compare(Katalogtabelle, Qt::CaseInsensitive) == 0)
                    folge.insert(folge.begin(), &t);
                else
                    folge.push_back(&t);
            }
            for (const jet::Tabelle* t : folge)
                tabelle(datei, *ziel, *t);
            // Cleared before COMMIT, so that an error from here on counts as a write failure and
            // is not blamed on a table.
            m_tabelleJetzt.clear();
            ziel->execute(QStringLiteral("COMMIT"));
            // Switches back to a normal journal before the file goes into use.
            ziel->execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
            const db::Result pruefung = ziel->query(QStringLiteral("PRAGMA integrity_check"));
            // integrity_check answers a single "ok" row for a sound file; an empty result counts
            // as failure.
            const QString ergebnis = pruefung.empty() ? QString() : pruefung.value(0, 0).toString();
            if (ergebnis != QLatin1String("ok"))
                throw Fehler(QStringLiteral("Die neue Datei \"%1\" besteht die Prüfung ihres Aufbaus nicht.").arg(m_ziel));
        } catch (const db::DbError& e) {
            // What the new file refuses beyond the checks came from the Windows file.
            if (anDenDaten(e) && !m_tabelleJetzt.isEmpty())
                beschaedigt(QStringLiteral("ihre Tabelle \"%1\" passt in keinen Katalog.").arg(m_tabelleJetzt));
            throw Fehler(QStringLiteral("Die neue Datei \"%1\" kann nicht geschrieben werden: %2")
                             .arg(m_ziel, db::fehlergrund(e)));
        } catch (const jet::JetFehler& e) {
            throw Fehler(e.text());
        }
        // The database is closed before syncing, so all its pages are on disk before the rename.
        ziel.reset();
        if (!db::syncToDisk(m_temp))
            throw Fehler(QStringLiteral("Die neue Datei \"%1\" kann nicht geschrieben werden: %2")
                             .arg(m_ziel, sys::dateigrund(errno)));
    }

    void tabelle(jet::JetDatei& datei, db::Database& ziel, const jet::Tabelle& t)
    {
        const bool katalog = t.name.compare(Katalogtabelle, Qt::CaseInsensitive) == 0;
        // Filme is looked up under its canonical name, so a source table spelt "filme" still finds
        // its key.
        const QString schluessel = schluesselspalte(katalog ? Katalogtabelle : t.name, m_bericht.schema);
        const int schluesselIndex = schluessel.isEmpty() ? -1 : spaltenIndex(t, schluessel);
        // The sub-entries and lendings name their title.
        const bool folgtTiteln = t.name.compare(QStringLiteral("Unterordner"), Qt::CaseInsensitive) == 0
                                 || t.name.compare(QStringLiteral("Ausleihe"), Qt::CaseInsensitive) == 0;
        // Titles are mapped through m_neueTitel only in Unterordner and Ausleihe; elsewhere -1
        // turns that branch off.
        const int titelIndex = folgtTiteln ? spaltenIndex(t, QStringLiteral("Titel")) : -1;

        m_tabelleJetzt = t.name;
        std::vector<Ziel> spalten;
        QStringList definitionen;
        QStringList namen;
        for (size_t i = 0; i < t.spalten.size(); ++i) {
            spalten.push_back(zielspalte(t.spalten[i], int(i) == schluesselIndex));
            definitionen << spalten.back().definition;
            namen << t.spalten[i].name;
        }
        // The table keeps the source's name and column order, so bind index i is the source's
        // column i.
        ziel.execute(QStringLiteral("CREATE TABLE %1 (%2)")
                         .arg(db::quoteIdentifier(t.name), definitionen.join(QStringLiteral(", "))));
        db::KeyedInsert einfuegen(ziel, t.name, namen, schluesselIndex >= 0 ? t.spalten[size_t(schluesselIndex)].name
                                                                           : QString());
        einfuegen.reserve(qsizetype(t.zeilen));
        auto zeilen = datei.lesen(t.name);
        long long zeile = 0;
        while (zeilen->naechste()) {
            ++zeile;
            const auto& werte = zeilen->werte();
            zeilePruefen(t, spalten, werte, zeile, schluesselIndex);
            // The key as stored when it is free, which it is as a rule.
            bool schluesselFrei = false;
            QString schluesselText;
            for (size_t i = 0; i < spalten.size(); ++i) {
                const jet::Wert& w = werte[i];
                // A title whose catalogue entry was renamed is written under the new name; the
                // lookup is exact, not case-folded.
                if (w.art == jet::Wert::Art::Text && int(i) == titelIndex && !m_neueTitel.isEmpty()) {
                    const auto neu = m_neueTitel.constFind(w.text());
                    einfuegen.bindText(int(i), neu != m_neueTitel.constEnd() ? neu->toUtf8() : w.utf8);
                } else if (w.art == jet::Wert::Art::Text && int(i) == schluesselIndex) {
                    // takenUtf8 asks whether an equal key is already stored under KeyedInsert's
                    // comparison. A free key is bound with its original bytes.
                    schluesselFrei = !einfuegen.takenUtf8(w.utf8);
                    if (schluesselFrei) {
                        einfuegen.bindText(int(i), w.utf8);
                    } else {
                        schluesselText = freierSchluessel(einfuegen, w.text(), spalten[i], t.name, katalog);
                        einfuegen.bindText(int(i), schluesselText.toUtf8());
                    }
                } else {
                    binden(einfuegen, int(i), w, spalten[i], t.name, zeile, werte, schluesselIndex);
                }
            }
            // The insert is given the key that went in, original bytes or new name, so later taken
            // and takenUtf8 calls see it.
            if (schluesselFrei)
                einfuegen.insertBoundUtf8(werte[size_t(schluesselIndex)].utf8);
            else
                einfuegen.insertBound(schluesselText);
            ++m_erledigt;
            if (m_fortschritt)
                m_fortschritt(m_erledigt, m_gesamt);
            // The abort callback is polled every 64 rows (when the low six bits of m_erledigt are
            // zero) and once at each table's end, so even a short table can be stopped.
            if ((m_erledigt & 63) == 0 && m_abbruch && m_abbruch())
                throw Fehler(QStringLiteral("Die Übernahme wurde abgebrochen."));
        }
        if (m_abbruch && m_abbruch())
            throw Fehler(QStringLiteral("Die Übernahme wurde abgebrochen."));
        // The report counts the rows actually read, not the count the table header gave.
        m_bericht.tabellen.push_back({t.name, zeilen->gelesen()});
    }

    // What the engine never stores, so a file holding it is damaged: a key
    // that is Null, a text longer than its column. A text with bytes that are
    // no character is kept as the report says.
    void zeilePruefen(const jet::Tabelle& t, const std::vector<Ziel>& spalten, const std::vector<jet::Wert>& werte,
                      long long zeile, int schluesselIndex)
    {
        // A Null key makes the file damaged; the check runs before any value of the row is bound.
        if (schluesselIndex >= 0 && werte[size_t(schluesselIndex)].istNull())
            beschaedigt(QStringLiteral("die Zeile %1 der Tabelle \"%2\" hat keinen Wert in \"%3\", ihrem Schlüssel.")
                            .arg(zeile)
                            .arg(t.name, spalten[size_t(schluesselIndex)].name));
        for (size_t i = 0; i < spalten.size(); ++i) {
            const jet::Wert& w = werte[i];
            if (w.art != jet::Wert::Art::Text)
                continue;
            const Ziel& s = spalten[i];
            // Bytes are tested first because a text never has more UTF-16 units than UTF-8 bytes.
            // Example: width 5 and "Ärger" (6 bytes, 5 units) passes the einheiten test.
            if (s.jetTyp == jet::Typ::Text && s.zeichen > 0 && w.utf8.size() > s.zeichen
                && einheiten(w.utf8) > s.zeichen)
                beschaedigt(QStringLiteral("ein Wert der Spalte \"%1\" in der Zeile %2 der Tabelle \"%3\" ist länger als "
                                           "die %4 Zeichen der Spalte.")
                                .arg(s.name)
                                .arg(zeile)
                                .arg(t.name)
                                .arg(s.zeichen));
            // A text with bytes that are no character is kept, and the report lists it by its
            // row's name and jet::mangelText's description.
            if (w.maengel)
                m_bericht.zeichen.push_back(
                    {t.name, s.name, zeilenName(werte, zeile, schluesselIndex), jet::mangelText(w.maengel)});
        }
    }

    static QString zeilenName(const std::vector<jet::Wert>& werte, long long zeile, int schluesselIndex)
    {
        // A row is named by its quoted key text when it has one, otherwise as "Zeile n", counted
        // from 1.
        return schluesselIndex >= 0 && werte[size_t(schluesselIndex)].art == jet::Wert::Art::Text
                   ? QStringLiteral("\"%1\"").arg(werte[size_t(schluesselIndex)].text())
                   : QStringLiteral("Zeile %1").arg(zeile);
    }

    // A key that our German equality joins with one stored before: the first
    // free name "<key> [n]", told in the report.
    QString freierSchluessel(db::KeyedInsert& einfuegen, const QString& alt, const Ziel& s, const QString& tabelle,
                             bool katalog)
    {
        QString neu;
        // The empty start value forces at least one try, counting up from 2 until KeyedInsert
        // finds the name free. Example: "Titel [2]" also taken gives "Titel [3]".
        for (int n = 2; neu.isEmpty() || einfuegen.taken(neu); ++n)
            neu = mitNummer(alt, n, s.zeichen);
        m_bericht.umbenannt.push_back({tabelle, s.name, alt, neu});
        // Only renames in the catalogue table are remembered for the title columns of later
        // tables.
        if (katalog)
            m_neueTitel.insert(alt, neu);
        return neu;
    }

    void binden(db::KeyedInsert& einfuegen, int i, const jet::Wert& w, const Ziel& s, const QString& tabelle,
                long long zeile, const std::vector<jet::Wert>& zeilenwerte, int schluesselIndex)
    {
        using Art = jet::Wert::Art;
        switch (w.art) {
        case Art::Null: einfuegen.bindNull(i); return;
        case Art::Text:
            if (s.jetTyp == jet::Typ::Money || s.jetTyp == jet::Typ::Numeric)
                einfuegen.bindReal(i, w.utf8.toDouble());
            else
                einfuegen.bindText(i, w.utf8);
            return;
        case Art::Zahl: einfuegen.bindReal(i, w.zahl); return;
        case Art::Ganzzahl:
        case Art::Wahrheit: einfuegen.bindInteger(i, w.ganz); return;
        case Art::Bytes: einfuegen.bindBlob(i, w.utf8); return;
        case Art::DatumZeit: {
            // Only the day is kept: a time other than midnight is listed in the report, and the
            // date is stored as ISO text.
            const jet::DatumZeit d = jet::datumZeit(w.zahl);
            if (!d.datum.isValid())
                beschaedigt(QStringLiteral("ein Wert der Spalte \"%1\" in der Zeile %2 der Tabelle \"%3\" ist kein Datum "
                                           "der Jahre 100 bis 9999.")
                                .arg(s.name)
                                .arg(zeile)
                                .arg(tabelle));
            if (d.zeit != QTime(0, 0)) {
                const QString wo = zeilenName(zeilenwerte, zeile, schluesselIndex);
                m_bericht.uhrzeiten.push_back({tabelle, s.name, wo,
                                               d.datum.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(' ')
                                                   + d.zeit.toString(QStringLiteral("HH:mm:ss"))});
            }
            // Sixteen bytes hold the ten characters of a date in the years 100 to 9999 plus the
            // terminator; n is the length written.
            char iso[16];
            const int n = std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", d.datum.year(), d.datum.month(),
                                        d.datum.day());
            einfuegen.bindText(i, QByteArrayView(iso, n));
            return;
        }
        }
    }

    void berichtSchreiben()
    {
        QFile datei(m_tempBericht);
        const QByteArray text = m_bericht.text().toUtf8();
        // NewOnly refuses an existing file at the temporary name. The messages name the final
        // report path, not the temporary one.
        if (!datei.open(QIODevice::WriteOnly | QIODevice::NewOnly) || datei.write(text) != text.size()
            || !datei.flush())
            throw Fehler(QStringLiteral("Der Bericht \"%1\" kann nicht geschrieben werden: %2")
                             .arg(berichtPfad(m_ziel), sys::dateigrund(datei)));
        datei.close();
        if (!db::syncToDisk(m_tempBericht))
            throw Fehler(QStringLiteral("Der Bericht \"%1\" kann nicht geschrieben werden: %2")
                             .arg(berichtPfad(m_ziel), sys::dateigrund(errno)));
    }

    void einsetzen()
    {
        int fehler = 0;
        // Moves the database without replacing anything: a file that appeared at the target since
        // the start (EEXIST) is left alone.
        if (!db::renameNoReplace(m_temp, m_ziel, &fehler)) {
            if (fehler == EEXIST)
                throw Fehler(QStringLiteral("Die Datei \"%1\" gibt es inzwischen; sie wird nicht überschrieben.")
                                 .arg(m_ziel));
            throw Fehler(QStringLiteral("Die neue Datei \"%1\" kann nicht an ihren Platz: %2")
                             .arg(m_ziel, sys::dateigrund(fehler)));
        }
        // The catalogue is in place: a report that cannot follow (a folder of
        // its name) is no reason to take it back, and leaves nothing behind.
        if (!db::renameReplacing(m_tempBericht, berichtPfad(m_ziel)))
            QFile::remove(m_tempBericht);
        // Syncs the folder so that both renames survive a crash.
        db::syncToDisk(QFileInfo(m_ziel).absolutePath());
    }

    void aufraeumen()
    {
        // Removes the temporary database, the journal file that SQLite may leave beside it, and
        // the temporary report.
        for (const QString& p : {m_temp, m_temp + QStringLiteral("-journal"), m_tempBericht})
            QFile::remove(p);
    }

    QString m_quelle;
    QString m_ziel;
    const Fortschritt& m_fortschritt;
    const Abbruch& m_abbruch;
    Bericht m_bericht;
    QString m_temp;
    QString m_tempBericht;
    // Total rows and rows copied so far, passed together to the progress callback.
    long long m_gesamt = 0;
    long long m_erledigt = 0;
    // The table being written, for a message about what the new file refused.
    QString m_tabelleJetzt;
    // The catalogue's renamed titles, by the old title exactly: a sub-entry or
    // lending of the title that kept its name ("Ärger" beside "ärger") stays with it.
    QHash<QString, QString> m_neueTitel;
};

}  // namespace

QString Bericht::text() const
{
    // Fixed sections: source and target, rows per table, renamed keys, dates that lost their time,
    // and texts with bytes that are no character. An empty list shows "keine".
    QString t;
    t += QStringLiteral("Übernahme des Windows-Katalogs \"%1\"\n").arg(quelle);
    t += QStringLiteral("in \"%1\" (Schemaversion %2, %3)\n\n").arg(ziel, schema, fassung);
    t += QStringLiteral("Zeilen je Tabelle:\n");
    for (const auto& tab : tabellen)
        t += QStringLiteral("  %1: %2\n").arg(tab.name).arg(tab.zeilen);
    t += QStringLiteral("\nUmbenannte Schlüssel (in der deutschen Schreibweise gleich einem früheren):\n");
    if (umbenannt.empty())
        t += QStringLiteral("  keine\n");
    for (const auto& u : umbenannt)
        t += QStringLiteral("  %1.%2: \"%3\" -> \"%4\"\n").arg(u.tabelle, u.spalte, u.alt, u.neu);
    t += QStringLiteral("\nUhrzeiten, von denen nur das Datum übernommen wurde:\n");
    if (uhrzeiten.empty())
        t += QStringLiteral("  keine\n");
    for (const auto& u : uhrzeiten)
        t += QStringLiteral("  %1.%2 bei %3: %4\n").arg(u.tabelle, u.spalte, u.zeile, u.wert);
    t += QStringLiteral("\nTexte mit Bytes, die kein Zeichen sind (an ihrer Stelle steht \u201E\uFFFD\u201C):\n");
    if (zeichen.empty())
        t += QStringLiteral("  keine\n");
    for (const auto& z : zeichen)
        t += QStringLiteral("  %1.%2 bei %3: %4\n").arg(z.tabelle, z.spalte, z.zeile, z.mangel);
    return t;
}

QString berichtPfad(const QString& ziel)
{
    // The report's path comes from the target through sys::importBericht; both the write and the
    // messages use it.
    return sys::importBericht(ziel);
}

void resteEntfernen(const QString& ziel)
{
    // The same cleanup that each Lauf runs on its target before checking it.
    sys::resteEntfernen(ziel, sys::ImportRestarten);
}

Bericht umwandeln(const QString& quelle, const QString& ziel, const Fortschritt& fortschritt, const Abbruch& abbruch)
{
    // Failures arrive as Fehler exceptions; success returns the report that was also written next
    // to the target.
    Lauf lauf(quelle, ziel, fortschritt, abbruch);
    return lauf.ausfuehren();
}

}  // namespace jetimport
