// A program folder in a temporary directory, laid out as the build lays out
// build/bundle: a fresh local bank BrxTiKu100.mdb (made by the bank maker with
// the installation's bank password), TkPicS/ with the answer animations and an
// empty KsPicS/. The folder and everything in it go away with the object.
#pragma once

#include <QString>
#include <QTemporaryDir>


class TempProgramFolder {
public:
    // centralConninfo: stored enciphered in the bank's configuration row, as
    // the bank maker does; empty for a bank without a central server.
    explicit TempProgramFolder(const QString& centralConninfo = {});
    ~TempProgramFolder();
    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;

    // False when the folder or the bank could not be made; error() says why.
    bool isValid() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

    QString path() const;              // the program folder (AppFolder), no trailing "/"
    QString bankPath() const;          // <folder>/BrxTiKu100.mdb
    QString picFolder() const;         // <folder>/TkPicS
    QString examPicFolder() const;     // <folder>/KsPicS
    QString password() const;          // the installation's bank password
    QString connectionString() const;  // the local connection string of the bank

private:
    QTemporaryDir m_dir;
    QString m_error;
};

