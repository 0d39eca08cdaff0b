// The examinees window: the administrators' grid over the central 考生表 (18
// columns), per category or all, with adding an examinee, building one or
// all question sets of a category, deleting a category's sets, marking and
// ranking a category, deleting one examinee, writing edits, re-reading and
// printing the window.
#pragma once

#include "exams/ExamGridForm.h"

class QComboBox;
class QLabel;

namespace ui {
class DcButton;
}

class FrmKsKaoSheng : public ExamGridForm {
    Q_OBJECT
public:
    explicit FrmKsKaoSheng(QWidget* parent = nullptr);

    static const QStringList& GridColumns();

private:
    void buildControls();
    void Form_Load();
    void fillCategories();
    void fitCategoryList();
    // Reads the rows of the chosen category (all before a choice).
    void readRows();
    bool confirm(const QString& question);

    void Combo考类_Click();
    void Command添加考生_Click();
    void Command考生_Click();
    void Command整理_Click();
    void Command删除_Click();
    void Command成绩_Click();
    void cmdDelete_Click();
    void cmdRefresh_Click();
    void dcButPrint_Click();

    bool m_loaded = false;   // clicks in the category list count once it is filled
    QString m_category;      // the category the grid shows; empty: all

    QLabel* Label考类 = nullptr;
    QComboBox* Combo考类 = nullptr;
    QLabel* Label考生 = nullptr;
    QLineEdit* Text考生 = nullptr;
    QPushButton* Command添加考生 = nullptr;
    QPushButton* Command考生 = nullptr;
    QPushButton* Command整理 = nullptr;
    QPushButton* Command删除 = nullptr;
    QPushButton* Command成绩 = nullptr;
    ui::DcButton* dcButPrint = nullptr;
};
