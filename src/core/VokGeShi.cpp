/*
 * Fills the table of default points, builds keys from the clock and filters texts. The
 * one-argument key functions read the clock once and pass it to their overloads, which depend on
 * their arguments alone. TypePoints holds zeros until InitTypePoints has run.
 */
#include "core/VokGeShi.h"

#include "platform/ui/Clock.h"

std::array<float, 16> TypePoints{};

void InitTypePoints()
{
    TypePoints[0] = 0.5f;
    for (int kind = 1; kind <= 7; ++kind)
        TypePoints[kind] = 1.0f;
    for (int kind = 8; kind <= 14; ++kind)
        TypePoints[kind] = 2.0f;
    TypePoints[15] = 5.0f;
}

QString NewPaperNo(const QString& prefix)
{
    return NewPaperNo(prefix, ui::now());
}

QString NewPaperNo(const QString& prefix, const QDateTime& at)
{
    // Two calls with one prefix in the same minute give the same number.
    return prefix + at.toString(QStringLiteral("yyyyMMddHHmm"));
}

QString NewQuestionNo(const QString& prefix)
{
    return NewQuestionNo(prefix, ui::now());
}

QString NewQuestionNo(const QString& prefix, const QDateTime& at)
{
    // One clock reading gives every part.
    const QString digits = at.toString(QStringLiteral("yyyyMMddHHmmss"));
    // At 14:27:46 the date is followed by "P274", so a prefix yields one distinct identifier per
    // ten seconds.
    return prefix + digits.left(8) + HourLetter(digits.mid(8, 2).toInt()) + digits.mid(10, 3);
}

QChar HourLetter(int hour)
{
    if (hour < 0 || hour > 23)
        return QLatin1Char('Z');
    if (hour <= 13)
        return QChar(u'A' + hour);
    return QChar(u'P' + (hour - 14));
}

QString SafePictureType(const QString& typeWord)
{
    const QString word = typeWord.trimmed().toLower();
    for (const char* allowed : {"jpg", "gif", "png", "swf"}) {
        if (word == QLatin1String(allowed))
            return word;
    }
    return {};
}

QString TempPictureFile(const QString& base, const QString& typeWord)
{
    const QString type = SafePictureType(typeWord);
    return type.isEmpty() ? QString() : base + QLatin1Char('.') + type;
}

QString TrimBlanks(const QString& s)
{
    qsizetype start = 0;
    qsizetype end = s.size();
    while (start < end && s.at(start) == QLatin1Char(' '))
        ++start;
    // For a text of blanks only, start has already reached end, so this loop stops at once and the
    // result is empty.
    while (end > start && s.at(end - 1) == QLatin1Char(' '))
        --end;
    return s.mid(start, end - start);
}
