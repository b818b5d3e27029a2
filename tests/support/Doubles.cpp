/*
 * Script-driven doubles of the system services: each records what it was asked and answers from
 * queues the test fills beforehand. The printer double runs a small job state machine: the first
 * print or newLine starts a job, a failure sticks until endDoc, and endDoc files the collected
 * lines as one document. The process double replays scripted output lines and checks the run's
 * cancel callback between them. The progress double hands out views that count themselves open and
 * cancel from the number of texts set.
 */
#include "tests/support/Doubles.h"

#include <gtest/gtest.h>

namespace testing_support {

int FakeMessages::msgBox(const QString& prompt, int flags, const QString& title)
{
    shown.push_back({prompt, flags, title});
    // A queued answer is consumed by whatever box comes next, even one that needs only OK.
    if (!m_answers.empty()) {
        const int a = m_answers.front();
        m_answers.pop_front();
        return a;
    }
    // The low three flag bits pick the buttons; only an OK-only box may go unscripted.
    const int buttons = flags & 7;
    if (buttons != sys::mb::OkOnly)
        ADD_FAILURE() << "unexpected message box that needs an answer: " << prompt.toStdString();
    return sys::mb::Ok;
}

QStringList FakeMessages::prompts() const
{
    QStringList out;
    for (const auto& m : shown)
        out << m.prompt;
    return out;
}

QString FakeUserStore::getSetting(const QString& section, const QString& key, const QString& fallback) const
{
    return values.value(section + QLatin1Char('/') + key, fallback);
}

void FakeUserStore::saveSetting(const QString& section, const QString& key, const QString& value)
{
    values.insert(section + QLatin1Char('/') + key, value);
}

bool FakeShell::open(const QString& fileOrAddress)
{
    opened << fileOrAddress;
    return succeed;
}

bool FakeShell::start(const QString& program, const QStringList& arguments)
{
    started << (arguments.isEmpty() ? program : program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')));
    return succeed;
}

namespace {

// The front of a script, taken from it; an empty script answers as a cancel.
template <class Answer>
Answer nextAnswer(std::deque<Answer>& script)
{
    // Answer{} is the default value: no choice for the optional queues, a default QString for
    // files.
    if (script.empty())
        return Answer{};
    const Answer answer = script.front();
    script.pop_front();
    return answer;
}

}  // namespace

std::optional<long> FakeDialogs::chooseColor(long)
{
    calls << QStringLiteral("color");
    return nextAnswer(colors);
}

std::optional<sys::Dialogs::FontChoice> FakeDialogs::chooseFont(const FontChoice&, const QString& title)
{
    calls << (title.isEmpty() ? QStringLiteral("font") : QStringLiteral("font ") + title);
    return nextAnswer(fonts);
}

QString FakeDialogs::openFile(const QString& title, const QString& folder, const QString& filter,
                              const QString& startName)
{
    calls << QStringLiteral("open ") + folder;
    openRequests.push_back({title, folder, filter, startName});
    return nextAnswer(files);
}

bool FakePrinter::starten()
{
    // A failed job stays failed, so every later call of the job returns false until endDoc.
    if (m_gescheitert)
        return false;
    // A column rule exists only while a job runs.
    if (m_regel)
        return true;
    if (failAtStart || keinDrucker) {
        m_gescheitert = true;
        return false;
    }
    // The width function is read here, so changing breite mid-job has no effect until the next
    // job.
    m_regel.emplace(breite);
    zeilen.clear();
    m_zeileOffen = false;
    m_items = 0;
    return true;
}

bool FakePrinter::print(int spalte, const QString& text, const QTextOption&)
{
    if (!starten())
        return false;
    // Items are numbered from 0 before the increment: with failAtItem 1, the first print succeeds
    // and the second fails.
    if (m_items++ == failAtItem) {
        m_gescheitert = true;
        return false;
    }
    const sys::Spaltenregel::Platz platz = m_regel->setzen(spalte, text);
    // The rule can wrap an item onto a new line, which starts a new recorded line here too.
    if (!m_zeileOffen || platz.neueZeile)
        zeilen.emplace_back();
    zeilen.back().emplace_back(spalte, text);
    m_zeileOffen = true;
    return true;
}

bool FakePrinter::newLine()
{
    if (!starten())
        return false;
    // A newLine with no item since the last one records an empty line, so blank lines show in the
    // document.
    if (!m_zeileOffen)
        zeilen.emplace_back();
    m_zeileOffen = false;
    m_regel->zeilenende();
    return true;
}

bool FakePrinter::endDoc()
{
    ++endDocs;
    const bool gut = !m_gescheitert;
    // A job that never started files an empty document, which stands for no page.
    dokumente.push_back(m_regel ? std::move(zeilen) : std::vector<Zeile>{});
    zeilen.clear();
    m_regel.reset();
    m_gescheitert = false;
    return gut;
}

sys::Printer::Einrichtung FakePrinter::setup()
{
    ++setupCalls;
    if (setups.empty())
        return Einrichtung::Abgebrochen;
    const Einrichtung antwort = setups.front();
    setups.pop_front();
    // Choosing a printer in the dialog lifts keinDrucker, so the next job can start.
    if (antwort == Einrichtung::Gewaehlt)
        keinDrucker = false;
    return antwort;
}

sys::Programmende FakeProzesse::ausfuehren(const sys::Programmlauf& lauf)
{
    laeufe.push_back(lauf);
    if (antworten.empty()) {
        sys::Programmende nicht;
        nicht.fehler = QStringLiteral("kein Lauf vorgesehen");
        return nicht;
    }
    Antwort a = antworten.front();
    antworten.pop_front();
    for (const QString& z : a.zeilen) {
        // Cancel is checked before each line and once after the last, and replaces the scripted
        // end with a default one marked Abgebrochen.
        if (lauf.abbrechen && lauf.abbrechen()) {
            a.ende = {};
            a.ende.art = sys::Programmende::Art::Abgebrochen;
            return a.ende;
        }
        if (lauf.zeile)
            lauf.zeile(z);
    }
    if (lauf.abbrechen && lauf.abbrechen()) {
        a.ende = {};
        a.ende.art = sys::Programmende::Art::Abgebrochen;
    }
    return a.ende;
}

namespace {

class FakeAnzeige : public sys::Fortschrittsanzeige {
public:
    explicit FakeAnzeige(FakeFortschritt& f) : m_f(f) { ++m_f.offen; }
    ~FakeAnzeige() override { --m_f.offen; }
    void setzen(const QString& text, long long, long long) override { m_f.texte << text; }
    // The opening text from zeigen counts too: with abbrechenNach 2, one setzen after zeigen
    // cancels.
    bool abgebrochen() const override { return m_f.abbrechenNach >= 0 && m_f.texte.size() >= m_f.abbrechenNach; }

private:
    FakeFortschritt& m_f;
};

}  // namespace

std::unique_ptr<sys::Fortschrittsanzeige> FakeFortschritt::zeigen(const QString& t, const QString& text)
{
    titel << t;
    texte << text;
    return std::make_unique<FakeAnzeige>(*this);
}

// services is declared last, so every double passed in by *this is constructed before it.
FakeServices::FakeServices(const QString& folder) : services(*this)
{
    services.programFolder = folder;
}

}  // namespace testing_support
