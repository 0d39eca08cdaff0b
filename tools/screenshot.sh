#!/usr/bin/env bash
# Takes a screenshot of a program on a virtual X screen.
#
# Usage: tools/screenshot.sh [-s WxH] [-d seconds] output.png program [arguments...]
#   -s WxH      screen size (default 1280x1024)
#   -d seconds  wait before the picture is taken (default 3)
# The program (the application, a test binary or any small viewer) is started
# under xvfb-run with the xcb platform, the whole screen is captured with
# ImageMagick's import, and the program is then ended.
# Example: tools/screenshot.sh -s 1366x768 /tmp/main.png build/bundle/brxtiku
set -euo pipefail

size=1280x1024
delay=3
while getopts "s:d:h" opt; do
    case $opt in
    s) size=$OPTARG ;;
    d) delay=$OPTARG ;;
    *) sed -n '2,11p' "$0"; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
if [ $# -lt 2 ]; then
    sed -n '2,11p' "$0"
    exit 2
fi
if ! [[ $size =~ ^[0-9]+x[0-9]+$ ]]; then
    echo "screenshot.sh: size must be WIDTHxHEIGHT, got '$size'" >&2
    exit 2
fi
output=$(realpath -m "$1")
shift

# The inner script gets the values as arguments, never as code.
xvfb-run -a -s "-screen 0 ${size}x24" bash -c '
    delay=$1; output=$2; shift 2
    QT_QPA_PLATFORM=xcb "$@" &
    pid=$!
    sleep "$delay"
    status=0
    import -window root "$output" || status=$?
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    exit $status
' screenshot "$delay" "$output" "$@"
echo "$output"
