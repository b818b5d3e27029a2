#pragma once
// The HTML report window: reports of all titles, of one folder, format,
// quality, borrower or category chosen in five boxes, of the lending log, of
// the open lendings and of the sub-entries, written into the program folder
// and opened in the user's browser.
#include "frame/Aussehen.h"
#include "frame/Hauptfenster.h"
#include "platform/system/Services.h"

#include <QString>
#include <QVariantList>
#include <QWidget>

#include <array>
#include <memory>

class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

namespace db {
class Database;
}
namespace vb {
class ComboBox;
}

namespace reports {

// What a page handed to the browser is.
enum class Seite { Bericht, Hilfe };

// Opens a page in the user's browser. When no program opens it (a desktop
// without xdg-open), a box with `titel` says so and names the file, which the
// user may then open himself.
void HTMLShowReport(const sys::Services& services, const QString& datei, Seite seite, const QString& titel);

inline const QString HTMLFenstertitel = QStringLiteral("HTML Datei erstellen");

}  // namespace reports

class frmHTML : public QWidget {
public:
    frmHTML(const sys::Services& services, frame::Hauptfenster& hauptfenster);
    ~frmHTML() override;

    // The one window: loaded on first use and after it was closed; hidden by
    // code it stays loaded and comes back as it was.
    static frmHTML* zeigen(const sys::Services& services, frame::Hauptfenster& hauptfenster);

    void Form_Load();
    void przUnterordner();
    // The report of the titles with the value chosen in a selection box.
    void przExportMappe(const QString& wert);
    void przExportFormat(const QString& wert);
    void przExportQualität(const QString& wert);
    void przExportWer(const QString& wert);
    void przExportCat(const QString& wert);
    void przExportAusleihen();
    void przExportAktAusleihen();
    void cmdAlle_Click();
    void przFormatFüllen();
    void przQualitätFüllen();
    void przMappeFüllen();
    void przWerFüllen();
    void przCatFüllen();

    // The five selection boxes in their family order.
    enum Box { Mappe, Format, Qualitaet, Wer, Cat };
    vb::ComboBox* box(Box b) const { return m_boxen[b]; }
    // A choice from a box's list writes its report.
    void cmb_Click(Box b);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lbMappe = nullptr;
    QLabel* lbQualität = nullptr;
    QLabel* lbFormat = nullptr;
    QLabel* lbCat = nullptr;
    QLabel* lbWer = nullptr;
    vb::ComboBox* cmbMappe = nullptr;
    vb::ComboBox* cmbQualität = nullptr;
    vb::ComboBox* cmbFormat = nullptr;
    vb::ComboBox* cmbCat = nullptr;
    vb::ComboBox* cmbWer = nullptr;
    QPushButton* cmdAlle = nullptr;
    QRadioButton* optTitel = nullptr;
    QRadioButton* optQualität = nullptr;
    QRadioButton* optCat = nullptr;
    QRadioButton* optMappe = nullptr;
    QPushButton* cmdAusleihen = nullptr;
    QPushButton* cmdAktAusleihen = nullptr;
    QRadioButton* optTitelAus = nullptr;
    QRadioButton* optWerAus = nullptr;
    QPushButton* cmdUnterordner = nullptr;
    std::array<QFrame*, 3> Line1{};

    // Form state.
    QString SortFeld;
    QString Auswahlwert;  // the value last chosen in a selection box

private:
    void aufbauen();
    void verbinden();
    void przInilesen();
    void przSprache();
    void przFarbe();
    bool öffnen();
    void füllen(Box b);
    void andereFüllen(Box geklickt);
    bool bericht(const QString& sql, const QVariantList& werte, const QString& datei, const QString& titel,
                 const QString& überschrift);
    QString ordnung(bool ausleihe) const;
    void auswahlBericht(Box b, const char* spalte, const QString& wert, const QString& titel,
                        const QString& überschrift);

    const sys::Services& m_services;
    frame::Hauptfenster& m_hauptfenster;
    std::unique_ptr<db::Database> m_datenbank;
    QString m_dbName;
    frame::Look m_look;
    QString m_sprache;
    std::array<vb::ComboBox*, 5> m_boxen{};
};
