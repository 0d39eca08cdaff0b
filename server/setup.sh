#!/usr/bin/env bash
# Sets up the central bank on a PostgreSQL 15 server: the login role brx
# (admitted by a client certificate over TLS only), the owner role of the
# bank's objects, the database BrxTiKu100 (UTF8, collation C), pgcrypto, the
# tables, the server functions, the rights and the two administrator accounts.
# Prints what an installation needs: three files to keep beside the program
# and the connection string for the configuration row.
#
# Usage: server/setup.sh [options] [-- psql connection options]
#   --client-host HOST  host name or address the installations use (default:
#                       the server's address as seen from here, else 127.0.0.1)
#   --client-port PORT  port the installations use (default: the server's)
#   --server-name NAME  a further name or address of the server that its
#                       certificate is to hold (repeatable)
#   --certs DIR         folder of the certificates (default ./brx-central).
#                       What it holds is used, what is missing is made:
#                       ca.crt ca.key (the authority), server.crt server.key,
#                       brx.crt brx.key (the login role's client certificate).
#                       DIR/install/ receives what an installation keeps
#                       beside the program.
#   --data-dir DIR      the server's data directory, on this machine: the
#                       server's certificate and key are copied there, TLS is
#                       switched on (ALTER SYSTEM), the certificate login is
#                       put at the top of the server's pg_hba.conf and the
#                       server reloads. Without it the lines to add are printed.
#   --connection-limit N  most connections of the login role at once (default:
#                       the server's max_connections less 10)
#   --timezone ZONE     time zone of the bank's clock, e.g. Asia/Shanghai
#                       (default: the server's setting)
#   --admin1 USER       the first administrator account (default brxadmin)
#   --admin2 USER       the second administrator account (default brxadm2);
#                       both as the installations' BRX_ADMIN_ACCOUNT_1 and _2
#   --test-server       marks the server as a throwaway test server, the only
#                       kind the tests use (tools/throwaway-postgres.sh does):
#                       the login role may enter every database, and a copy
#                       of the bank, brx_test_template, is kept for the tests
# The superuser connection is given by the psql options after "--" or by the
# usual PGHOST, PGPORT, PGUSER, PGPASSWORD variables.
#
# The login role has no password: whoever holds the role can change it, so no
# installation depends on it. The server admits brx only with a client
# certificate that the authority signed, over TLS, and refuses it any other way.
# Statement logging never shows the values the role sends (passwords travel as
# parameters): the role's and the database's log_parameter_max_length and
# log_parameter_max_length_on_error are 0; its statements are not tracked, so
# no session sees another's statement text; and a statement of the role that
# fails is not written to the log (log_min_error_statement), so text typed
# into the administrator's console leaks nowhere.
#
# An existing database BrxTiKu100 is left alone and the script stops.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
client_host=""
client_port=""
server_names=()
certs=./brx-central
data_dir=""
connection_limit=""
timezone=""
admin1=brxadmin
admin2=brxadm2
test_server=0
while [ $# -gt 0 ]; do
  case "$1" in
    --client-host) client_host=$2; shift 2 ;;
    --client-port) client_port=$2; shift 2 ;;
    --server-name) server_names+=("$2"); shift 2 ;;
    --certs) certs=$2; shift 2 ;;
    --data-dir) data_dir=$2; shift 2 ;;
    --connection-limit) connection_limit=$2; shift 2 ;;
    --timezone) timezone=$2; shift 2 ;;
    --admin1) admin1=$2; shift 2 ;;
    --admin2) admin2=$2; shift 2 ;;
    --test-server) test_server=1; shift ;;
    --) shift; break ;;
    -h|--help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) break ;;
  esac
done
psql_opts=("$@")

run_psql() { psql -X -q -v ON_ERROR_STOP=1 "${psql_opts[@]}" "$@"; }
die() { echo "setup.sh: $*" >&2; exit 1; }

exists=$(run_psql -d postgres -At -c "SELECT 1 FROM pg_database WHERE datname = 'BrxTiKu100'")
[ "$exists" != "1" ] || die "the database BrxTiKu100 exists already; nothing was changed."

if [ -z "$client_host" ]; then
  client_host=$(run_psql -d postgres -At -c "SELECT coalesce(host(inet_server_addr()), '127.0.0.1')")
fi
if [ -z "$client_port" ]; then
  client_port=$(run_psql -d postgres -At -c "SELECT current_setting('port')")
fi
if [ -z "$timezone" ]; then
  timezone=$(env -u PGTZ -u PGOPTIONS psql -X -q "${psql_opts[@]}" -d postgres -At -c "SHOW TimeZone")
