/*
 * Opens a Jet or ACE database through libmdb only after checking the file itself, then reads its
 * tables row by row. kopfPruefen reads the first page on its own (signature, size, page
 * encryption, password), and aufbau::verzeichnisPruefen checks the catalog and every user table's
 * definition before mdb_open and mdb_read_catalog let libmdb follow the same structures. oeffnen
 * then matches each of libmdb's tables to its checked entry by definition page and name, and keeps
 * the checked names. lesen builds an MdbZeilen, which walks libmdb's data pages, checks each page
 * and row with the aufbau functions before libmdb cracks it, and converts the fields to Wert,
 * decoding texts and long values from its own reading. Innen owns the libmdb handle, the pages and
 * the checked catalog; each MdbZeilen refers to both, so the JetDatei must outlive its row
 * readers.
 */
#include "platform/jet/JetDatei.h"

#include "platform/jet/JetAufbau.h"
#include "platform/jet/JetText.h"
#include "platform/system/Dateigrund.h"

#include <mdbtools.h>

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace jet {

namespace {

constexpr int HoechsteFassung = 6;  // the newest engine libmdb knows (Access 2019)

using aufbau::beschaedigt;

// The start of the first page is masked with a fixed RC4 key, as the format
// notes describe; the password and the page key lie inside it.
void rc4(const unsigned char* schluessel, int laenge, unsigned char* daten, int anzahl)
{
    // The state starts as the identity permutation of 0 to 255.
    std::array<unsigned char, 256> s{};
    for (int i = 0; i < 256; ++i)
        s[size_t(i)] = static_cast<unsigned char>(i);
    // Key scheduling mixes in one key byte per step, cycling through the key by i % laenge, so
    // laenge must be at least 1.
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[size_t(i)] + schluessel[i % laenge]) & 0xff;
        std::swap(s[size_t(i)], s[size_t(j)]);
    }
    // Each keystream byte is XORed into daten in place, so a second run with the same key restores
    // the bytes.
    for (int k = 0, i = 0, j = 0; k < anzahl; ++k) {
        i = (i + 1) & 0xff;
        j = (j + s[size_t(i)]) & 0xff;
        std::swap(s[size_t(i)], s[size_t(j)]);
        daten[k] ^= s[size_t((s[size_t(i)] + s[size_t(j)]) & 0xff)];
    }
}

// A password as Access keeps it: characters from the first on (UTF-16 from
// Jet 4 on, single bytes before), zeros after them. Other bytes in its place
// are damage, not a password.
bool kennwortIstText(const unsigned char* kennwort, int laenge, bool breit)
{
    // In wide mode each unit is two bytes, little-endian; for the 40 bytes of Jet 4 that is 20
    // units.
    const int breite = breit ? 2 : 1;
    // Once a zero unit is seen, any later nonzero unit means the bytes are not one padded text:
    // "AB" then zeros passes, "A", zero, "B" fails.
    bool ende = false;
    for (int i = 0; i + breite <= laenge; i += breite) {
        const unsigned zeichen = breit ? unsigned(kennwort[i] | (kennwort[i + 1] << 8)) : kennwort[i];
        if (zeichen == 0) {
            ende = true;
            continue;
        }
        // Control characters, and in wide mode the range 0x80 to 0x9f as well, count as damage,
        // not as a password.
        const bool steuerzeichen = zeichen < 0x20 || zeichen == 0x7f || (breit && zeichen >= 0x80 && zeichen < 0xa0);
        if (ende || steuerzeichen)
            return false;
    }
    return true;
}

// What the first page yields for the rest: fassung selects the Format and the page size, codepage
// is passed to the Textleser of each row reader.
struct Kopf {
    int fassung = 0;  // 0 Jet 3, 1 Jet 4, 2 and on ACE
    int seite = 4096;
    int codepage = 0;  // of the texts of a Jet 3 file
};

