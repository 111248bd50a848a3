#!/usr/bin/env bash
# A print server of its own for the tests: cupsd with its configuration, spool and socket in
# FOLDER, and a PDF queue whose backend keeps every job, after CUPS's own filters, as a file
# FOLDER/jobs/job-ID.pdf. Nothing of the machine's own CUPS set-up is read or changed.
# (ippeveprinter would serve as the printer, but it will not start without a DNS-SD daemon.)
#
#   test-print-server.sh start FOLDER [QUEUE]   prints the CUPS_SERVER value on success
#   test-print-server.sh stop FOLDER            stops both servers and empties FOLDER
#
# Without QUEUE the server has no printer at all.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
command=${1:-}
folder=${2:-}
queue=${3:-}
[ -n "$command" ] && [ -n "$folder" ] || {
  echo "usage: $0 start|stop FOLDER [QUEUE]" >&2
  exit 2
}

stop() {
  for pidfile in "$folder/cupsd.pid"; do
    [ -f "$pidfile" ] || continue
    pid=$(cat "$pidfile")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
    rm -f "$pidfile"
  done
  rm -rf "${folder:?}/etc" "$folder/spool" "$folder/cache" "$folder/state" "$folder/log" \
    "$folder/tmp" "$folder/bin" "$folder/cups.sock"
}

start() {
  mkdir -p "$folder"/{etc/ppd,spool/tmp,cache,state,log,tmp,jobs,bin/backend}
  # The system's filters and backends, and ours beside them.
  for part in cgi-bin daemon driver filter monitor notifier; do
    ln -s "/usr/lib/cups/$part" "$folder/bin/$part"
  done
  for backend in /usr/lib/cups/backend/*; do ln -s "$backend" "$folder/bin/backend/"; done
  install -m 755 "$here/keep-backend.sh" "$folder/bin/backend/kanvista-keep"
  socket="$folder/cups.sock"
  # Run by a plain user, cupsd runs everything as that user.
  accounts="SystemGroup $(id -gn)"
  if [ "$(id -u)" -eq 0 ]; then
    # As root, cupsd runs its filters and backends as lp; they need to reach the folders.
    accounts=$'User lp\nGroup lp\nSystemGroup root'
    chmod 755 "$folder"
    chown -R lp:lp "$folder/spool" "$folder/cache" "$folder/state" "$folder/tmp" "$folder/log"
    chmod 1777 "$folder/tmp" "$folder/jobs"
  fi
  cat >"$folder/etc/cups-files.conf" <<CONF
ServerRoot $folder/etc
RequestRoot $folder/spool
TempDir $folder/tmp
CacheDir $folder/cache
StateDir $folder/state
ErrorLog $folder/log/error_log
AccessLog $folder/log/access_log
PageLog $folder/log/page_log
ServerBin $folder/bin
DataDir /usr/share/cups
$accounts
Sandboxing Relaxed
CONF
  cat >"$folder/etc/cupsd.conf" <<CONF
Listen $socket
LogLevel info
Browsing Off
DefaultAuthType None
WebInterface No
MaxJobs 0
PreserveJobFiles No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  /usr/sbin/cupsd -f -c "$folder/etc/cupsd.conf" -s "$folder/etc/cups-files.conf" \
    >"$folder/log/cupsd.out" 2>&1 &
  echo $! >"$folder/cupsd.pid"
  for _ in $(seq 100); do [ -S "$socket" ] && break; sleep 0.05; done
  [ -S "$socket" ] || {
    echo "cupsd did not start:" >&2
    cat "$folder/log/cupsd.out" "$folder/log/error_log" >&2 2>/dev/null || true
    stop
    exit 1
  }
  export CUPS_SERVER=$socket
  if [ -n "$queue" ]; then
    /usr/sbin/lpadmin -p "$queue" -E -v "kanvista-keep:$folder/jobs" \
      -P "$here/kanvista-test-a4.ppd" 2>/dev/null
    /usr/sbin/cupsaccept "$queue" 2>/dev/null || true
    /usr/sbin/cupsenable "$queue" 2>/dev/null || true
  fi
  echo "$socket"
}

case "$command" in
  start) start ;;
  stop) stop ;;
  *)
    echo "usage: $0 start|stop FOLDER [QUEUE]" >&2
    exit 2
    ;;
esac
