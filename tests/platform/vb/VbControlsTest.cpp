/*
 * Checks the behaviour the windows rely on from vb::ListBox, vb::ComboBox and the one-line boxes
 * that vb::bauen builds from a control table. List tests measure where tabbed text is drawn by
 * grabbing the viewport and scanning for dark pixels. Other list tests compare the signal sequence
 * with that of a plain QListWidget, and check that a row-change check is asked before any user
 * move and that rowChosen fires once per user choice. Combo box tests require that filling, typing
 * and Enter never select, complete or insert. The helpers send synthetic key, mouse, clipboard,
 * input-method and drop events straight to the widgets.
 */
#include "platform/vb/VbControls.h"

#include "platform/vb/Formular.h"
#include "tests/support/Kombis.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace {

const QString block = QStringLiteral("\u2588");  // a full block: its ink starts at the pen position

// The left edge of the first dark pixel in the middle of the row.
std::optional<int> tinteAb(vb::ListBox& liste, int zeile)
{
    // Grabs the viewport as drawn and scans the row's centre line from the left. A pixel with a
    // gray value below 100 counts as ink, and nullopt means the row shows none.
    const QImage bild = liste.viewport()->grab().toImage();
    const int y = liste.visualItemRect(liste.item(zeile)).center().y();
    for (int x = 0; x < bild.width(); ++x)
        if (qGray(bild.pixel(x, y)) < 100)
            return x;
    return std::nullopt;
}

// One expected tab position: after the given number of tabs, the block must start that many dialog
// units to the right of a block drawn with no tab.
struct TabFall {
    const char* name;
    std::optional<std::vector<int>> stops;  // nothing: setTabStops never called
    int tabs;                               // tab characters before the block
    double dialogUnits;                     // where the block must start
};

void tippen(QWidget* ziel, Qt::Key taste, const QString& text = {})
{
    // Press and release go straight to the widget through sendEvent, so it need not be shown or
    // hold the focus.
    QKeyEvent druck(QEvent::KeyPress, taste, Qt::NoModifier, text);
    QApplication::sendEvent(ziel, &druck);
    QKeyEvent los(QEvent::KeyRelease, taste, Qt::NoModifier, text);
    QApplication::sendEvent(ziel, &los);
}

void schreiben(QWidget* ziel, const QString& text)
{
    for (QChar z : text)
        tippen(ziel, Qt::Key(z.toUpper().unicode()), QString(z));
}

}  // namespace

TEST(VbListBox, ExpandsTabsAtTheStopsInDialogUnits)
{
    const std::vector<int> liste{150, 160, 225, 235, 245, 255};
    // Default stops fall every 32 units, so one tab lands at 32 and two at 64. Past the last
    // listed stop (255), the next multiple of 32 is used, so a seventh tab lands at 256. A single
    // value acts as a distance: with {40}, two tabs land at 80.
    const TabFall fälle[] = {
        {"default stops", std::nullopt, 1, 32},
        {"default stops, second", std::nullopt, 2, 64},
        {"first of the title list's stops", liste, 1, 150},
        {"second of the title list's stops", liste, 2, 160},
        {"last of the title list's stops", liste, 6, 255},
        {"after the last stop every 32 units", liste, 7, 256},
        {"one value is a distance", std::vector<int>{40}, 2, 80},
        {"an empty table is the default", std::vector<int>{}, 1, 32},
    };
    for (const TabFall& fall : fälle) {
        SCOPED_TRACE(fall.name);
        vb::ListBox lb;
        lb.resize(700, 120);
        if (fall.stops)
            lb.setTabStops(*fall.stops);
        const QString zeile = QString(fall.tabs, QLatin1Char('\t')) + block;
        // Row 0 holds the block alone, so the difference between the two rows measures only the
        // tab advance, whatever the margins.
        lb.addItem(block);
        lb.addItem(zeile);
        lb.show();
        const auto anfang = tinteAb(lb, 0);
        const auto ende = tinteAb(lb, 1);
        ASSERT_TRUE(anfang && ende);
        // A dialog unit is a quarter of the design font's 6-pixel letter width, grown as forms grow.
        const double erwartet = fall.dialogUnits * 1.5 * vb::massstab(lb.font());
        // A tolerance of one pixel allows for rounding the scaled position to whole pixels.
        EXPECT_NEAR(*ende - *anfang, erwartet, 1.0);
        EXPECT_EQ(lb.item(1)->text(), zeile) << "the row text stays as added";
    }
}