// Checks the first page before libmdb sees the file: the engine's signature,
// a whole number of pages, no page encryption, no database password.
Kopf kopfPruefen(const QString& pfad)
{
    QFile datei(pfad);
    // The reason dateiLesen gives ends up in the NichtLesbar message.
    if (QString grund; !sys::dateiLesen(datei, &grund))
        throw JetFehler(JetFehler::Grund::NichtLesbar, QStringLiteral("Sie kann nicht gelesen werden: %1").arg(grund));
    // Only the first 4096 bytes are read; the checks below use no more than the first 0x18 + 128
    // of them.
    QByteArray seite = datei.read(4096);
    static const char jet[] = "\x00\x01\x00\x00Standard Jet DB";
    static const char ace[] = "\x00\x01\x00\x00Standard ACE DB";
    // The 19 bytes compared are four leading bytes and the 15-character engine name; a read
    // shorter than that fails both tests.
    const bool istJet = seite.size() >= 19 && std::memcmp(seite.constData(), jet, 19) == 0;
    const bool istAce = seite.size() >= 19 && std::memcmp(seite.constData(), ace, 19) == 0;
    if (!istJet && !istAce)
        throw JetFehler(JetFehler::Grund::KeinJet, QStringLiteral("Sie ist keine Jet-Datenbank (Access)."));
    // The masked region runs from 0x18 for up to 128 bytes, so at least 152 bytes must be present
    // before it is unmasked.
    if (seite.size() < 0x18 + 128)
        beschaedigt(QStringLiteral("sie ist nach %1 Bytes abgeschnitten.").arg(seite.size()));

    Kopf kopf;
    // The version byte: 0 for Jet 3, 1 for Jet 4, higher for ACE, up to HoechsteFassung.
    kopf.fassung = static_cast<unsigned char>(seite[0x14]);
    if (kopf.fassung > HoechsteFassung)
        beschaedigt(QStringLiteral("sie nennt eine unbekannte Fassung der Datenbank (%1).").arg(kopf.fassung));
    kopf.seite = kopf.fassung == 0 ? 2048 : 4096;
    const qint64 groesse = datei.size();
    // A Jet 4 file of 12290 bytes leaves a remainder of 2 here and is reported as cut off.
    if (groesse % kopf.seite != 0)
        beschaedigt(QStringLiteral("sie ist abgeschnitten (%1 Bytes, keine ganze Zahl von Seiten).").arg(groesse));
    // Three pages are at least 6144 bytes for Jet 3 and 12288 for the others.
    if (groesse < 3 * kopf.seite)
        beschaedigt(QStringLiteral("sie ist abgeschnitten (%1 Bytes, weniger als die drei Seiten jeder Datenbank).")
                        .arg(groesse));

    auto* p = reinterpret_cast<unsigned char*>(seite.data());
    const unsigned char kopfschluessel[] = {0xc7, 0xda, 0x39, 0x6b};
    // Jet 3 unmasks 126 bytes, the others 128; only this copy in memory changes, not the file.
    rc4(kopfschluessel, 4, p + 0x18, kopf.fassung == 0 ? 126 : 128);

    // Any nonzero byte in these four unmasked bytes counts as page encryption, checked before the
    // password.
    if (p[0x3e] | p[0x3f] | p[0x40] | p[0x41])
        throw JetFehler(JetFehler::Grund::Verschluesselt,
                        QStringLiteral("Sie ist verschlüsselt; entschlüsseln Sie sie zuerst in Access."));

    // The password takes 20 bytes in Jet 3 and 40 bytes, 20 UTF-16 units, from Jet 4 on.
    const int kennwortLaenge = kopf.fassung == 0 ? 20 : 40;
    std::array<unsigned char, 4> maske{};
    // For Jet 3 the mask stays all zero, so its password bytes are taken as they are.
    if (kopf.fassung != 0) {
        // From Jet 4 on the password is masked with the file's creation day.
        double erstellt = 0;
        // memcpy reads the double from the unaligned byte buffer without breaking aliasing rules.
        std::memcpy(&erstellt, p + 0x72, sizeof erstellt);
        // The negated test also rejects NaN; the bound keeps the floored day inside qint32 for the
        // cast below.
        if (!(std::fabs(erstellt) < 2147483647.0))
            beschaedigt(QStringLiteral("ihre erste Seite nennt kein mögliches Datum ihrer Anlage."));
        const auto tag = static_cast<qint32>(std::floor(erstellt));
        // The mask is the four bytes of the whole day number in the host's byte order.
        std::memcpy(maske.data(), &tag, 4);
    }
    std::array<unsigned char, 40> kennwort{};
    bool mitKennwort = false;
    for (int i = 0; i < kennwortLaenge; ++i) {
        // The mask repeats every four bytes: byte i is XORed with maske[i % 4].
        kennwort[size_t(i)] = p[0x42 + i] ^ maske[size_t(i % 4)];
        mitKennwort = mitKennwort || kennwort[size_t(i)] != 0;
    }
    // Both branches throw, so the code page below is read only from a file with an all-zero
    // password field.
    if (mitKennwort) {
        if (!kennwortIstText(kennwort.data(), kennwortLaenge, kopf.fassung != 0))
            beschaedigt(QStringLiteral("an der Stelle ihres Kennworts steht kein Text."));
        throw JetFehler(JetFehler::Grund::Kennwort,
                        QStringLiteral("Sie ist mit einem Kennwort geschützt; entfernen Sie es zuerst in Access."));
    }
    // The code page is a little-endian 16-bit value from the unmasked bytes.
    kopf.codepage = p[0x3c] | (p[0x3d] << 8);
    return kopf;
}

