// The private server window: which central bank the remote features use for
// the rest of the run, the default one of the configuration or a private
// server (an exam or download server on a local network) whose address the
// user types. A private server is tested before it is used; only its address
// is stored, so that the box offers it again next time.
#pragma once

#include "platform/ui/FormBase.h"

#include <QMap>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace ui {
class DcButton;
}

// The connection string of a private server at the address: port 3873,
// database BrxTiKu100, login brx with the private server's password from the
// configuration row. The address must have passed IsServerAddress.
QString PrivateServerConnStr(const QString& address);

// A host name, an IPv4 or an IPv6 address: ASCII letters, digits, ".", "-"
// and ":" only, so that nothing typed can add a key to the connection string.
bool IsServerAddress(const QString& address);

class FrmCnnLocal : public ui::FormBase {
    Q_OBJECT
public:
    explicit FrmCnnLocal(QWidget* parent = nullptr);

private:
    void buildControls();
    void Form_Load();
    void LabelRead_Click();
    void OptionFwq_Click(int index);
    void dcButSave_Click();
    void savePrivateServer();
    void saveDefaultServer();

    QMap<int, QRadioButton*> OptionFwq;
    QLineEdit* TextFwq = nullptr;
    QLabel* LabelRead = nullptr;
    ui::DcButton* dcButSave = nullptr;
};
