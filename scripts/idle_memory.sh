#!/usr/bin/env bash
# Resident memory of the terminal after it has idled against the demo store:
# the store peer with its sample store on a loopback port, the program on a
# virtual display of 1280x720, and after IDLE seconds (default 10) the
# process's smaps_rollup plus its largest mappings by resident size.
#
#   scripts/idle_memory.sh [--runs N] [--idle SECONDS] [--display :N] [--port P]
#                          [--keep DIR]
#
# Prints one line "RSS_KB <kB>" per run, then min and median. With --keep the
# last run's smaps, smaps_rollup and status are copied into DIR.
# TALVORIN_PROGRAM names another build of the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=1 idle=10 display=:79 port=0 keep=
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --idle) idle=$2; shift 2 ;;
    --display) display=$2; shift 2 ;;
    --port) port=$2; shift 2 ;;
    --keep) keep=$2; shift 2 ;;
    *) echo "idle_memory: unknown argument $1" >&2; exit 2 ;;
  esac
done
program=${TALVORIN_PROGRAM:-$root/build/talvorin}
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
node "$root/tests/peer/server.js" --port "$port" --demo --open-around-the-clock \
  >"$work/store.log" 2>&1 </dev/null &
pids+=($!)
for _ in $(seq 1 100); do
  grep -q '^LISTENING' "$work/store.log" 2>/dev/null && break
  sleep 0.1
done
port=$(sed -n 's/^LISTENING \([0-9]*\).*/\1/p' "$work/store.log" | head -1)
[ -n "$port" ] || { echo "idle_memory: the store did not start" >&2; cat "$work/store.log" >&2; exit 1; }

results=()
for run in $(seq 1 "$runs"); do
  home="$work/home$run"
  mkdir -p "$home/Talvorin/talvorin"
  printf '{"custom_server_url": "http://127.0.0.1:%s"}' "$port" \
    >"$home/Talvorin/talvorin/shared_preferences.json"
  DISPLAY=$display QT_QPA_PLATFORM=xcb XDG_DATA_HOME=$home "$program" >"$work/app$run.log" 2>&1 &
  app=$!
  sleep "$idle"
  if ! kill -0 "$app" 2>/dev/null; then
    echo "idle_memory: the program ended early:" >&2; cat "$work/app$run.log" >&2; exit 1
  fi
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$app/status")
  echo "RSS_KB $rss"
  results+=("$rss")
  if [ -n "$keep" ] && [ "$run" = "$runs" ]; then
    mkdir -p "$keep"
    cp "/proc/$app/smaps" "$keep/smaps"
    cp "/proc/$app/smaps_rollup" "$keep/smaps_rollup"
    cp "/proc/$app/status" "$keep/status"
  fi
  kill "$app"; wait "$app" 2>/dev/null || true
done
printf '%s\n' "${results[@]}" | sort -n | awk '{v[NR]=$1} END {
  printf "min_kb %d median_kb %d (%.1f MiB)\n", v[1], v[int((NR+1)/2)], v[int((NR+1)/2)]/1024 }'
if [ -n "$keep" ]; then
  echo "largest mappings by resident size (kB):"
  awk '/^[0-9a-f]+-[0-9a-f]+ / {name=$6; if (name=="") name="[anon]"}
       /^Rss:/ {rss[name]+=$2}
       END {for (n in rss) printf "%8d %s\n", rss[n], n}' "$keep/smaps" | sort -rn | head -25
fi
