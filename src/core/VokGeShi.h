// Formats: the default points per question kind, the keys of new papers and
// questions, the type words of stored pictures and the "is set" test of texts.
#pragma once

#include <QDateTime>
#include <QString>

#include <array>

// Default points of a new question, indexed by QuestionKind 0..15.
extern std::array<float, 16> TypePoints;
void InitTypePoints();

// A paper number: prefix + "yyyyMMddhhmm" of the local clock.
QString NewPaperNo(const QString& prefix);
QString NewPaperNo(const QString& prefix, const QDateTime& at);

// A question identifier: prefix + "yyyyMMdd" + hour letter + "mm" + tens digit
// of the second, from the local clock.
QString NewQuestionNo(const QString& prefix);
QString NewQuestionNo(const QString& prefix, const QDateTime& at);

// The hour letter of a question identifier: hours 0..13 give A..N, 14..23
// give P..Y (no O); anything else gives Z.
QChar HourLetter(int hour);

// The type word of a stored picture when it may name a file ("jpg", "gif",
// "png" or "swf", in lower case); empty text for anything else. The word comes
// from the database, possibly from the server, so only these may form a path.
QString SafePictureType(const QString& typeWord);

// base + "." + type for a safe type word; empty text otherwise.
QString TempPictureFile(const QString& base, const QString& typeWord);

// A text counts as set when it sorts after a single blank (code-unit order).
inline bool SortsAfterBlank(const QString& s) { return s > QStringLiteral(" "); }
// Picture type words count as set after two blanks, option and explanation
// texts after U+0008.
inline bool SortsAfterTwoBlanks(const QString& s) { return s > QStringLiteral("  "); }
inline bool SortsAfterBackspace(const QString& s) { return s > QString(QChar(0x08)); }
// A paper number counts as missing before two blanks (two blanks exactly are
// set), an exam category's condition as set after five blanks.
inline bool SortsBeforeTwoBlanks(const QString& s) { return s < QStringLiteral("  "); }
inline bool SortsAfterFiveBlanks(const QString& s) { return s > QStringLiteral("     "); }
// Empty, or beginning with a character below the blank.
inline bool SortsBeforeBlank(const QString& s) { return s.isEmpty() || s.at(0).unicode() < 0x20; }
// Removes leading and trailing blanks (U+0020) only, as the runtime's Trim did.
QString TrimBlanks(const QString& s);