fi
if [ -z "$connection_limit" ]; then
  connection_limit=$(run_psql -d postgres -At -c "SELECT greatest(1, current_setting('max_connections')::int - 10)")
fi

# ---- certificates -----------------------------------------------------------

is_address() { [[ $1 =~ ^[0-9.]+$ || $1 == *:* ]]; }

# The names the server's certificate holds, as subjectAltName entries.
alt_names() {
  local name out=""
  for name in "$client_host" "${server_names[@]}"; do
    if is_address "$name"; then out+="IP:$name,"; else out+="DNS:$name,"; fi
  done
  printf '%s' "${out%,}"
}

# new_key FILE: an EC P-256 key that only its owner reads.
new_key() { (umask 077; openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out "$1" 2>/dev/null); }

# sign NAME SUBJECT EXTENSIONS: NAME.crt from NAME.key, signed by the authority.
sign() {
  [ -f "$certs/ca.key" ] || die "$certs/ca.key is missing: cannot sign $1.crt"
  new_key "$certs/$1.key"
  openssl req -new -key "$certs/$1.key" -subj "$2" -out "$certs/$1.csr"
  openssl x509 -req -in "$certs/$1.csr" -CA "$certs/ca.crt" -CAkey "$certs/ca.key" -CAcreateserial \
    -days 3650 -sha256 -extfile <(printf '%s\n' "$3") -out "$certs/$1.crt" 2>/dev/null
  rm -f "$certs/$1.csr"
}

mkdir -p "$certs"
if [ ! -f "$certs/ca.crt" ]; then
  new_key "$certs/ca.key"
  openssl req -x509 -new -key "$certs/ca.key" -sha256 -days 3650 -subj "/CN=BrxTiKu100 central bank CA" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
    -out "$certs/ca.crt"
fi
if [ ! -f "$certs/server.crt" ]; then
  sign server "/CN=$client_host" "subjectAltName=$(alt_names)
basicConstraints=CA:FALSE
keyUsage=critical,digitalSignature,keyEncipherment
extendedKeyUsage=serverAuth"
fi
if [ ! -f "$certs/brx.crt" ]; then
  # The server maps the certificate's common name to the role.
  sign brx "/CN=brx" "basicConstraints=CA:FALSE
keyUsage=critical,digitalSignature,keyEncipherment
extendedKeyUsage=clientAuth"
fi
openssl verify -CAfile "$certs/ca.crt" "$certs/server.crt" "$certs/brx.crt" >/dev/null ||
  die "the certificates in $certs are not signed by $certs/ca.crt"

# What an installation keeps beside the program; the connection string names
# the files relative to the program folder.
install_dir=$certs/install
mkdir -p "$install_dir"
cp "$certs/ca.crt" "$install_dir/brx-ca.crt"
cp "$certs/brx.crt" "$install_dir/brx-client.crt"
(umask 077; cp "$certs/brx.key" "$install_dir/brx-client.key")
chmod 600 "$install_dir/brx-client.key"
brx_login="host=$client_host port=$client_port dbname=BrxTiKu100 user=brx sslmode=verify-full"
conninfo="$brx_login sslrootcert=brx-ca.crt sslcert=brx-client.crt sslkey=brx-client.key"
printf '%s\n' "$conninfo" >"$install_dir/central-conninfo"

# ---- roles and database -----------------------------------------------------

# The login role may enter the bank only (a test server: every database),
# with its certificate, over TLS; any other way in is refused.
hba_database=BrxTiKu100
[ "$test_server" = 1 ] && hba_database=all
hba_lines="# BEGIN brx login role (server/setup.sh)
hostssl $hba_database brx 0.0.0.0/0 cert
hostssl $hba_database brx ::/0 cert
host    all brx 0.0.0.0/0 reject
host    all brx ::/0 reject
local   all brx reject
# END brx login role"

run_psql -d postgres -v limit="$connection_limit" -v tz="$timezone" <<'SQL'
SELECT NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'brx') AS brx_new,
       NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'brx_owner') AS owner_new \gset
\if :brx_new
CREATE ROLE brx;
\endif
ALTER ROLE brx LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOINHERIT NOREPLICATION NOBYPASSRLS
  PASSWORD NULL CONNECTION LIMIT :limit;
