#!/usr/bin/env bash
# Makes an account in the central bank's 用户表 (accounts are made by server
# administration, never by the program).
#
# Usage: server/create-account.sh [--level N] [--org TEXT] USER [-- psql connection options]
#   USER       the user number, 3 to 8 characters
#   --level N  credit level 0 to 9 (default 1)
#   --org TEXT organisation (位关联, default empty)
# The superuser (or database owner) connection is given by the psql options
# after "--" or by PGHOST, PGPORT, PGUSER, PGPASSWORD; the database is
# BrxTiKu100 unless the options name another.
#
# The account's password (at least 6 characters) is read from
# BRX_ACCOUNT_PASSWORD, else asked for on the terminal. It reaches the server
# through psql's stdin only and is stored as a salted bcrypt hash.
set -euo pipefail

level=1
org=""
user=""
while [ $# -gt 0 ]; do
  case "$1" in
    --level) level=$2; shift 2 ;;
    --org) org=$2; shift 2 ;;
    --) shift; break ;;
    -h|--help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) if [ -z "$user" ]; then user=$1; shift; else break; fi ;;
  esac
done
[ -n "$user" ] || { echo "Usage: $0 [--level N] [--org TEXT] USER [-- psql options]" >&2; exit 2; }
case "$level" in [0-9]) ;; *) echo "The level is a digit 0 to 9." >&2; exit 2 ;; esac

if [ -z "${BRX_ACCOUNT_PASSWORD:-}" ]; then
  read -r -s -p "Password for $user: " BRX_ACCOUNT_PASSWORD; echo
  read -r -s -p "Again: " again; echo
  [ "$BRX_ACCOUNT_PASSWORD" = "$again" ] || { echo "The two passwords differ." >&2; exit 1; }
fi
# The server refuses a shorter one too; this says so before connecting.
[ "${#BRX_ACCOUNT_PASSWORD}" -ge 6 ] || { echo "A password has at least 6 characters." >&2; exit 2; }
export BRX_ACCOUNT_PASSWORD

psql -X -q -v ON_ERROR_STOP=1 -d BrxTiKu100 "$@" -v user="$user" -v level="$level" -v org="$org" <<'SQL'
\getenv pw BRX_ACCOUNT_PASSWORD
SELECT brx_create_account(:'user', :'pw', :'level'::smallint, :'org') \g /dev/null
SQL
echo "Account $user created."
