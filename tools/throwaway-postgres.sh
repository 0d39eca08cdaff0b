# Sourced by test.sh and bench/run.sh: a PostgreSQL server in a temporary
# folder, on loopback only, at a free port, for one run, set up by
# server/setup.sh as a real central server is (TLS, the certificate login of
# brx) and marked as a throwaway test server. Run as root, the server runs as
# the postgres account (it refuses root); run as anybody else, as that user,
# without sudo. Exports for the tests:
#   BRX_TEST_PG_CONNINFO  the superuser's conninfo (database postgres, TLS)
#   BRX_TEST_PG_CERTS     the folder of brx-ca.crt, brx-client.crt and
#                         brx-client.key, as an installation keeps them
#   PGSSLROOTCERT         the authority that signed the server's certificate

pg_bin() { ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1; }

# The server's own files belong to the account it runs as.
as_server() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }

port_free() { ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

start_throwaway_postgres() {
  local bin; bin=$(pg_bin)
  [ -n "$bin" ] || { echo "PostgreSQL server not installed (tools/install-deps.sh installs it)" >&2; return 1; }
  local root; root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  # The folder is ours (logs, certificates); the server's own files live in
  # pg/, which belongs to the account the server runs as.
  BRX_PG_DIR=$(mktemp -d /tmp/brx-pg.XXXXXX)
  chmod 711 "$BRX_PG_DIR"
  local pg=$BRX_PG_DIR/pg
  mkdir -m 755 "$pg"
  [ "$(id -u)" -ne 0 ] || chown postgres "$pg"
  local pw; pw=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
  (umask 022; printf '%s\n' "$pw" > "$BRX_PG_DIR/pw")
  as_server "$bin/initdb" -D "$pg/data" -U postgres --pwfile="$BRX_PG_DIR/pw" \
      --auth-local=trust --auth-host=scram-sha-256 -E UTF8 --locale=C >"$BRX_PG_DIR/initdb.log" 2>&1 \
      || { rm -f "$BRX_PG_DIR/pw"; cat "$BRX_PG_DIR/initdb.log" >&2; return 1; }
  rm -f "$BRX_PG_DIR/pw"
  local port tries=0
  while :; do
    port=$(( 20000 + RANDOM % 20000 ))
    if port_free "$port" && as_server "$bin/pg_ctl" -D "$pg/data" -l "$pg/server.log" -w -t 60 \
        -o "-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories=$pg -c max_connections=300 -c fsync=off -c full_page_writes=off -c synchronous_commit=off" start >/dev/null; then
      break
    fi
    tries=$((tries + 1))
    [ $tries -lt 10 ] || { cat "$pg/server.log" >&2; return 1; }
  done
  # setup.sh writes the server's certificate into the data directory, which
  # belongs to the server's account.
  local certs=$BRX_PG_DIR/certs
  "$root/server/setup.sh" --test-server --certs "$certs" --data-dir "$pg/data" \
      --client-host 127.0.0.1 --server-name localhost --server-name ::1 -- -h "$pg" -p "$port" -U postgres \
      >"$BRX_PG_DIR/setup.log" 2>&1 \
    || { cat "$BRX_PG_DIR/setup.log" >&2; return 1; }
  export BRX_TEST_PG_CERTS=$certs/install
  export PGSSLROOTCERT=$BRX_TEST_PG_CERTS/brx-ca.crt
  export BRX_TEST_PG_CONNINFO="host=127.0.0.1 port=$port user=postgres password=$pw dbname=postgres sslrootcert=$PGSSLROOTCERT"
  export BRX_TEST_PG_PORT=$port
  echo "throwaway PostgreSQL on 127.0.0.1:$port"
}

stop_throwaway_postgres() {
  local bin; bin=$(pg_bin)
  if [ -n "${BRX_PG_DIR:-}" ] && [ -d "$BRX_PG_DIR" ]; then
    as_server "$bin/pg_ctl" -D "$BRX_PG_DIR/pg/data" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$BRX_PG_DIR"
  fi
}
