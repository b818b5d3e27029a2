/*
 * Converts the bytes of a Jet text value into UTF-8. For Jet 3, a code page is decoded either
 * through a Qt decoder or through the built-in Windows-1252 table. For Jet 4, bytes are read as
 * plain or compressed UTF-16LE. Every path feeds 16-bit units to one Utf8 writer. It pairs
 * surrogates, writes straight into the caller's preallocated buffer and collects Textmangel bits
 * for each U+FFFD it puts in. The caller then trims the buffer to the writer's end pointer.
 */
#include "platform/jet/JetText.h"

#include <QStringList>

#include <algorithm>

namespace jet {

namespace {

// The characters Windows-1252 puts at 0x80 to 0x9F (the five it leaves free as
// the C1 controls of the same number); the rest is Latin-1.
constexpr char16_t Cp1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char32_t Ersatz = 0xFFFD;

// UTF-16 units into UTF-8 at a pointer into a buffer that is large enough
// (three bytes a unit and three for the end).
class Utf8 {
public:
    explicit Utf8(char* ziel) : m_p(ziel) {}

    // Holds a high surrogate in m_hoch until the next unit arrives. For example, D83D then DE00
    // combine to 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which is written as four bytes.
    void einheit(char16_t e)
    {
        if (m_hoch) {
            if (e >= 0xDC00 && e <= 0xDFFF) {
                zeichen(0x10000 + ((char32_t(m_hoch) - 0xD800) << 10) + (char32_t(e) - 0xDC00));
                m_hoch = 0;
                return;
            }
            // A high surrogate not followed by a low one becomes U+FFFD, and the current unit is
            // then processed on its own.
            einzeln();
        }
        if (e >= 0xD800 && e <= 0xDBFF)
            m_hoch = e;
        else if (e >= 0xDC00 && e <= 0xDFFF)
            einzeln();
        else
            zeichen(e);
    }

    void ungerade()
    {
        // Any pending high surrogate is flushed first, so its U+FFFD comes before the one for the
        // odd byte.
        ende();
        m_maengel |= UngeradeBytes;
        zeichen(Ersatz);
    }

    // The end of the value: a high surrogate still waiting has no partner.
    void ende()
    {
        if (m_hoch)
            einzeln();
    }

    char* zeiger() const { return m_p; }
    unsigned maengel() const { return m_maengel; }

private:
    void einzeln()
    {
        m_hoch = 0;
        m_maengel |= EinzelnesSurrogat;
        zeichen(Ersatz);
    }

    void zeichen(char32_t c)
    {
        // Standard UTF-8 by range. For example, 0xE9 becomes C3 A9 (0xC0 | 3, 0x80 | 0x29).
        if (c < 0x80) {
            *m_p++ = char(c);
        } else if (c < 0x800) {
            *m_p++ = char(0xC0 | (c >> 6));
            *m_p++ = char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *m_p++ = char(0xE0 | (c >> 12));
            *m_p++ = char(0x80 | ((c >> 6) & 0x3F));
            *m_p++ = char(0x80 | (c & 0x3F));
        } else {
            *m_p++ = char(0xF0 | (c >> 18));
            *m_p++ = char(0x80 | ((c >> 12) & 0x3F));
            *m_p++ = char(0x80 | ((c >> 6) & 0x3F));
            *m_p++ = char(0x80 | (c & 0x3F));
        }
    }