// A table counts as the engine's own when libmdb says so or when its name starts with "MSys" in
// any letter case.
bool istSystemtabelle(MdbCatalogEntry* eintrag)
{
    return mdb_is_system_table(eintrag)
           || QByteArray(eintrag->object_name).startsWith("MSys")
           || QByteArray(eintrag->object_name).toLower().startsWith("msys");
}

// Owns a libmdb table definition and frees it once on destruction; copying is deleted so it is
// never freed twice.
struct TabellenDef {
    MdbTableDef* def = nullptr;
    explicit TabellenDef(MdbTableDef* d) : def(d) {}
    TabellenDef(const TabellenDef&) = delete;
    TabellenDef& operator=(const TabellenDef&) = delete;
    ~TabellenDef()
    {
        if (def)
            mdb_free_tabledef(def);
    }
};

// A Text column's size is in bytes: single bytes in Jet 3, UTF-16 from Jet 4 on, so a col_size of
// 100 gives 100 characters in Jet 3 and 50 in Jet 4.
Spalte spalteVon(const MdbColumn& c, int fassung)
{
    Spalte s;
    s.name = QString::fromUtf8(c.name);
    s.typ = static_cast<Typ>(c.col_type);
    s.bytes = c.col_size;
    if (s.typ == Typ::Text)
        s.zeichen = fassung == 0 ? c.col_size : c.col_size / 2;
    return s;
}

}  // namespace

// A code outside the listed types gives "Typ" with its number.
QString typName(Typ typ)
{
    switch (typ) {
    case Typ::Boolean: return QStringLiteral("Boolean");
    case Typ::Byte: return QStringLiteral("Byte");
    case Typ::Integer: return QStringLiteral("Integer");
    case Typ::Long: return QStringLiteral("Long");
    case Typ::Money: return QStringLiteral("Currency");
    case Typ::Single: return QStringLiteral("Single");
    case Typ::Double: return QStringLiteral("Double");
    case Typ::DatumZeit: return QStringLiteral("Date/Time");
    case Typ::Binaer: return QStringLiteral("Binary");
    case Typ::Text: return QStringLiteral("Text");
    case Typ::OLE: return QStringLiteral("OLE");
    case Typ::Memo: return QStringLiteral("Memo");
    case Typ::GUID: return QStringLiteral("GUID");
    case Typ::Numeric: return QStringLiteral("Numeric");
    }
    return QStringLiteral("Typ %1").arg(int(typ));
}

