#pragma once
// The application's face for one test, as a desktop with a larger system font
// or a finer screen gives it to every window; the face before it comes back.
#include <QApplication>
#include <QFont>

#include <optional>

namespace testing_support {

class Anwendungsschrift {
public:
    // No size keeps the platform's face. A stretch below 100 narrows its
    // letters and keeps its line height, as a condensed system font does.
    explicit Anwendungsschrift(std::optional<double> punkte, int dehnung = 100) : m_vorher(QApplication::font())
    {
        if (!punkte)
            return;
        QFont schrift = m_vorher;
        schrift.setPointSizeF(*punkte);
        schrift.setStretch(dehnung);
        QApplication::setFont(schrift);
    }
    ~Anwendungsschrift() { QApplication::setFont(m_vorher); }
    Anwendungsschrift(const Anwendungsschrift&) = delete;
    Anwendungsschrift& operator=(const Anwendungsschrift&) = delete;

private:
    QFont m_vorher;
};

}  // namespace testing_support
