// The administrator's SQL console on the local bank or the central bank:
// reads one column of the first row a typed condition selects, writes one
// value into that column of every row another condition selects, and runs a
// typed command. Typed SQL is the console's purpose; it runs with the rights
// of the connection it is given (on the central bank, the login role's), one
// statement per command.
#pragma once

#include "platform/ui/FormBase.h"

#include <functional>

class QComboBox;
class QLineEdit;

namespace db {
class Connection;
}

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
    void CommandRead_Click();
    void CommandRead2_Click();
    void CommandWrite_Click();
    void CommandVok_Click();
    // The checks before a write or a run, then the question; false leaves
    // the refusal (or nothing, after No) in TextJieLun.
    bool mayChange();
    // Runs a change on the chosen bank, confined to rows, and reports the
    // rows it changed with the text before and after their number.
    void runChange(const std::function<int(db::Connection&)>& change, const QString& doneText);
    // The write into 用户表 on the central bank, through the server function
    // that proves the current user; the accounts written.
    static int writeAccounts(db::Connection& c, const QString& column, const QString& condition, const QString& value);
    bool holdsAccessCode() const;
    // Shows the value in hand in TextStrA, or the beginning of a long one.
    void showValue();

    QString m_connStr;   // the chosen connection string
    QString m_value;     // the value in hand, "BrxRtfA"
    bool m_valueCut = false;   // TextStrA shows only its beginning

    QComboBox* ComboCnn = nullptr;
    QLineEdit* TextShowCnn = nullptr;
    ui::MultiLineTextBox* TextVok = nullptr;
    QLineEdit* TextMm = nullptr;
    ui::MultiLineTextBox* TextJieLun = nullptr;
    QComboBox* ComboBiao = nullptr;
    QLineEdit* TextZiDuan = nullptr;
    QLineEdit* TextTiaoJian = nullptr;
    ui::MultiLineTextBox* TextStrA = nullptr;
    QComboBox* ComboBiao2 = nullptr;
    QLineEdit* TextZiDuan2 = nullptr;
    QLineEdit* TextTiaoJian2 = nullptr;
    QWidget* CommandVok = nullptr;
    QWidget* CommandWrite = nullptr;
};