    char* m_p;
    char16_t m_hoch = 0;
    unsigned m_maengel = KeinMangel;
};

}  // namespace

namespace {

bool trennt(QChar c)
{
    // Other_Control covers the C0 controls, DEL and the C1 controls. The two separator categories
    // catch U+2028 and U+2029.
    return c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line
           || c.category() == QChar::Separator_Paragraph;
}

}  // namespace

bool einzeilig(const QString& text)
{
    return std::none_of(text.begin(), text.end(), trennt);
}

QString zitierbar(const QString& text)
{
    QString aus;
    aus.reserve(text.size());
    for (const QChar c : text) {
        // Controls below 0x20 map onto the Control Pictures block. DEL has its own sign. C1
        // controls and the line and paragraph separators have no sign and become U+FFFD.
        if (!trennt(c))
            aus += c;
        else if (c.unicode() < 0x20)
            aus += QChar(char16_t(0x2400 + c.unicode()));  // the sign of the control character: U+240A for LF
        else if (c.unicode() == 0x7f)
            aus += QChar(char16_t(0x2421));
        else
            aus += QChar(char16_t(0xFFFD));
    }
    return aus;
}

QString mangelText(unsigned maengel)
{
    QStringList teile;
    if (maengel & EinzelnesSurrogat)
        teile << QStringLiteral("eine halbe UTF-16-Zeichenfolge (einzelnes Surrogat)");
    if (maengel & UngeradeBytes)
        teile << QStringLiteral("eine ungerade Zahl von Bytes");
    // With both bits set, the two phrases are joined by " und ". With no bits set, the result is
    // an empty string.
    return teile.join(QStringLiteral(" und "));
}

Textleser::Textleser(int fassung, int codepage) : m_jet3(fassung == 0)
{
    // For Jet 3, "windows-N" is tried first, then "cpN". If neither name is valid, m_decoder stays
    // empty and the built-in 1252 table is used. Stateless means each value decodes on its own.
    if (m_jet3 && codepage != 0 && codepage != 1252) {
        auto decoder = std::make_unique<QStringDecoder>(QByteArray("windows-") + QByteArray::number(codepage),
                                                        QStringConverter::Flag::Stateless);
        if (!decoder->isValid())
            decoder = std::make_unique<QStringDecoder>(QByteArray("cp") + QByteArray::number(codepage),
                                                       QStringConverter::Flag::Stateless);
        if (decoder->isValid())
            m_decoder = std::move(decoder);
    }
}

Textleser::~Textleser() = default;

unsigned Textleser::lesen(const unsigned char* bytes, qsizetype anzahl, QByteArray& utf8)
{
    if (anzahl <= 0) {
        utf8.resize(0);
        return KeinMangel;
    }
    // Jet 3 never reports any defects. The FF FE mark is only looked for in Jet 4 values.
    if (m_jet3) {
        codepage(bytes, anzahl, utf8);
        return KeinMangel;
    }
    if (anzahl >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE)
        return komprimiert(bytes + 2, anzahl - 2, utf8);
    return utf16(bytes, anzahl, utf8);
}

unsigned Textleser::utf16(const unsigned char* bytes, qsizetype anzahl, QByteArray& utf8)
{
    // Each unit yields at most three bytes, a surrogate pair at most two per unit, and the odd
    // byte three more. For example, 5 bytes give a 10-byte buffer and at most 9 bytes are written.
    utf8.resize(anzahl / 2 * 3 + 4);
    Utf8 aus(utf8.data());
    const qsizetype paare = anzahl / 2;
    for (qsizetype i = 0; i < paare; ++i)
        aus.einheit(char16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
    if (anzahl % 2)
        aus.ungerade();
    aus.ende();
    utf8.resize(aus.zeiger() - utf8.constData());
    return aus.maengel();
}

// After FF FE: one byte a character (its high byte 0) until a 0 byte, then two
// bytes a character until a 0 byte in place of a character's first byte.
unsigned Textleser::komprimiert(const unsigned char* bytes, qsizetype anzahl, QByteArray& utf8)
{
    utf8.resize(anzahl * 3 + 4);
    Utf8 aus(utf8.data());
    bool schmal = true;
    qsizetype i = 0;
    while (i < anzahl) {
        // Each 0 byte switches modes. For example, 41 00 42 01 gives 'A', then the unit 0x0142.
        if (bytes[i] == 0) {
            schmal = !schmal;
            ++i;
        } else if (schmal) {
            aus.einheit(char16_t(bytes[i++]));
        } else if (i + 1 < anzahl) {
            aus.einheit(char16_t(bytes[i] | (bytes[i + 1] << 8)));
            i += 2;
        } else {
            aus.ungerade();
            ++i;
        }
    }
    aus.ende();
    utf8.resize(aus.zeiger() - utf8.constData());
    return aus.maengel();
}

void Textleser::codepage(const unsigned char* bytes, qsizetype anzahl, QByteArray& utf8)
{
    if (m_decoder) {
        // Reassigning `utf8` here means the capacity reuse of the other paths does not apply.
        utf8 = QString(m_decoder->decode(QByteArrayView(bytes, anzahl))).toUtf8();
        return;
    }
    utf8.resize(anzahl * 3 + 4);
    Utf8 aus(utf8.data());
    for (qsizetype i = 0; i < anzahl; ++i) {
        const unsigned char b = bytes[i];
        // Every byte gives exactly one unit, so one that is neither below 0x80 nor at or above
        // 0xA0 takes its character from the table.
        aus.einheit(b >= 0x80 && b < 0xA0 ? Cp1252[b - 0x80] : char16_t(b));
    }
    utf8.resize(aus.zeiger() - utf8.constData());
}

}  // namespace jet