DatumZeit datumZeit(double tage)
{
    // The whole part counts days from 30.12.1899, also backwards; the time of
    // day is the fraction's size whatever the sign, counted forward from that
    // day's midnight. So a time rounding up to 24:00 is the next day's start on
    // both sides: -1.9999999999 is 29.12.1899 23:59:59.99..., which is 30.12.
    if (!(std::fabs(tage) < 1.0e7))
        return {};
    // trunc rounds toward zero: -1.25 gives ganz -1 and a fraction of 0.25, so 29.12.1899 06:00.
    const double ganz = std::trunc(tage);
    // For 2.5 days: ganz 2 and 43200000 ms, so 01.01.1900 12:00.
    auto ms = static_cast<long long>(std::llround(std::fabs(tage - ganz) * 86400000.0));
    long long tag = static_cast<long long>(ganz);
    if (ms >= 86400000LL) {
        ms -= 86400000LL;
        tag += 1;
    }
    DatumZeit d;
    d.datum = QDate(1899, 12, 30).addDays(tag);
    // A date outside the years 100 to 9999 gives an empty DatumZeit, as an out-of-range or
    // non-finite number does above.
    if (d.datum < QDate(100, 1, 1) || d.datum > QDate(9999, 12, 31))
        return {};
    d.zeit = QTime::fromMSecsSinceStartOfDay(int(ms));
    return d;
}

// Holds what oeffnen built, in the order of its steps; the checked catalog keeps the definitions
// that the row readers refer to.
struct JetDatei::Innen {
    MdbHandle* mdb = nullptr;
    Kopf kopf;
    std::unique_ptr<aufbau::Seiten> seiten;
    std::vector<aufbau::Eintrag> verzeichnis;  // the user tables, checked
    ~Innen()
    {
        if (mdb)
            mdb_close(mdb);
    }
    // A linear search by definition page; the pointer stays valid while verzeichnis is not
    // changed.
    const aufbau::Eintrag* eintrag(quint32 seite) const
    {
        for (const auto& e : verzeichnis) {
            if (e.seite == seite)
                return &e;
        }
        return nullptr;
    }
};

JetDatei::JetDatei(std::unique_ptr<Innen> innen) : m_innen(std::move(innen)) {}

JetDatei::~JetDatei() = default;

namespace {

// A name as libmdb converted it against the check's own reading. Only ASCII
// is certain to be alike: libmdb's narrow character set differs in the rest
// (a character beyond the Basic Multilingual Plane, a Jet 3 code page).
bool gleicherName(const QString& libmdb, const QString& geprueft)
{
    // ASCII names must match exactly; any other name only needs libmdb's version to be at least as
    // long as the checked one.
    const bool ascii = std::all_of(geprueft.begin(), geprueft.end(), [](QChar c) { return c.unicode() < 0x80; });
    return ascii ? libmdb == geprueft : libmdb.size() >= geprueft.size();
}

// A column's definition as libmdb read it, against what the check found.
void spaltePruefen(const MdbColumn& c, const QString& spalte, const QString& tabelle)
{
    // libmdb writes a decimal number's digits into buffers of 40.
    if (c.col_type == MDB_NUMERIC && (c.col_prec > 28 || c.col_scale > c.col_prec))
        beschaedigt(QStringLiteral("die Spalte \"%1\" der Tabelle \"%2\" hat keine lesbare Genauigkeit.")
                        .arg(spalte, tabelle));
}

}  // namespace

