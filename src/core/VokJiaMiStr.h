// Text cleaners for what users type, and the string cipher of the stored
// connection data. Pure functions: no database, window or shared value.
#pragma once

#include <QString>

// Typed user numbers, examinee numbers and passwords: keeps ASCII letters,
// ASCII digits and characters above U+0100, drops blanks, apostrophes and
// everything else. Empty for a text that begins below a blank.
QString CleanAccountText(const QString& text);

// Typed answers and numbers: removes blanks, commas, tabs and apostrophes and
// turns full-width digits, plus, bar and points into their ASCII forms.
QString NormalizeInputText(const QString& text);

// Deciphers a stored value: turns the escape tokens back into the apostrophe,
// the double quote and U+0000, then combines every UTF-16 code unit with the
// key's pseudo-random sequence (see VokJiaMiStr.cpp). The combination is its
// own inverse. Callers pass the installation's CipherKey.
QString SeededXorCipher(const QString& text, int key);

// The stored form of a plain value: the combination of SeededXorCipher, then
// the apostrophe, the double quote and U+0000 replaced by the escape tokens.
// Empty text when the stored form would not decipher back to the value
// (the combination happened to produce one of the tokens' own texts).
QString SeededXorEncipher(const QString& plain, int key);