TEST(VbListBox, CellsAfterTheFirstStartAtTheStopWhateverTheTextBeforeThem)
{
    vb::ListBox lb;
    lb.resize(700, 120);
    lb.setTabStops({150, 160, 225, 235, 245, 255});
    lb.addItem(block);
    // The two titles differ in length but are both shorter than the first stop, so the block must
    // land at the same stop in both rows.
    lb.addItem(QStringLiteral("Matrix\t") + block);
    lb.addItem(QStringLiteral("Der Herr der Ringe\t") + block);
    lb.show();
    // Look for the block right of the title text: the first dark pixel past 100 px.
    auto blockAb = [&](int zeile) -> std::optional<int> {
        const QImage bild = lb.viewport()->grab().toImage();
        const QRect r = lb.visualItemRect(lb.item(zeile));
        // A column counts only if all five pixel rows around the centre are dark. A full block
        // fills them all, while a single letter stroke would usually not.
        for (int x = 150; x < bild.width(); ++x) {
            bool voll = true;
            for (int y = r.center().y() - 2; y <= r.center().y() + 2; ++y)
                voll = voll && qGray(bild.pixel(x, y)) < 100;
            if (voll)
                return x;
        }
        return std::nullopt;
    };
    const auto anfang = tinteAb(lb, 0);
    const auto a = blockAb(1), b = blockAb(2);
    ASSERT_TRUE(anfang && a && b);
    const double stop = 150 * 1.5 * vb::massstab(lb.font());
    EXPECT_NEAR(*a - *anfang, stop, 1.0);
    // Equal positions show that the text before the tab does not move the second column.
    EXPECT_EQ(*a, *b);
}

TEST(VbComboBox, FillingFromCodeSelectsNothingAndRaisesNoEvent)
{
    for (bool editierbar : {false, true}) {
        SCOPED_TRACE(editierbar ? "editable" : "drop-down list");
        vb::ComboBox box;
        box.setEditable(editierbar);
        int ereignisse = 0;
        // Both signals feed one counter, so any emission of either one fails the check.
        QObject::connect(&box, &QComboBox::currentIndexChanged, [&] { ++ereignisse; });
        QObject::connect(&box, &QComboBox::currentTextChanged, [&] { ++ereignisse; });
        box.clear();
        for (const char* wert : {"DVD", "DVD-R", "VCD"})
            box.addItem(QString::fromLatin1(wert));
        EXPECT_EQ(box.count(), 3);
        // A plain QComboBox makes the first added item current; here, filling from code must leave
        // no entry current.
        EXPECT_EQ(box.currentIndex(), -1);
        EXPECT_EQ(box.text(), "");
        EXPECT_EQ(ereignisse, 0);

        // Filled again, as a refill after a filter click does.
        box.setCurrentIndex(1);
        box.clear();
        EXPECT_EQ(box.text(), "");
        box.addItem(QStringLiteral("SVCD"));
        EXPECT_EQ(box.currentIndex(), -1);
        EXPECT_EQ(box.text(), "");
    }
}

TEST(VbComboBox, ClearEmptiesATypedTextAndAddingKeepsIt)
{
    vb::ComboBox box;
    box.setEditable(true);
    box.setText(QStringLiteral("Krimi"));
    box.addItem(QStringLiteral("Drama"));
    // On an editable box, a typed text survives adding entries, but clear() empties it along with
    // the entries.
    EXPECT_EQ(box.text(), "Krimi") << "adding an entry leaves the text alone";
    EXPECT_EQ(box.currentIndex(), -1);
    box.clear();
    EXPECT_EQ(box.count(), 0);
    EXPECT_EQ(box.text(), "");
}

