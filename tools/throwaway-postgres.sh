# Sourced by test.sh and bench/run.sh: a PostgreSQL server in a temporary
# folder, on loopback only, at a free port, for one run. It exports
# BRX_TEST_PG_CONNINFO (a superuser conninfo) for the tests.

pg_bin() { ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1; }

as_postgres() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else sudo -u postgres "$@"; fi
}
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

port_free() { ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

start_throwaway_postgres() {
  local bin; bin=$(pg_bin)
  [ -n "$bin" ] || { echo "PostgreSQL server not installed" >&2; return 1; }
  # The folder is ours (logs); the server's own files live in pg/, which
  # belongs to postgres.
  BRX_PG_DIR=$(mktemp -d /tmp/brx-pg.XXXXXX)
  chmod 711 "$BRX_PG_DIR"
  local pg=$BRX_PG_DIR/pg
  local pw; pw=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
  (umask 022; printf '%s\n' "$pw" > "$BRX_PG_DIR/pw")
  as_root mkdir -m 755 "$pg"
  as_root chown postgres "$pg"
  as_postgres "$bin/initdb" -D "$pg/data" -U postgres --pwfile="$BRX_PG_DIR/pw" \
      --auth-local=trust --auth-host=scram-sha-256 -E UTF8 --locale=C >"$BRX_PG_DIR/initdb.log" 2>&1 \
      || { rm -f "$BRX_PG_DIR/pw"; cat "$BRX_PG_DIR/initdb.log" >&2; return 1; }
  rm -f "$BRX_PG_DIR/pw"
  local port tries=0
  while :; do
    port=$(( 20000 + RANDOM % 20000 ))
    if port_free "$port" && as_postgres "$bin/pg_ctl" -D "$pg/data" -l "$pg/server.log" -w -t 60 \
        -o "-c listen_addresses=127.0.0.1 -c port=$port -c unix_socket_directories=$pg -c max_connections=300 -c fsync=off -c full_page_writes=off -c synchronous_commit=off" start >/dev/null; then
      break
    fi
    tries=$((tries + 1))
    [ $tries -lt 10 ] || { as_root cat "$pg/server.log" >&2; return 1; }
  done
  export BRX_TEST_PG_CONNINFO="host=127.0.0.1 port=$port user=postgres password=$pw dbname=postgres"
  export BRX_TEST_PG_PORT=$port
  echo "throwaway PostgreSQL on 127.0.0.1:$port"
}

stop_throwaway_postgres() {
  local bin; bin=$(pg_bin)
  if [ -n "${BRX_PG_DIR:-}" ] && [ -d "$BRX_PG_DIR" ]; then
    as_postgres "$bin/pg_ctl" -D "$BRX_PG_DIR/pg/data" -m immediate stop >/dev/null 2>&1 || true
    as_root rm -rf "$BRX_PG_DIR"
  fi
}
