// What the two administrators' grid windows (exam categories, examinees)
// share: the grid grdDataGrid over an ExamGridModel above the bottom strip
// picButtons, the strip's common buttons, the record-position box TextJiLu,
// the write of a changed row when the cursor leaves it, and the rights lock.
#pragma once

#include "platform/ui/Controls.h"
#include "platform/ui/FormBase.h"

class ExamGridModel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace ui {
class DataGrid;
}

class ExamGridForm : public ui::FormBase {
    Q_OBJECT
public:
    ExamGridModel* model() const { return m_model; }

protected:
    // gridTop: the twips above the grid that the window keeps for itself;
    // reserved: the twips of the window's height the grid leaves besides the
    // strip; lostPositionText: TextJiLu when the position cannot be told.
    ExamGridForm(QWidget* parent, int gridTop, int reserved, const QString& lostPositionText);

    // Makes the grid over the model and the strip with cmdUpdate, cmdDelete,
    // cmdRefresh, cmdClose and TextJiLu, from firstLeft twips of the strip on;
    // the window's handlers are the Clicks of cmdDelete and cmdRefresh.
    // Returns the left edge after TextJiLu.
    template <class Form>
    int buildGrid(Form* form, ExamGridModel* model, int firstLeft, void (Form::*deleteClick)(),
                  void (Form::*refreshClick)())
    {
        makeGrid(model);
        const ui::FormRow<Form, QPushButton> strip[] = {
            {&Form::cmdUpdate, stripButton(0, firstLeft, "cmdUpdate", "更新(&U)"), &Form::cmdUpdate_Click},
            {&Form::cmdDelete, stripButton(1, firstLeft, "cmdDelete", "删除(&D)"), deleteClick},
            {&Form::cmdRefresh, stripButton(2, firstLeft, "cmdRefresh", "刷新(&R)"), refreshClick},
            {&Form::cmdClose, stripButton(3, firstLeft, "cmdClose", "关闭(&C)"), &Form::cmdClose_Click},
        };
        ui::addFormControls(form, picButtons, strip);
        return addPositionBox(firstLeft);
    }
    // A place on the strip picButtons for a button of the window's own.
    static ui::Place stripPlace(int left, int width);

    // True when a row of data is current; otherwise the layer's message.
    bool requireCurrentRow();
    // Hands a cell being typed to the model, as leaving the cell would.
    void finishEditing();

    // Rights refused: the message, the buttons disabled, the grid hidden and
    // the blank-page caption.
    void lockForUser(const QList<QPushButton*>& buttons);

    // cmdUpdate: every pending row; cmdDelete and cmdRefresh are the window's.
    void cmdUpdate_Click();
    void cmdClose_Click() { close(); }

    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    ui::DataGrid* grdDataGrid = nullptr;
    QWidget* picButtons = nullptr;
    QPushButton* cmdUpdate = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdRefresh = nullptr;
    QPushButton* cmdClose = nullptr;
    QLineEdit* TextJiLu = nullptr;

private:
    void makeGrid(ExamGridModel* model);
    // The n-th of the strip's common buttons, the first at firstLeft.
    static ui::ControlRow stripButton(int n, int firstLeft, const char* name, const char* caption);
    // TextJiLu after the common buttons; returns the left edge after it.
    int addPositionBox(int firstLeft);
    void currentRowChanged(int current, int previous);
    void fitColumns();
    void showPosition();

    ExamGridModel* m_model = nullptr;
    int m_gridTop = 0;
    int m_reserved = 0;
    QString m_lostPositionText;
};
