// The administrator's SQL console on the local bank or the central bank:
// reads one column of the first row a typed condition selects, writes one
// value into that column of every row another condition selects, and runs a
// typed command. The SQL runs in the console's routines (remote/SqlConsole.h)
// with the rights of the bank's connection, one statement per command.
#pragma once

#include "platform/ui/FormBase.h"
#include "remote/SqlConsole.h"

#include <QMap>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace ui {
class MultiLineTextBox;
}

class FrmVokSQL : public ui::FormBase {
    Q_OBJECT
public:
    explicit FrmVokSQL(QWidget* parent = nullptr);

private:
    void buildControls();
    void buildReadAndWrite();
    void Form_Load();
    void ComboCnn_Click();
    void TextVok_Change();
    void CommandRead_Click();
    void CommandRead2_Click();
    void CommandWrite_Click();
    void CommandVok_Click();
    // The checks before a write or a run, then the question; false leaves
    // the refusal (or nothing, after No) in TextJieLun.
    bool mayChange();
    // Reports a write or a run: the rows it changed with the text before
    // their number, or its failure.
    void showChange(const ConsoleChange& change, const QString& doneText);
    bool holdsAccessCode() const;
    // Shows the value in hand in TextStrA, or the beginning of a long one.
    void showValue();

    ConsoleBank m_bank = ConsoleBank::Local;   // the chosen bank
    QString m_value;                           // the value in hand, "BrxRtfA"
    bool m_valueCut = false;                   // TextStrA shows only its beginning

    QComboBox* ComboCnn = nullptr;
    QLineEdit* TextShowCnn = nullptr;
    QMap<int, QLineEdit*> TextShiLi;
    ui::MultiLineTextBox* TextVok = nullptr;
    QLineEdit* TextMm = nullptr;
    QPushButton* CommandVok = nullptr;
    ui::MultiLineTextBox* TextJieLun = nullptr;
    QComboBox* ComboBiao = nullptr;
    QLineEdit* TextZiDuan = nullptr;
    QLineEdit* TextTiaoJian = nullptr;
    QPushButton* CommandRead = nullptr;
    ui::MultiLineTextBox* TextStrA = nullptr;
    QPushButton* CommandRead2 = nullptr;
    QComboBox* ComboBiao2 = nullptr;
    QLineEdit* TextZiDuan2 = nullptr;
    QLineEdit* TextTiaoJian2 = nullptr;
    QPushButton* CommandWrite = nullptr;
};