std::unique_ptr<JetDatei> JetDatei::oeffnen(const QString& pfad)
{
    // The order matters: the header check, then the checks of all structures, and only then
    // libmdb, so libmdb never follows a structure the checks rejected.
    auto innen = std::make_unique<Innen>();
    innen->kopf = kopfPruefen(pfad);
    // Every structure libmdb follows to its tables, checked before it follows them.
    innen->seiten = std::make_unique<aufbau::Seiten>(pfad, innen->kopf.fassung);
    innen->verzeichnis = aufbau::verzeichnisPruefen(*innen->seiten);
    // libmdb gets the absolute path in the file system's encoding.
    innen->mdb = mdb_open(QFile::encodeName(QFileInfo(pfad).absoluteFilePath()).constData(), MDB_NOFLAGS);
    if (!innen->mdb)
        beschaedigt(QStringLiteral("ihre erste Seite ist nicht lesbar."));
    if (!mdb_read_catalog(innen->mdb, MDB_TABLE))
        beschaedigt(QStringLiteral("ihr Verzeichnis der Tabellen ist nicht lesbar."));

    // The JetDatei exists before the loop, so a throw inside it still closes the libmdb handle
    // through Innen's destructor.
    std::unique_ptr<JetDatei> datei(new JetDatei(std::move(innen)));
    MdbHandle* mdb = datei->m_innen->mdb;
    // Each user table in libmdb's catalog must match a checked entry with the same definition page
    // and a matching name; a missing one is damage.
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* eintrag = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (eintrag->object_type != MDB_TABLE || istSystemtabelle(eintrag))
            continue;
        const aufbau::Eintrag* geprueft = datei->m_innen->eintrag(quint32(eintrag->table_pg));
        if (!geprueft || !gleicherName(QString::fromUtf8(eintrag->object_name), geprueft->name))
            beschaedigt(QStringLiteral("ihr Verzeichnis der Tabellen ist nicht lesbar (\"%1\").")
                            .arg(zitierbar(QString::fromUtf8(eintrag->object_name))));
        // The names as the file has them: libmdb's lose what lies beyond the Basic Multilingual Plane.
        const QString& name = geprueft->name;
        // The definition is freed at the end of each pass, also when a check below throws.
        TabellenDef t(mdb_read_table(eintrag));
        if (!t.def || !mdb_read_columns(t.def))
            beschaedigt(QStringLiteral("die Tabelle \"%1\" ist nicht lesbar.").arg(name));
        Tabelle tabelle;
        tabelle.name = name;
        tabelle.zeilen = t.def->num_rows;
        // Equal column counts let index c address the same column in both lists.
        if (t.def->num_cols != geprueft->definition.spalten.size())
            beschaedigt(QStringLiteral("die Tabelle \"%1\" ist nicht lesbar.").arg(name));
        for (unsigned c = 0; c < t.def->num_cols; ++c) {
            const auto& spalte = *static_cast<MdbColumn*>(g_ptr_array_index(t.def->columns, c));
            if (!gleicherName(QString::fromUtf8(spalte.name), geprueft->definition.spalten[c].name))
                beschaedigt(QStringLiteral("die Tabelle \"%1\" ist nicht lesbar.").arg(name));
            spaltePruefen(spalte, geprueft->definition.spalten[c].name, name);
            tabelle.spalten.push_back(spalteVon(spalte, datei->m_innen->kopf.fassung));
            tabelle.spalten.back().name = geprueft->definition.spalten[c].name;
        }
        datei->m_tabellen.push_back(std::move(tabelle));
    }
    return datei;
}

// The ACE number is 10 plus the version byte: 2 gives "ACE 12", 6 gives "ACE 16".
QString JetDatei::version() const
{
    switch (m_innen->kopf.fassung) {
    case 0: return QStringLiteral("Jet 3");
    case 1: return QStringLiteral("Jet 4");
    default: return QStringLiteral("ACE %1").arg(10 + m_innen->kopf.fassung);
    }
}

