// brx_cipher: the stored form of a value for the configuration row (the
// central connection strings, the private server's password), made with this
// installation's cipher key and escape tokens; --decipher reads one back.
//
//   brx_cipher "host=… port=… dbname=BrxTiKu100 user=… password=…"
//   brx_cipher --decipher "<stored form>"
#include "core/VokJiaMiStr.h"
#include "brx_settings.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool decipher = args.removeAll(QStringLiteral("--decipher")) > 0;

    QTextStream out(stdout);
    QTextStream err(stderr);
    if (args.size() != 1) {
        err << "usage: brx_cipher [--decipher] TEXT\n";
        return 2;
    }
    const QString text = args.first();
    const int key = brx::settings::CipherKey;
    if (decipher) {
        out << SeededXorCipher(text, key) << '\n';
        return 0;
    }
    const QString stored = SeededXorEncipher(text, key);
    if (stored.isEmpty() && !text.isEmpty()) {
        err << "brx_cipher: this text cannot be stored with the installation's tokens\n";
        return 1;
    }
    out << stored << '\n';
    return 0;
}
