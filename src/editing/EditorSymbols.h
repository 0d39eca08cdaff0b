// The symbols of the question editor's toolbar: 53 buttons, each inserting
// its caption, and three pickers of further characters, with their places
// in the toolbar panel (twips) and their tooltips.
#pragma once

#include <QString>
#include <QStringList>

#include <span>

struct SymbolButtonRow {
    const char* name;       // objectName
    char16_t symbol;        // caption and the character inserted
    int left;
    int top;
    const char* tip;
};

struct SymbolPickerRow {
    const char* name;
    int left;
    const char* tip;
    const char* font;
    const char16_t* entries;   // one character per entry, in list order
};

inline constexpr int SymbolButtonWidth = 360;
inline constexpr int SymbolButtonHeight = 330;
inline constexpr int SymbolPickerTop = 2640;
inline constexpr int SymbolPickerWidth = 975;
inline constexpr int SymbolPickerHeight = 360;
inline constexpr qreal SymbolPickerFontSize = 10.5;

std::span<const SymbolButtonRow> SymbolButtons();
std::span<const SymbolPickerRow> SymbolPickers();

// A picker's entries as texts of one character each.
QStringList SymbolEntries(const SymbolPickerRow& picker);
