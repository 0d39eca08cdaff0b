// db_open_probe CONNSTR: opens a bank as the data layer does and begins a
// write; prints "ok", or the cause number and the description of the error.
// The fault tests run it as another user, which they cannot become themselves.
#include "platform/db/Db.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    try {
        db::Connection c = db::Connection::open(QString::fromLocal8Bit(argv[1]), 1);
        db::Transaction t(c);
        std::puts("ok");
    } catch (const db::Error& e) {
        std::printf("%d\n%s\n", int(e.cause()), qPrintable(e.description()));
    }
    return 0;
}
