// The administrator's SQL console below its window: typed SQL run on the
// local bank or on the central bank in use, one statement per command. Typed
// SQL is the console's purpose; it runs with the rights of the connection
// (on the central bank the login role's; on the local bank an authorizer,
// db::RowsOnly, lets rows be read and written but not the schema). Each
// routine opens its own connection and logs its failures.
#pragma once

#include <QString>

#include <optional>

// The bank the console works on.
enum class ConsoleBank { Local, Central };

// The connection string of the bank (LocalConnStr or RemoteConnStr).
const QString& ConsoleConnStr(ConsoleBank bank);

// The typed column of the first row the typed condition selects:
// "SELECT <column> AS ZiDuan FROM <table> <condition> LIMIT 1", 20-second
// time-out. A null text when no row is selected; nothing on a failure, a
// value without value included.
std::optional<QString> ReadConsoleValue(ConsoleBank bank, const QString& table, const QString& column,
                                        const QString& condition);

// What a write or a run did: the rows changed, or the failure as the user
// reads it (the data layer's words, then the engine's where it has more).
struct ConsoleChange {
    bool ok = false;
    int rows = 0;
    QString failure;
};

// Writes the value into the column of every row the condition selects, in
// one statement: "UPDATE <table> SET <column> = ? <condition>", the value an
// untyped parameter the database converts to the column's type. On the
// central bank, accounts' values (用户表) are rights, points or the server's
// counts: they are written through the server function that proves
// CurrentUser (brx_set_account_values), the accounts chosen by the condition
// as the login role. 30-second time-out.
ConsoleChange WriteConsoleValue(ConsoleBank bank, const QString& table, const QString& column, const QString& condition,
                                const QString& value);

// Runs a typed command. 30-second time-out.
ConsoleChange RunConsoleCommand(ConsoleBank bank, const QString& command);
