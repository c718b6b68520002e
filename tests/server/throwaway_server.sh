#!/usr/bin/env bash
# A throw-away PostgreSQL server for the test run: start FOLDER makes a
# cluster in FOLDER (owned by an unprivileged system user, since PostgreSQL
# refuses to run as root), listening on a unix socket in FOLDER and on a
# loopback port, with a database "inv" and writes the libpq connection string
# to FOLDER/conninfo; stop FOLDER stops it and removes the folder;
# kill FOLDER ends it at once (as a crash would); restart FOLDER starts it
# again on the same folder.
set -euo pipefail

bin=/usr/lib/postgresql/15/bin
user=inv-test-pg
what=${1:?usage: $0 start|stop|kill|restart FOLDER}
folder=${2:?usage: $0 start|stop|kill|restart FOLDER}

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u "$user" -- "$@"
  else
    "$@"
  fi
}

start_server() {
  local port
  port=$(cat "$folder/port")
  as_owner "$bin/pg_ctl" -D "$folder/cluster" -l "$folder/server.log" -w -t 60 \
    -o "-k $folder/socket -p $port -h 127.0.0.1 -c fsync=off -c full_page_writes=off -c max_connections=200" start >/dev/null
}

case "$what" in
  start)
    if [ "$(id -u)" -eq 0 ] && ! id "$user" >/dev/null 2>&1; then
      useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
    fi
    rm -rf "$folder"
    mkdir -p "$folder/socket"
    [ "$(id -u)" -eq 0 ] && chown -R "$user" "$folder"
    chmod 0755 "$folder"
    as_owner "$bin/initdb" -D "$folder/cluster" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >"$folder/initdb.log"
    # A loopback port that no other server holds: another try on the next
    # one when the server cannot listen there.
    port=$((20000 + $$ % 20000))
    for try in 1 2 3 4 5 6 7 8 9 10; do
      echo "$port" >"$folder/port"
      if start_server 2>>"$folder/start.log"; then break; fi
      [ "$try" -eq 10 ] && { cat "$folder/server.log" >&2; exit 1; }
      port=$((port + 97))
    done
    as_owner /usr/bin/createdb -h "$folder/socket" -p "$port" -U postgres inv
    echo "host=$folder/socket port=$(cat "$folder/port") user=postgres dbname=inv" >"$folder/conninfo"
    chmod 0644 "$folder/conninfo"
    ;;
  stop)
    [ -d "$folder/cluster" ] && as_owner "$bin/pg_ctl" -D "$folder/cluster" -m immediate -w stop >/dev/null 2>&1 || true
    rm -rf "$folder"
    ;;
  kill)
    as_owner "$bin/pg_ctl" -D "$folder/cluster" -m immediate -w stop >/dev/null
    ;;
  restart)
    start_server
    ;;
  *) echo "usage: $0 start|stop|kill|restart FOLDER" >&2; exit 2 ;;
esac
