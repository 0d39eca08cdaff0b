// brx_bankmaker [--if-missing] [--conninfo CI | --conninfo-file FILE] [--central DIR] PATH
//
// Creates a new local bank at PATH with the installation's bank password.
// --if-missing  do nothing when PATH exists already
// --conninfo CI store the central bank's connection string CI (enciphered)
//               in the configuration row
// --conninfo-file FILE  the same, read from FILE (none when it is missing);
//               without either the environment variable BRX_CENTRAL_CONNINFO
//               is used. Both keep the password off the process list.
// --central DIR the install/ folder that server/setup.sh fills for a
//               central server: its certificates go beside PATH (each time,
//               the bank made or not), and its central-conninfo is the
//               connection string when no other is given.
#include "BankMaker.h"
#include "brx_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

namespace {

int usage()
{
    std::fputs("usage: brx_bankmaker [--if-missing] [--conninfo CONNINFO | --conninfo-file FILE] [--central DIR] PATH\n",
               stderr);
    return 2;
}

// The connection string kept in a file; empty when there is none.
QString conninfoIn(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();

    bool ifMissing = false;
    QString conninfo;
    QString central;
    QString path;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--if-missing")) {
            ifMissing = true;
        } else if (a == QLatin1String("--conninfo")) {
            if (++i >= args.size())
                return usage();
            conninfo = args.at(i);
        } else if (a == QLatin1String("--conninfo-file")) {
            if (++i >= args.size())
                return usage();
            conninfo = conninfoIn(args.at(i));
        } else if (a == QLatin1String("--central")) {
            if (++i >= args.size())
                return usage();
            central = args.at(i);
        } else if (a.startsWith(QLatin1String("--")) || !path.isEmpty()) {
            return usage();
        } else {
            path = a;
        }
    }
    if (path.isEmpty())
        return usage();
    if (conninfo.isEmpty())
        conninfo = qEnvironmentVariable("BRX_CENTRAL_CONNINFO");
    if (!central.isEmpty()) {
        const QString error = tools::installCentralCertificates(central, QFileInfo(path).absolutePath());
        if (!error.isEmpty()) {
            std::fprintf(stderr, "brx_bankmaker: %s\n", qPrintable(error));
            return 1;
        }
        if (conninfo.isEmpty())
            conninfo = conninfoIn(QDir(central).filePath(QStringLiteral("central-conninfo")));
    }

    if (ifMissing && QFileInfo::exists(path))
        return 0;

    const QString error =
        tools::makeLocalBank(path, QString::fromUtf8(brx::settings::LocalDbPassword), conninfo);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "brx_bankmaker: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
