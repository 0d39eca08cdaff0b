// The compaction window: rebuilds the local bank file to drop the space that
// deleted papers and questions leave behind. Two methods do the same job: an
// export into a fresh encrypted copy that then replaces the bank, and an
// in-place VACUUM.
#pragma once

#include "platform/ui/FormBase.h"

#include <QString>

#include <functional>

class QLabel;

namespace ui {
class DcButton;
}

class FrmSuoJian : public ui::FormBase {
    Q_OBJECT
public:
    explicit FrmSuoJian(QWidget* parent = nullptr);

    // Method one: exports the bank into "TempOld.mdb" beside it, checks the
    // copy and renames it over the bank. "" on success, "没有数据库文件？" when
    // the bank is missing, otherwise the error's description. The bank is
    // never removed before the checked copy has taken its name.
    static QString BrxYaSuoAccessNew(const QString& dbFile, const QString& password);
    // Method two: VACUUM in place; the same results.
    static QString BrxYaSuoAccessOld(const QString& dbFile, const QString& password);
    static void ShowCompactAdvice();

    // Moves one file onto another's name in a single step; true on success.
    // Tests replace it to see a failed rename.
    using FileRenamer = std::function<bool(const QString& from, const QString& to)>;
    static void setFileRenamer(FileRenamer renamer);

private:
    void buildControls();
    void runMethod(int method);

    QString m_dbFile;
    QString m_password;

    QLabel* LabTop01 = nullptr;
    ui::DcButton* dcButYa01 = nullptr;
    ui::DcButton* dcButYa02 = nullptr;
    QLabel* Label00 = nullptr;
    QLabel* Label01 = nullptr;
    QLabel* Label1 = nullptr;
};