TEST(VbComboBox, TypingNeitherCompletesNorInsertsNorSelects)
{
    vb::ComboBox box;
    box.setEditable(true);
    for (const char* wert : {"DVD", "DVD-R", "VCD"})
        box.addItem(QString::fromLatin1(wert));
    box.show();
    int gewählt = 0;
    // One counter takes both activated and currentIndexChanged, so any selection in the steps
    // below shows up as a count above 0.
    QObject::connect(&box, &QComboBox::activated, [&] { ++gewählt; });
    QObject::connect(&box, &QComboBox::currentIndexChanged, [&] { ++gewählt; });

    schreiben(&box, QStringLiteral("D"));
    EXPECT_EQ(box.text(), "D") << "no completion to DVD";
    EXPECT_FALSE(box.lineEdit()->hasSelectedText());
    schreiben(&box, QStringLiteral("VD"));
    // Return on a text equal to the entry "DVD" must not make that entry current.
    tippen(&box, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(box.text(), "DVD");
    EXPECT_EQ(box.currentIndex(), -1) << "Enter on an equal text selects no entry";
    // The signal is emitted by hand to stand in for the focus leaving the box.
    emit box.lineEdit()->editingFinished();  // the focus leaves
    EXPECT_EQ(box.currentIndex(), -1);

    box.setText(QString());
    schreiben(&box, QStringLiteral("dvd"));
    emit box.lineEdit()->editingFinished();
    EXPECT_EQ(box.text(), "dvd") << "no case-folding to the entry DVD";

    box.setText(QString());
    schreiben(&box, QStringLiteral("X"));
    tippen(&box, Qt::Key_Return, QStringLiteral("\r"));
    // A plain QComboBox would insert the typed "X" on Return; here the list stays at three
    // entries.
    EXPECT_EQ(box.count(), 3) << "Enter inserts nothing";
    EXPECT_EQ(box.text(), "X");
    EXPECT_EQ(gewählt, 0);
}

TEST(VbComboBox, ANewEditFieldGetsTheSameTreatment)
{
    vb::ComboBox box;
    // Toggling editable off and on replaces the line edit, and setLineEdit replaces it again. The
    // settings checked below must hold for the edit that is finally installed.
    box.setEditable(true);
    box.setEditable(false);
    box.setEditable(true);
    box.setLineEdit(new QLineEdit);
    box.addItem(QStringLiteral("DVD"));
    ASSERT_TRUE(box.lineEdit());
    // No completer and NoInsert are the settings behind the typing rules tested above.
    EXPECT_EQ(box.completer(), nullptr);
    EXPECT_EQ(box.insertPolicy(), QComboBox::NoInsert);
    box.setText(QStringLiteral("DVD"));
    tippen(&box, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(box.currentIndex(), -1);
}

TEST(VbComboBox, TextOfADropDownListSelectsTheEqualEntry)
{
    vb::ComboBox box;
    for (const char* wert : {"DVD", "DVD-R", "VCD"})
        box.addItem(QString::fromLatin1(wert));
    // On a box that is not editable, setText selects the entry with an equal text.
    box.setText(QStringLiteral("VCD"));
    EXPECT_EQ(box.currentIndex(), 2);
    EXPECT_EQ(box.text(), "VCD");
    box.setText(QStringLiteral("vcd"));
    EXPECT_EQ(box.currentIndex(), -1) << "entries compare case-sensitively";
    // A text that matches no entry leaves no entry current and reads back as empty.
    EXPECT_EQ(box.text(), "");
    box.setText(QStringLiteral("DVD"));
    // An empty text drops the selection that the previous line made.
    box.setText(QString());
    EXPECT_EQ(box.currentIndex(), -1);
}

// ---------------------------------------------------------------- one-line boxes

namespace {

// A form as the windows build theirs: a text box and an edit combo box from a table.
struct Einzeilenform {
    // The widgets are created by vb::bauen inside fläche and stored through the table's member
    // pointers.
    QWidget fläche;
    QLineEdit* tfText = nullptr;
    vb::ComboBox* cmbWahl = nullptr;
    QLineEdit* tfTräger = nullptr;
};

// One row per control: the member it fills, its object name, its placement numbers and optional
// flags. The combo box is made editable, and tfTräger is hidden.
constexpr vb::Steuerelement<Einzeilenform> Einzeilentabelle[] = {
    {vb::ziel<&Einzeilenform::tfText>, "tfText", {120, 120, 3000, 315}},
    {vb::ziel<&Einzeilenform::cmbWahl>, "cmbWahl", {120, 600, 3000, 315}, "", "", vb::editierbar},
    {vb::ziel<&Einzeilenform::tfTräger>, "tfTräger", {120, 1080, 3000, 315}, "", "", vb::versteckt},
};

// One way a user puts a text into the box that has the focus.
struct Eingabeweg {
    const char* name;
    void (*eingeben)(const QString& text);
};

void einfügen(const QString& text, Qt::Key taste, Qt::KeyboardModifiers mod)
{
    // The text goes on the clipboard first, and the shortcut then goes to whatever widget has the
    // focus. An ASSERT failure inside this helper returns only from the helper.
    QGuiApplication::clipboard()->setText(text);
    QWidget* fokus = QApplication::focusWidget();
    ASSERT_TRUE(fokus);
    QTest::keyClick(fokus, taste, mod);
}

const Eingabeweg Eingabewege[] = {
    {"CtrlV", [](const QString& text) { einfügen(text, Qt::Key_V, Qt::ControlModifier); }},
    {"ShiftInsert", [](const QString& text) { einfügen(text, Qt::Key_Insert, Qt::ShiftModifier); }},
    {"InputMethod",
     [](const QString& text) {
         QInputMethodEvent ereignis;
         // A committed input-method string is inserted like typed text, without going through the
         // clipboard.
         ereignis.setCommitString(text);
         QApplication::sendEvent(QApplication::focusWidget(), &ereignis);
     }},
};

class Einzeilig : public ::testing::TestWithParam<Eingabeweg> {};

}  // namespace

TEST_P(Einzeilig, APastedLineBreakTabOrBellBecomesABlankInEveryBoxOfAForm)
{
    Einzeilenform form;
    vb::bauen(form, &form.fläche, Einzeilentabelle);
    form.cmbWahl->addItem(QStringLiteral("DVD"));
    form.fläche.resize(400, 200);
    for (QWidget* box : {static_cast<QWidget*>(form.tfText), static_cast<QWidget*>(form.cmbWahl)}) {
        SCOPED_TRACE(box->objectName().toStdString());
        // For the combo box, the text lives in its line edit, so that is the field that is read.
        QLineEdit* feld = box == form.tfText ? form.tfText : form.cmbWahl->lineEdit();
        testing_support::tippenImFokus(box, QStringLiteral("ab"));
        // Puts the cursor between "a" and "b", so the paste lands in the middle of existing text.
        feld->setCursorPosition(1);
        GetParam().eingeben(QStringLiteral("Zeile1\r\nZeile2\t\a\u2026"));
        // The CR-LF pair becomes one blank, while the tab and the bell become one blank each. That
        // is why two blanks stand before the ellipsis, which is kept as it is.
        EXPECT_EQ(feld->text(), QStringLiteral("aZeile1 Zeile2  \u2026b"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
        // The typed "x" lands right after the pasted text, which shows that the cursor ended
        // there.
        EXPECT_EQ(feld->text(), QStringLiteral("aZeile1 Zeile2  \u2026xb")) << "typing goes on where the paste ended";
    }
}

INSTANTIATE_TEST_SUITE_P(Wege, Einzeilig, ::testing::ValuesIn(Eingabewege),
                         [](const auto& weg) { return std::string(weg.param.name); });

TEST(Einzeilig, ADroppedTextIsOneLineToo)
{
    Einzeilenform form;
    vb::bauen(form, &form.fläche, Einzeilentabelle);
    form.fläche.show();
    QMimeData daten;
    daten.setText(QStringLiteral("Zeile1\nZeile2"));
    const QPoint mitte = form.tfText->rect().center();
    // The drag must be entered before the drop is sent, as a real drag would do.
    QDragEnterEvent hinein(mitte, Qt::CopyAction, &daten, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.tfText, &hinein);
    QDropEvent fallen(QPointF(mitte), Qt::CopyAction, &daten, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.tfText, &fallen);
    EXPECT_EQ(form.tfText->text(), "Zeile1 Zeile2");
}

TEST(Einzeilig, AValueSetFromCodeKeepsItsBytesUntilTheUserChangesTheBox)
{
    Einzeilenform form;
    vb::bauen(form, &form.fläche, Einzeilentabelle);
    const QString gespeichert = QStringLiteral("Zeile1\nZeile2\tA");
    // A hidden box and a value set from code keep line breaks and tabs unchanged.
    form.tfTräger->setText(gespeichert);
    EXPECT_EQ(form.tfTräger->text(), gespeichert) << "a hidden box carries values as they are";
    form.tfText->setText(gespeichert);
    EXPECT_EQ(form.tfText->text(), gespeichert) << "a stored value shows as it is";
    form.cmbWahl->addItem(gespeichert);
    form.cmbWahl->setCurrentIndex(0);
    EXPECT_EQ(form.cmbWahl->text(), gespeichert) << "an entry chosen from the list is the entry";

    testing_support::fokussieren(form.tfText);
    form.tfText->end(false);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_B);
    // One key typed by the user turns the whole text into one line, not only the part that was
    // typed.
    EXPECT_EQ(form.tfText->text(), "Zeile1 Zeile2 Ab") << "what the user changed is one line";
    form.tfText->setText(gespeichert);
    EXPECT_EQ(form.tfText->text(), gespeichert) << "the next value from code is kept again";
}

TEST(Einzeilig, TypedControlKeysStillActAsKeys)
{
    Einzeilenform form;
    vb::bauen(form, &form.fläche, Einzeilentabelle);
    int enter = 0;
    QObject::connect(form.tfText, &QLineEdit::returnPressed, [&] { ++enter; });
    // Backspace deletes the "c", and CR triggers returnPressed; neither becomes a blank in the
    // text.
    testing_support::tippenImFokus(form.tfText, QStringLiteral("abc\b\r"));
    EXPECT_EQ(form.tfText->text(), "ab");
    EXPECT_EQ(enter, 1);
}

TEST(VbListBox, ARowWithAStoredLineBreakStaysOneLineAndKeepsItsText)
{
    const QString gespeichert = QStringLiteral("Zeile1\nZeile2\tDVD");
    vb::ListBox mitUmbruch;
    mitUmbruch.addItem(gespeichert);
    mitUmbruch.addItem(QStringLiteral("Alien\tDVD"));
    vb::ListBox ohne;
    ohne.addItem(QStringLiteral("Alien\tDVD"));
    for (vb::ListBox* liste : {&mitUmbruch, &ohne}) {
        liste->resize(300, 200);
        liste->show();
    }
    // A stored line break would make a row taller if it were drawn as a break; equal size hints
    // show it is drawn on one line.
    EXPECT_EQ(mitUmbruch.sizeHintForRow(0), ohne.sizeHintForRow(0)) << "the rows keep their height";
    EXPECT_EQ(mitUmbruch.visualItemRect(mitUmbruch.item(1)).height(), ohne.visualItemRect(ohne.item(0)).height());
    EXPECT_EQ(mitUmbruch.item(0)->text(), gespeichert) << "the row's text, the key of its lookup, stays";
}

namespace {

// What a list reports while code and the user work on it: the current and the
// selected rows after each step, and every signal on the way.
struct Listenprotokoll {
    QStringList schritte;
    // Records one step as "name: current N, selected [r,r]", with the selected rows joined by
    // commas.
    void notieren(const QString& schritt, int aktuell, const QList<int>& gewählt)
    {
        QStringList g;
        for (int r : gewählt)
            g << QString::number(r);
        schritte << schritt + QStringLiteral(": current %1, selected [%2]").arg(aktuell).arg(g.join(','));
    }
};

void klicken(QWidget* fläche, QPoint wo)
{
    for (const auto typ : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The press reports the left button as held and the release reports no button, as Qt
        // reports them for a real click.
        QMouseEvent e(typ, wo, fläche->mapToGlobal(wo), Qt::LeftButton,
                      typ == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(fläche, &e);
    }
}

// The same steps on a list: `L` is QListWidget or vb::ListBox, whose windows
// were written against the first.
template <class L, class Entfernen>
QStringList listenSchritte(L& liste, Entfernen entfernen)
{
    Listenprotokoll p;
    // Signals are logged as indented lines between the steps, so their order relative to each
    // state change is part of the comparison.
    QObject::connect(&liste, &L::currentRowChanged, [&](int r) { p.schritte << QStringLiteral("  currentRowChanged %1").arg(r); });
    QObject::connect(&liste, &L::itemClicked, [&] { p.schritte << QStringLiteral("  itemClicked"); });
    const auto stand = [&](const QString& schritt) {
        QList<int> gewählt;
        for (const auto& z : liste.selectedItems())
            gewählt << liste.row(z);
        p.notieren(schritt, liste.currentRow(), gewählt);
    };
    liste.resize(200, 300);
    liste.show();
    stand("empty");
    liste.addItems({"a", "b", "c", "d", "e"});
    stand("filled");
    liste.setCurrentRow(2);
    stand("row 2 from code");
    // Setting the same row again records whether a repeated call emits anything.
    liste.setCurrentRow(2);
    stand("row 2 again");
    entfernen(liste, 0);
    stand("row 0 removed");
    entfernen(liste, liste.currentRow());
    stand("current row removed");
    klicken(liste.viewport(), liste.visualItemRect(liste.item(3)).center());
    stand("row 3 clicked");
    klicken(liste.viewport(), liste.visualItemRect(liste.item(3)).center());
    stand("row 3 clicked again");
    entfernen(liste, liste.count() - 1);
    stand("last, current row removed");
    liste.setCurrentRow(-1);
    stand("no row from code");
    liste.setCurrentRow(7);
    stand("a row past the end");
    // A row is made current before clearing, so "cleared" records what clearing a list that has a
    // current row does.
    liste.setCurrentRow(0);
    liste.clear();
    stand("cleared");
    liste.addItems({"x"});
    stand("filled again");
    return p.schritte;
}

}  // namespace

TEST(VbListBox, CurrentRowSelectionAndSignalsAreThoseOfQListWidget)
{
    QListWidget vorbild;
    // The log of the plain QListWidget is the expected sequence. Each list removes a row in its
    // own way: takeItem plus delete, or removeItem.
    const QStringList erwartet = listenSchritte(vorbild, [](QListWidget& l, int r) { delete l.takeItem(r); });
    vb::ListBox liste;
    const QStringList gesehen = listenSchritte(liste, [](vb::ListBox& l, int r) { l.removeItem(r); });
    EXPECT_EQ(gesehen, erwartet);
}

TEST(VbListBox, ItemsAreHandlesOfTheirRows)
{
    vb::ListBox liste;
    liste.addItems({"Alien\tDVD", "Matrix\tDVD", "alien 2\tVCD"});
    // An index out of range, past the end or negative, gives a handle that tests false.
    EXPECT_FALSE(liste.item(3));
    EXPECT_FALSE(liste.item(-1));
    EXPECT_EQ(liste.item(1)->text(), "Matrix\tDVD");
    liste.item(1)->setToolTip("Tipp");
    liste.item(1)->setData(Qt::UserRole, QByteArray("roh"));
    EXPECT_EQ(liste.model()->data(liste.model()->index(1, 0), Qt::ToolTipRole).toString(), "Tipp");
    EXPECT_EQ(liste.item(1)->data(Qt::UserRole).toByteArray(), "roh");
    EXPECT_FALSE(liste.item(0)->data(Qt::UserRole).isValid());
    liste.removeItem(0);
    // After row 0 is removed, "Matrix" moves to row 0 and its tool tip and user data move with it.
    EXPECT_EQ(liste.item(0)->toolTip(), "Tipp") << "a row's data moves with it";
    EXPECT_EQ(liste.item(0)->data(Qt::UserRole).toByteArray(), "roh");
    EXPECT_EQ(liste.item(1)->toolTip(), "");

    const auto treffer = [&](const QString& text, Qt::MatchFlags art) {
        QList<int> zeilen;
        for (const vb::ListItem& z : liste.findItems(text, art))
            zeilen << z.row();
        return zeilen;
    };
    // MatchExactly compares case-sensitively, so the upper-case query finds nothing.
    // MatchStartsWith and MatchContains ignore case unless MatchCaseSensitive is added.
    EXPECT_EQ(treffer("alien 2\tVCD", Qt::MatchExactly), QList<int>{1});
    EXPECT_EQ(treffer("ALIEN 2\tVCD", Qt::MatchExactly), QList<int>{});
    EXPECT_EQ(treffer("ma", Qt::MatchStartsWith), QList<int>{0});
    EXPECT_EQ(treffer("Ma", Qt::MatchStartsWith | Qt::MatchCaseSensitive), QList<int>{0});
    EXPECT_EQ(treffer("ma", Qt::MatchStartsWith | Qt::MatchCaseSensitive), QList<int>{});
    EXPECT_EQ(treffer("dvd", Qt::MatchContains), QList<int>{0});

    // Setting the text through a handle changes what text() and rows() return for that row.
    liste.item(0)->setText("Matrix 2\tDVD");
    EXPECT_EQ(liste.text(0), "Matrix 2\tDVD");
    EXPECT_EQ(liste.rows(), (QStringList{"Matrix 2\tDVD", "alien 2\tVCD"}));
}

// A row built from cells keeps its cells' texts (the key of its lookup) and
// shows a cell that holds a tab or a line break on one line, as the exports
// write it: its columns stay under their stops.
TEST(VbListBox, ACellWithATabOrLineBreakShowsOnOneLineAndMovesNoColumn)
{
    vb::ListRows zeilen;
    // Each appended row is a list of cells. text() joins the cells with tabs, while shownText()
    // turns tabs and line breaks inside a cell into blanks.
    zeilen.append({block, block});
    zeilen.append({QStringLiteral("Der\tFilm"), block});
    zeilen.append({QStringLiteral("Zwei\r\nZeilen"), block});
    vb::ListBox liste;
    liste.resize(700, 120);
    liste.setTabStops({150});
    liste.addItem(QStringLiteral("vorher"));
    liste.addItems(std::move(zeilen));
    liste.show();
    EXPECT_EQ(liste.text(2), QStringLiteral("Der\tFilm\t") + block) << "the text stays as added";
    EXPECT_EQ(liste.shownText(2), QStringLiteral("Der Film\t") + block);
    EXPECT_EQ(liste.shownText(3), QStringLiteral("Zwei Zeilen\t") + block);
    // Row 1 holds no tab or line break inside a cell, so its shown text equals its text.
    EXPECT_EQ(liste.shownText(1), QStringLiteral("%1\t%1").arg(block)) << "a plain row shows its text";
    // The model's display data is the shown text, not the stored one.
    EXPECT_EQ(liste.model()->data(liste.model()->index(2, 0)).toString(), liste.shownText(2));
    EXPECT_EQ(liste.firstCell(2), QStringLiteral("Der\tFilm")) << "the first cell as given, its tab too";
    EXPECT_EQ(liste.firstCell(3), QStringLiteral("Zwei\r\nZeilen"));
    EXPECT_EQ(liste.firstCell(1), block);
    EXPECT_EQ(liste.firstCell(0), QStringLiteral("vorher"));

    // Where the block of the second column starts in each row.
    const QImage bild = liste.viewport()->grab().toImage();
    const auto zweiteSpalte = [&](int zeile) -> std::optional<int> {
        const QRect r = liste.visualItemRect(liste.item(zeile));
        // A column counts only where both the centre line and the line two pixels above it are
        // dark.
        for (int x = 100; x < bild.width(); ++x)
            if (qGray(bild.pixel(x, r.center().y())) < 100 && qGray(bild.pixel(x, r.center().y() - 2)) < 100)
                return x;
        return std::nullopt;
    };
    const auto soll = zweiteSpalte(1);
    ASSERT_TRUE(soll);
    EXPECT_EQ(zweiteSpalte(2), soll);
    EXPECT_EQ(zweiteSpalte(3), soll);

    liste.item(2)->setText(QStringLiteral("Neu\tText"));
    EXPECT_EQ(liste.shownText(2), QStringLiteral("Neu\tText")) << "a text set later is shown as it is";
    // After setText, the cells are no longer known, so the first cell is the text up to its first
    // tab.
    EXPECT_EQ(liste.firstCell(2), QStringLiteral("Neu"));
}

namespace {

// A move of the user's in a list of four rows whose second is current.
struct Zug {
    const char* name;
    std::function<void(vb::ListBox&)> ziehen;
    // The row the move aims at. The starting row is 1, so Down aims at 2, a click on row 3 at 3,
    // and typing "D" at "Dora" in row 3.
    int ziel;
};

const Zug Züge[] = {
    {"Klick",
     [](vb::ListBox& l) {
         QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, l.visualItemRect(l.item(3)).center());
     },
     3},
    {"Pfeiltaste",
     [](vb::ListBox& l) {
         testing_support::fokussieren(&l);
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
     },
     2},
    {"Tippen",
     [](vb::ListBox& l) {
         testing_support::fokussieren(&l);
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::NoModifier);
     },
     3},
};

struct Zugfall {
    Zug zug;
    bool erlaubt;
};

// Each move is tried with the check both allowing and refusing it, which gives six cases.
std::vector<Zugfall> zugfälle()
{
    std::vector<Zugfall> fälle;
    for (const Zug& z : Züge)
        for (const bool erlaubt : {true, false})
            fälle.push_back({z, erlaubt});
    return fälle;
}

// Lets gtest print a case by its move and decision rather than as raw bytes.
void PrintTo(const Zugfall& f, std::ostream* os)
{
    *os << f.zug.name << (f.erlaubt ? " erlaubt" : " verweigert");
}

QList<int> gewählteZeilen(const vb::ListBox& l)
{
    QList<int> zeilen;
    for (const vb::ListItem& z : l.selectedItems())
        zeilen << z.row();
    return zeilen;
}

class Zeilenwechsel : public testing::TestWithParam<Zugfall> {};

}  // namespace

// The check hears of every move of the user's before it happens; a refused
// one leaves the current row, the chosen row and the signals as they were.
TEST_P(Zeilenwechsel, TheCheckDecidesBeforeTheRowChanges)
{
    const Zugfall& fall = GetParam();
    vb::ListBox l;
    l.resize(200, 200);
    l.addItems(QStringList{"Anton", "Berta", "Cäsar", "Dora"});
    l.show();
    l.setCurrentRow(1);
    std::vector<int> gefragt;
    // The check records the row it is asked about, and confirms that the current row has not moved
    // yet.
    l.setRowChangeCheck([&](int zeile) {
        gefragt.push_back(zeile);
        EXPECT_EQ(l.currentRow(), 1) << "asked before the move";
        return fall.erlaubt;
    });
    QList<int> wechsel;
    int klicks = 0;
    QObject::connect(&l, &vb::ListBox::currentRowChanged, [&](int zeile) { wechsel << zeile; });
    QObject::connect(&l, &vb::ListBox::itemClicked, [&] { ++klicks; });
    fall.zug.ziehen(l);

    // Every move asks the check exactly once, with the move's target row.
    EXPECT_EQ(gefragt, std::vector<int>{fall.zug.ziel});
    const int jetzt = fall.erlaubt ? fall.zug.ziel : 1;
    EXPECT_EQ(l.currentRow(), jetzt);
    EXPECT_EQ(gewählteZeilen(l), QList<int>{jetzt});
    EXPECT_EQ(wechsel, fall.erlaubt ? QList<int>{fall.zug.ziel} : QList<int>{});
    // Only a refused click is required to emit no itemClicked; for an allowed move the clicks are
    // not checked.
    if (!fall.erlaubt) {
        EXPECT_EQ(klicks, 0) << "a refused press clicks nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(Zuege, Zeilenwechsel, testing::ValuesIn(zugfälle()),
                         [](const testing::TestParamInfo<Zugfall>& i) {
                             return std::string(i.param.zug.name) + (i.param.erlaubt ? "Erlaubt" : "Verweigert");
                         });

// Rows chosen from code are never asked about; what the check does to the
// list is code, and a check that fills the list anew drops the user's move.
TEST(Zeilenwechsel, CodeIsNotAskedAndAListFilledByTheCheckKeepsWhatTheCheckChose)
{
    vb::ListBox l;
    l.resize(200, 200);
    l.addItems(QStringList{"Anton", "Berta", "Cäsar", "Dora"});
    l.show();
    int gefragt = 0;
    l.setRowChangeCheck([&](int) {
        ++gefragt;
        l.clear();
        l.addItems(QStringList{"Dora", "Emil"});
        l.setCurrentRow(1);
        return true;
    });
    // Rows set from code never reach the check.
    l.setCurrentRow(1);
    l.setCurrentRow(2);
    EXPECT_EQ(gefragt, 0);
    // The check clears and refills the list and makes row 1 current. The click's own target, row
    // 0, must not be applied after the check returns.
    QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, l.visualItemRect(l.item(0)).center());
    EXPECT_EQ(gefragt, 1);
    EXPECT_EQ(l.rows(), QStringList({"Dora", "Emil"}));
    EXPECT_EQ(l.currentRow(), 1);
    EXPECT_EQ(gewählteZeilen(l), QList<int>{1});
}

// A list without a current row that gets the focus by the keyboard would take
// its first row: asked too, and once refused it takes none when the focus
// comes back (as it does after the check's question).
TEST(Zeilenwechsel, TheFocusTakesNoRowTheCheckRefused)
{
    QWidget fenster;
    auto* feld = new QLineEdit(&fenster);
    auto* l = new vb::ListBox(&fenster);
    l->setGeometry(0, 30, 200, 150);
    l->addItems(QStringList{"Anton", "Berta"});
    int gefragt = 0;
    l->setRowChangeCheck([&](int zeile) {
        ++gefragt;
        EXPECT_EQ(zeile, 0);
        return false;
    });
    testing_support::fokussieren(feld);
    // Tab moves the focus into a list with no current row, which would normally take row 0. The
    // check is asked about row 0 and refuses.
    QTest::keyClick(feld, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), l);
    EXPECT_EQ(gefragt, 1);
    EXPECT_EQ(l->currentRow(), -1);
    testing_support::fokussieren(feld);
    // A second arrival by Tab does not ask again and still takes no row.
    QTest::keyClick(feld, Qt::Key_Tab);
    EXPECT_EQ(gefragt, 1);
    EXPECT_EQ(l->currentRow(), -1);
}

// A row is chosen once for each way the user chooses it: a click at once (the
// row chosen already too), a row selected with the mouse held when it is let
// go, one reached with the keys or selected by a screen reader once that
// event has been handled, rows passed meanwhile together as the row reached.
// The right button, a row set from code and the list emptied choose none.
TEST(VbListBox, ARowIsChosenOnceForEachWayTheUserChoosesIt)
{
    vb::ListBox liste;
    liste.addItems({"a", "b", "c", "d", "e"});
    liste.resize(200, 300);
    liste.show();
    QList<int> gewählt;
    QObject::connect(&liste, &vb::ListBox::rowChosen, [&](int zeile) { gewählt << zeile; });
    const auto mitte = [&](int zeile) { return liste.visualItemRect(liste.item(zeile)).center(); };
    // Sends one event to the viewport at the centre of a row. The left button counts as held for
    // every event except the release.
    const auto maus = [&](QEvent::Type typ, int zeile) {
        QMouseEvent e(typ, mitte(zeile), liste.viewport()->mapToGlobal(mitte(zeile)), Qt::LeftButton,
                      typ == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(liste.viewport(), &e);
    };

    liste.setCurrentRow(1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(gewählt.isEmpty()) << "from code";

    // A click chooses its row at once, without waiting for the event loop.
    klicken(liste.viewport(), mitte(2));
    EXPECT_EQ(gewählt, QList<int>{2}) << "a click, at once";
    klicken(liste.viewport(), mitte(2));
    EXPECT_EQ(gewählt, (QList<int>{2, 2})) << "the row chosen already";

    gewählt.clear();
    maus(QEvent::MouseButtonPress, 0);
    maus(QEvent::MouseMove, 3);
    EXPECT_TRUE(gewählt.isEmpty()) << "not while the button is held";
    // Pressing on row 0 and dragging to row 3 chooses only once, on release, and only the row
    // reached.
    maus(QEvent::MouseButtonRelease, 3);
    EXPECT_EQ(gewählt, QList<int>{liste.currentRow()});
    EXPECT_EQ(liste.currentRow(), 3);

    gewählt.clear();
    QMouseEvent rechts(QEvent::MouseButtonPress, mitte(1), liste.viewport()->mapToGlobal(mitte(1)), Qt::RightButton,
                       Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(liste.viewport(), &rechts);
    QMouseEvent losgelassen(QEvent::MouseButtonRelease, mitte(1), liste.viewport()->mapToGlobal(mitte(1)),
                            Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(liste.viewport(), &losgelassen);
    QCoreApplication::processEvents();
    EXPECT_TRUE(gewählt.isEmpty()) << "the right button chooses nothing";
    // Row 3 is set from code, so the keyboard steps below start from it.
    liste.setCurrentRow(3);

    liste.setFocus();
    QTest::keyClick(&liste, Qt::Key_Down);
    // Inside the key's own handling nothing is emitted; the choice follows once events are
    // processed.
    EXPECT_TRUE(gewählt.isEmpty()) << "not inside the key's own handling";
    QCoreApplication::processEvents();
    EXPECT_EQ(gewählt, QList<int>{4});
    QTest::keyClick(&liste, Qt::Key_Up);
    QTest::keyClick(&liste, Qt::Key_Up);
    QTest::keyClick(&liste, Qt::Key_Up);
    QCoreApplication::processEvents();
    // Three Up presses before the events run, from 4 to 1, yield a single choice of row 1.
    EXPECT_EQ(gewählt, (QList<int>{4, 1})) << "the rows passed, as the one reached";

    gewählt.clear();
    QAccessibleInterface* zugang = QAccessible::queryAccessibleInterface(&liste);
    ASSERT_TRUE(zugang && zugang->tableInterface());
    // Selecting a row through the accessibility table interface, as a screen reader would, is
    // handled like a selection by the keys.
    ASSERT_TRUE(zugang->tableInterface()->selectRow(3));
    QCoreApplication::processEvents();
    EXPECT_EQ(gewählt, QList<int>{3}) << "a screen reader's selection";

    gewählt.clear();
    liste.clear();
    liste.addItems({"x", "y"});
    QCoreApplication::processEvents();
    // Clearing and refilling from code chooses nothing, even after events are processed.
    EXPECT_TRUE(gewählt.isEmpty()) << "emptied and filled from code";
}