ALTER ROLE brx SET log_parameter_max_length = 0;
ALTER ROLE brx SET log_parameter_max_length_on_error = 0;
ALTER ROLE brx SET track_activities = off;
ALTER ROLE brx SET log_min_error_statement = panic;
-- The owner of the bank's tables and functions; nobody logs in as it.
\if :owner_new
CREATE ROLE brx_owner;
\endif
ALTER ROLE brx_owner NOLOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOINHERIT NOREPLICATION NOBYPASSRLS;
CREATE DATABASE "BrxTiKu100" ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0;
ALTER DATABASE "BrxTiKu100" SET log_parameter_max_length = 0;
ALTER DATABASE "BrxTiKu100" SET log_parameter_max_length_on_error = 0;
ALTER DATABASE "BrxTiKu100" SET timezone TO :'tz';
SQL

# owner.sql goes last: it hands every object to brx_owner and closes what the
# login role must not do, whatever the files before it granted.
run_psql -d BrxTiKu100 -1 \
  -c 'CREATE EXTENSION IF NOT EXISTS pgcrypto' \
  -f "$here/schema.sql" -f "$here/functions.sql" -f "$here/roles.sql" -f "$here/login.sql" \
  -f "$here/papers.sql" -f "$here/exams.sql" -f "$here/profile.sql" -f "$here/owner.sql"

printf '%s\n' "UPDATE 管理员表 SET 用户号 = CASE 序号 WHEN 1 THEN :'a1' ELSE :'a2' END;" |
  run_psql -d BrxTiKu100 -v a1="$admin1" -v a2="$admin2"

if [ "$test_server" = 1 ]; then
  run_psql -d postgres <<'SQL'
COMMENT ON DATABASE "BrxTiKu100" IS 'brx throwaway test server';
CREATE DATABASE brx_test_template TEMPLATE "BrxTiKu100" IS_TEMPLATE true ALLOW_CONNECTIONS false;
SQL
fi

# ---- the server's TLS and the certificate login -------------------------------

if [ -n "$data_dir" ]; then
  [ -d "$data_dir" ] || die "no data directory $data_dir"
  owner=$(stat -c %U "$data_dir")
  for f in server.crt server.key ca.crt; do
    (umask 077; cp "$certs/$f" "$data_dir/brx-$f")
    chmod 600 "$data_dir/brx-$f"
    [ "$(id -un)" = "$owner" ] || chown "$owner" "$data_dir/brx-$f"
  done
  data_path=$(cd "$data_dir" && pwd)
  run_psql -d postgres -v crt="$data_path/brx-server.crt" -v key="$data_path/brx-server.key" \
      -v ca="$data_path/brx-ca.crt" <<'SQL'
ALTER SYSTEM SET ssl = on;
ALTER SYSTEM SET ssl_cert_file = :'crt';
ALTER SYSTEM SET ssl_key_file = :'key';
ALTER SYSTEM SET ssl_ca_file = :'ca';
SQL
  hba_file=$(run_psql -d postgres -At -c "SHOW hba_file")
  [ -w "$hba_file" ] || die "cannot write $hba_file"
  # Our block first (the first matching line decides), an earlier one replaced.
  {
    printf '%s\n' "$hba_lines"
    sed '/^# BEGIN brx login role/,/^# END brx login role/d' "$hba_file"
  } >"$hba_file.brx-new"
  cat "$hba_file.brx-new" >"$hba_file"
  rm -f "$hba_file.brx-new"
  run_psql -d postgres -At -c "SELECT pg_reload_conf()" >/dev/null
  # The server rereads its files in the background.
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    if psql -X -q -At "$brx_login sslrootcert=$certs/ca.crt sslcert=$certs/brx.crt sslkey=$certs/brx.key" \
          -c "SELECT 1" >/dev/null 2>&1; then
      login_ok=1
      break
    fi
    sleep 0.5
  done
  [ "${login_ok:-0}" = 1 ] ||
    echo "Warning: the certificate login of brx at $client_host:$client_port did not answer yet;" \
         "check the server's log." >&2
else
  cat <<EOF
The server still needs TLS and the certificate login. Copy $certs/server.crt,
$certs/server.key (mode 0600, owned by the server's account) and $certs/ca.crt
into the server's data directory, then add to postgresql.conf:

ssl = on
ssl_cert_file = 'server.crt'
ssl_key_file = 'server.key'
ssl_ca_file = 'ca.crt'

and put these lines at the TOP of pg_hba.conf (the first matching line decides):

$hba_lines

then reload the server (SELECT pg_reload_conf()).

EOF
fi

cat <<EOF
Central bank BrxTiKu100 is ready. An installation keeps these files beside
the program (in its program folder; the key readable by its user only):
  $install_dir/brx-ca.crt
  $install_dir/brx-client.crt
  $install_dir/brx-client.key
and this connection string in its configuration row (also in
$install_dir/central-conninfo):
$conninfo
EOF
