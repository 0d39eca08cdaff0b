// The exam categories window: the administrators' grid over the central
// 考类表 (24 columns, 说明 twice, with a new-row line), its add, update,
// delete and refresh, and the test of a category's condition.
#pragma once

#include "exams/ExamGridForm.h"

class FrmKsLeibie : public ExamGridForm {
    Q_OBJECT
public:
    explicit FrmKsLeibie(QWidget* parent = nullptr);

    // The grid's columns, in the order other code reads them by position.
    static const QStringList& GridColumns();

private:
    void buildControls();
    void Form_Load();
    void cmdAdd_Click();
    void cmdDelete_Click();
    void cmdRefresh_Click();
    void Command测试_Click();

    QPushButton* cmdAdd = nullptr;
    QPushButton* Command测试 = nullptr;
};
