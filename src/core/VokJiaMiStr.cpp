#include "core/VokJiaMiStr.h"

#include "core/VokGeShi.h"
#include "brx_settings.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// ---- The cipher's generator -------------------------------------------------
// A 24-bit linear congruential generator in the manner of classic BASIC's Rnd:
//   seed := (seed * 0x43FD43FD + 0xC39EC3) mod 2^24,  value := seed / 2^24.
// A key resets it exactly as Rnd(-k) followed by Randomize k did, k = |key|:
//   Rnd(-k):     s := the bits of -k as an IEEE single; seed := (s + (s >> 24))
//                mod 2^24; then one step of the generator (its value unused).
//   Randomize k: h := the upper 32 bits of k as an IEEE double;
//                seed := (seed & 0xFF0000FF) | ((((h >> 16) ^ h) & 0xFFFF) << 8).
// Taking |key| makes the key's sign irrelevant. The byte mixed into a
// character is floor(value * 70) + 30, computed exactly in integers, so it is
// always 30..99. This sequence is part of the stored format: never change it.
class BasicRnd {
public:
    explicit BasicRnd(int key)
    {
        const double k = std::fabs(static_cast<double>(key));
        const float negative = static_cast<float>(-k);
        std::uint32_t s = 0;
        std::memcpy(&s, &negative, sizeof s);
        m_seed = (s + (s >> 24)) & 0xFFFFFFu;
        next();

        std::uint64_t d = 0;
        std::memcpy(&d, &k, sizeof d);
        const auto h = static_cast<std::uint32_t>(d >> 32);
        m_seed = (m_seed & 0xFF0000FFu) | ((((h >> 16) ^ h) & 0xFFFFu) << 8);
    }

    std::uint32_t next()
    {
        m_seed = (m_seed * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu;
        return m_seed;
    }

    // floor(seed / 2^24 * 70) + 30
    int nextByte() { return static_cast<int>((static_cast<std::uint64_t>(next()) * 70u) >> 24) + 30; }

private:
    std::uint32_t m_seed = 0;
};

QString combine(const QString& text, int key)
{
    BasicRnd rnd(key);
    QString out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = QChar(static_cast<char16_t>(text.at(i).unicode() ^ rnd.nextByte()));
    return out;
}

QString apostropheToken() { return QString::fromUtf8(brx::settings::ApostropheToken); }
QString doubleQuoteToken() { return QString::fromUtf8(brx::settings::DoubleQuoteToken); }
QString nulToken() { return QString::fromUtf8(brx::settings::NulToken); }

} // namespace

QString CleanAccountText(const QString& text)
{
    if (SortsBeforeBlank(text))
        return {};
    QString s = text;
    s.remove(QChar(0x3000));
    s.remove(QChar(0x0020));
    s.remove(QChar(0x0027));
    if (SortsBeforeBlank(s))
        return {};
    QString kept;
    kept.reserve(s.size());
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        const bool asciiLetter = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
        const bool asciiDigit = u >= u'0' && u <= u'9';
        if (asciiLetter || asciiDigit || u > 0x0100)
            kept.append(c);
    }
    return kept;
}

QString NormalizeInputText(const QString& text)
{
    if (SortsBeforeBlank(text))
        return {};
    QString s = text;
    for (const char16_t gone : {u'\u3000', u' ', u'\uFF0C', u',', u'\t', u'\''})
        s.remove(QChar(gone));
    s.replace(QChar(0x2015), QLatin1Char('-'));
    s.replace(QChar(0xFF0B), QLatin1Char('+'));
    s.replace(QChar(0x00B7), QLatin1Char('.'));
    s.replace(QChar(0xFF0E), QLatin1Char('.'));
    for (char16_t d = 0; d < 10; ++d)
        s.replace(QChar(static_cast<char16_t>(0xFF10 + d)), QChar(static_cast<char16_t>(u'0' + d)));
    return s;
}

QString SeededXorCipher(const QString& text, int key)
{
    QString s = text;
    s.replace(apostropheToken(), QStringLiteral("'"));
    s.replace(doubleQuoteToken(), QStringLiteral("\""));
    s.replace(nulToken(), QString(QChar(0)));
    return combine(s, key);
}

QString SeededXorEncipher(const QString& plain, int key)
{
    QString s = combine(plain, key);
    s.replace(QLatin1Char('\''), apostropheToken());
    s.replace(QLatin1Char('"'), doubleQuoteToken());
    s.replace(QChar(0), nulToken());
    if (SeededXorCipher(s, key) != plain)
        return {};
    return s;
}
