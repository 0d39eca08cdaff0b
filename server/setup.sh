#!/usr/bin/env bash
# Sets up the central bank on a PostgreSQL 15 server: the login role brx, the
# database BrxTiKu100 (UTF8, collation C), pgcrypto, the tables, the server
# functions, the role's rights and the two administrator accounts. Prints the
# libpq connection string of the role for the installations' configuration row.
#
# Usage: server/setup.sh [options] [-- psql connection options]
#   --client-host HOST  host name the installations use (default: the server's
#                       address as seen from here, else 127.0.0.1)
#   --client-port PORT  port the installations use (default: the server's)
#   --timezone ZONE     time zone of the database's clock, e.g. Asia/Shanghai
#                       (default: the server's setting)
#   --admin1 USER       the first administrator account (default brxadmin)
#   --admin2 USER       the second administrator account (default brxadm2);
#                       both as the installations' BRX_ADMIN_ACCOUNT_1 and _2
# The superuser connection is given by the psql options after "--" or by the
# usual PGHOST, PGPORT, PGUSER, PGPASSWORD variables.
#
# The role's password is read from the environment variable BRX_ROLE_PASSWORD;
# without it a random one is made. It is never written to a file and never
# appears on a command line. Running the script again for an existing role
# sets the new password; an existing database is left alone and the script
# stops.
#
# Statement logging never shows the values the role sends (login passwords
# travel as parameters): the role's and the database's log_parameter_max_length
# and log_parameter_max_length_on_error are 0.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
client_host=""
client_port=""
timezone=""
admin1=brxadmin
admin2=brxadm2
while [ $# -gt 0 ]; do
  case "$1" in
    --client-host) client_host=$2; shift 2 ;;
    --client-port) client_port=$2; shift 2 ;;
    --timezone) timezone=$2; shift 2 ;;
    --admin1) admin1=$2; shift 2 ;;
    --admin2) admin2=$2; shift 2 ;;
    --) shift; break ;;
    -h|--help) sed -n '2,27p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) break ;;
  esac
done
psql_opts=("$@")

run_psql() { psql -X -q -v ON_ERROR_STOP=1 "${psql_opts[@]}" "$@"; }

if [ -z "${BRX_ROLE_PASSWORD:-}" ]; then
  BRX_ROLE_PASSWORD=$(head -c 24 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 24)
fi
export BRX_ROLE_PASSWORD

exists=$(run_psql -d postgres -At -c "SELECT 1 FROM pg_database WHERE datname = 'BrxTiKu100'")
if [ "$exists" = "1" ]; then
  echo "The database BrxTiKu100 exists already; nothing was changed." >&2
  exit 1
fi

# The password travels through psql's stdin and environment only.
run_psql -d postgres <<'SQL'
\getenv brx_pw BRX_ROLE_PASSWORD
SELECT NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'brx') AS brx_new \gset
\if :brx_new
CREATE ROLE brx LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOINHERIT NOREPLICATION PASSWORD :'brx_pw';
\else
ALTER ROLE brx LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOINHERIT NOREPLICATION PASSWORD :'brx_pw';
\endif
ALTER ROLE brx SET log_parameter_max_length = 0;
ALTER ROLE brx SET log_parameter_max_length_on_error = 0;
CREATE DATABASE "BrxTiKu100" ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0;
ALTER DATABASE "BrxTiKu100" SET log_parameter_max_length = 0;
ALTER DATABASE "BrxTiKu100" SET log_parameter_max_length_on_error = 0;
SQL

if [ -n "$timezone" ]; then
  printf '%s\n' "ALTER DATABASE \"BrxTiKu100\" SET timezone TO :'tz';" | run_psql -d postgres -v tz="$timezone"
fi

run_psql -d BrxTiKu100 -1 \
  -c 'CREATE EXTENSION IF NOT EXISTS pgcrypto' \
  -f "$here/schema.sql" -f "$here/functions.sql" -f "$here/roles.sql" -f "$here/login.sql" \
  -f "$here/papers.sql" -f "$here/exams.sql"

printf '%s\n' "UPDATE 管理员表 SET 用户号 = CASE 序号 WHEN 1 THEN :'a1' ELSE :'a2' END;" |
  run_psql -d BrxTiKu100 -v a1="$admin1" -v a2="$admin2"

if [ -z "$client_host" ]; then
  client_host=$(run_psql -d BrxTiKu100 -At -c "SELECT coalesce(host(inet_server_addr()), '127.0.0.1')")
fi
if [ -z "$client_port" ]; then
  client_port=$(run_psql -d BrxTiKu100 -At -c "SELECT current_setting('port')")
fi

echo "Central bank BrxTiKu100 is ready. Connection string of the login role:"
printf 'host=%s port=%s dbname=BrxTiKu100 user=brx password=%s\n' "$client_host" "$client_port" "$BRX_ROLE_PASSWORD"