// The first match wins, ignoring letter case.
const Tabelle* JetDatei::tabelle(const QString& name) const
{
    for (const auto& t : m_tabellen) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

namespace {

// Hands out one row per call of naechste, using libmdb's cursor in the table definition
// (cur_pg_num, cur_row) and the handle's page buffer, and checks each page and row before libmdb
// reads it.
class MdbZeilen : public JetDatei::Zeilen {
public:
    MdbZeilen(MdbHandle* mdb, MdbTableDef* def, QString name, aufbau::Seiten& seiten, const aufbau::Definition& aufbau,
              const Kopf& kopf)
        : m_mdb(mdb), m_def(def), m_name(std::move(name)), m_seiten(seiten), m_aufbau(aufbau),
          m_text(kopf.fassung, kopf.codepage), m_felder(def->num_cols), m_werte(def->num_cols)
    {
        // After the rewind naechste treats cur_pg_num 0 as not yet started.
        mdb_rewind_table(def);
    }

    bool naechste() override
    {
        MdbTableDef* t = m_def.def;
        // A table without columns yields no rows and skips the row count check; after ende further
        // calls just return false.
        if (t->num_cols == 0 || m_ende)
            return false;
        // On the first call the cursor is moved off 0 so this branch runs once, then the first
        // data page is read and checked.
        if (!t->cur_pg_num) {
            t->cur_pg_num = 1;
            t->cur_row = 0;
            if (!seiteLesen())
                return ende();
        }
        for (;;) {
            // The row count comes from the page buffer; datenseitePruefen has already checked that
            // its offsets fit the page.
            const int zeilenAufSeite = mdb_get_int16(m_mdb->pg_buf, m_mdb->fmt->row_count_offset);
            // When a page's rows are used up the next data page is read; when there is none, ende
            // compares the rows read with the definition's count.
            if (int(t->cur_row) >= zeilenAufSeite) {
                t->cur_row = 0;
                if (!seiteLesen())
                    return ende();
                continue;
            }
            const int zeile = int(t->cur_row++);
            int anfang = 0;
            int laenge = 0;
            // A skipped row still advances cur_row but does not count toward m_gelesen.
            if (!aufbau::zeileFinden(m_seiten.format(), m_mdb->pg_buf, zeile, anfang, laenge))
                continue;
            // The row's own tables fit inside it before libmdb follows them.
            aufbau::zeileZerlegen(m_seiten.format(), m_mdb->pg_buf, anfang, laenge, m_aufbau, m_geprueft);
            if (mdb_crack_row(t, anfang, size_t(laenge), m_felder.data()) < 0)
                beschaedigt(QStringLiteral("eine Zeile der Tabelle \"%1\" ist nicht lesbar.").arg(m_name));
            for (unsigned i = 0; i < t->num_cols; ++i) {
                MdbField& f = m_felder[i];
                // A column added after the row was written is Null in it.
                f.is_null = f.is_null || m_geprueft[size_t(f.colnum)].null;
                // Each non-null field must lie inside the row: for a row at 3000 of 40 bytes, a
                // field at 3030 of 20 bytes ends at 3050, past 3040, and is damage.
                if (!f.is_null && (f.start < anfang || f.siz < 0 || f.start + f.siz > anfang + laenge))
                    beschaedigt(QStringLiteral("eine Zeile der Tabelle \"%1\" ist nicht lesbar.").arg(m_name));
                uebernehmen(f);
            }
            ++m_gelesen;
            return true;
        }
    }

    const std::vector<Wert>& werte() const override { return m_werte; }
    long long gelesen() const override { return m_gelesen; }

private:
    // Each page libmdb loads is checked before any of its rows are used; cur_phys_pg names the
    // page in the message.
    bool seiteLesen()
    {
        if (!mdb_read_next_dpg(m_def.def))
            return false;
        aufbau::datenseitePruefen(m_seiten.format(), m_mdb->pg_buf, quint32(m_def.def->cur_phys_pg), m_name);
        return true;
    }

    // The table's definition counts its rows: fewer rows found means pages
    // that are missing or not the table's.
    bool ende()
    {
        // m_ende is set before the check, so after a throw later calls return false without
        // throwing again.
        m_ende = true;
        // With 100 rows in the definition and 98 read, the message says 98 of the 100 rows are
        // readable.
        if (m_gelesen != static_cast<long long>(m_def.def->num_rows))
            beschaedigt(QStringLiteral("statt der %1 Zeilen der Tabelle \"%2\" sind %3 lesbar.")
                            .arg(m_def.def->num_rows)
                            .arg(m_name)
                            .arg(m_gelesen));
        return false;
    }

    // The value slots are reused for every row, so art and maengel are set anew each time.
    void uebernehmen(const MdbField& feld)
    {
        auto* spalte = static_cast<MdbColumn*>(g_ptr_array_index(m_def.def->columns, feld.colnum));
        Wert& w = m_werte[size_t(feld.colnum)];
        w.maengel = KeinMangel;
        const unsigned char* p = m_mdb->pg_buf + feld.start;
        // A Boolean lives in the null bit: not null means true, so a Boolean value is never Null.
        if (spalte->col_type == MDB_BOOL) {
            w.art = Wert::Art::Wahrheit;
            w.ganz = feld.is_null ? 0 : 1;
            return;
        }
        if (feld.is_null) {
            w.art = Wert::Art::Null;
            return;
        }
        // Fixed types need at least their full size: a Long field of 2 bytes is damage;
        // festeGroesse gives 0 for variable types, which always pass.
        if (feld.siz < aufbau::festeGroesse(spalte->col_type))
            beschaedigt(QStringLiteral("ein Wert der Spalte \"%1\" in der Tabelle \"%2\" ist zu kurz.")
                            .arg(spaltenname(feld), m_name));
        switch (spalte->col_type) {
        case MDB_BYTE:
            ganzzahl(w, p[0]);
            break;
        case MDB_INT: {
            qint16 v;
            std::memcpy(&v, p, 2);
            ganzzahl(w, v);
            break;
        }
        case MDB_LONGINT: {
            qint32 v;
            std::memcpy(&v, p, 4);
            ganzzahl(w, v);
            break;
        }
        case MDB_FLOAT: {
            float v;
            std::memcpy(&v, p, 4);
            w.art = Wert::Art::Zahl;
            w.zahl = v;
            break;
        }
        case MDB_DOUBLE:
        // The date stays a raw count of days in zahl, the same eight bytes as a Double.
        case MDB_DATETIME:
            w.art = spalte->col_type == MDB_DOUBLE ? Wert::Art::Zahl : Wert::Art::DatumZeit;
            std::memcpy(&w.zahl, p, 8);
            break;
        case MDB_TEXT:
            text(w, p, feld.siz);
            break;
        case MDB_MEMO:
            // The memo's bytes in m_lang are decoded like a Text field.
            langwert(feld);
            text(w, reinterpret_cast<const unsigned char*>(m_lang.constData()), int(m_lang.size()));
            break;
        case MDB_OLE:
            langwert(feld);
            w.art = Wert::Art::Bytes;
            // OLE bytes are kept raw in the utf8 member.
            w.utf8 = m_lang;
            break;
        case MDB_BINARY:
            w.art = Wert::Art::Bytes;
            w.utf8 = QByteArray(reinterpret_cast<const char*>(p), feld.siz);
            break;
        case MDB_MONEY:
            // Money and Numeric come as libmdb's text; libmdbText frees it.
            libmdbText(w, mdb_money_to_string(m_mdb, feld.start));
            break;
        case MDB_NUMERIC:
            libmdbText(w, mdb_numeric_to_string(m_mdb, feld.start, spalte->col_scale, spalte->col_prec));
            break;
        default:
            libmdbText(w, mdb_col_to_string(m_mdb, m_mdb->pg_buf, feld.start, spalte->col_type, feld.siz));
            break;
        }
    }

    static void ganzzahl(Wert& w, long long v)
    {
        w.art = Wert::Art::Ganzzahl;
        w.ganz = v;
    }

    // A null text from libmdb gives an empty value; g_free accepts null.
    static void libmdbText(Wert& w, char* text)
    {
        w.art = Wert::Art::Text;
        w.utf8 = text ? QByteArray(text) : QByteArray();
        g_free(text);
    }

    // A text as the file stores it, decoded from its own bytes: libmdb's
    // conversion goes through a narrow character set and loses what lies
    // outside it.
    void text(Wert& w, const unsigned char* p, int bytes)
    {
        w.art = Wert::Art::Text;
        // The Textleser returns what it could not decode, stored as the value's maengel.
        w.maengel = m_text.lesen(p, bytes, w.utf8);
    }

    // A memo or OLE value whole, whatever its length: inline in the row, or
    // on pages of their own. The check reads it as it follows its pointers;
    // libmdb's own text of a memo stops at its bind size.
    void langwert(const MdbField& feld)
    {
        m_lang.clear();
        // A zero-length field is an empty value, read no further.
        if (feld.siz == 0)
            return;
        m_lang = aufbau::langwertLesen(m_seiten, m_mdb->pg_buf + feld.start, feld.siz,
                                       QStringLiteral("der lange Wert der Spalte \"%1\" in der Tabelle \"%2\"")
                                           .arg(spaltenname(feld), m_name));
    }

    // The name as the check read it; libmdb's columns stand in the same order.
    const QString& spaltenname(const MdbField& feld) const { return m_aufbau.spalten[size_t(feld.colnum)].name; }

    MdbHandle* m_mdb;
    // Owns libmdb's table definition, freed with the reader.
    TabellenDef m_def;
    QString m_name;
    aufbau::Seiten& m_seiten;
    // The checked definition inside the JetDatei's catalog, which must live longer than this
    // reader.
    const aufbau::Definition& m_aufbau;
    Textleser m_text;
    std::vector<MdbField> m_felder;
    // Refilled for every row by zeileZerlegen.
    std::vector<aufbau::Feld> m_geprueft;
    std::vector<Wert> m_werte;
    // Reused for every long value; cleared before each read.
    QByteArray m_lang;
    long long m_gelesen = 0;
    bool m_ende = false;
};

}  // namespace

// Looks up the checked entry by name, keeping the last case-insensitive match, then libmdb's entry
// by the same definition page, not by name.
std::unique_ptr<JetDatei::Zeilen> JetDatei::lesen(const QString& name)
{
    MdbHandle* mdb = m_innen->mdb;
    const aufbau::Eintrag* geprueft = nullptr;
    for (const auto& e : m_innen->verzeichnis) {
        if (e.name.compare(name, Qt::CaseInsensitive) == 0)
            geprueft = &e;
    }
    MdbCatalogEntry* eintrag = nullptr;
    for (unsigned i = 0; geprueft && i < mdb->num_catalog && !eintrag; ++i) {
        auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (e->object_type == MDB_TABLE && quint32(e->table_pg) == geprueft->seite)
            eintrag = e;
    }
    // Without a checked entry the loop above never runs, so an unknown name ends here too.
    if (!eintrag)
        beschaedigt(QStringLiteral("die Tabelle \"%1\" fehlt in ihrem Verzeichnis.").arg(zitierbar(name)));
    MdbTableDef* def = mdb_read_table(eintrag);
    if (!def || !mdb_read_columns(def) || def->num_cols != geprueft->definition.spalten.size()) {
        // Freed by hand here: the TabellenDef owner only comes into being inside MdbZeilen.
        if (def)
            mdb_free_tabledef(def);
        beschaedigt(QStringLiteral("die Tabelle \"%1\" ist nicht lesbar.").arg(geprueft->name));
    }
    return std::make_unique<MdbZeilen>(mdb, def, geprueft->name, *m_innen->seiten, geprueft->definition,
                                       m_innen->kopf);
}

}  // namespace jet
