#!/usr/bin/env bash
# Starts Horvane on a virtual display, without the right to set the clock, and saves screenshots.
#
#   scripts/screenshot-horvane.sh [output-folder]      (default: ./horvane-screenshots)
#
# Horvane runs with settings of its own in a temporary folder (the user's are not touched) and asks
# only 127.0.0.1 for the time. When this script may listen on 127.0.0.1:123 (root, or a low
# net.ipv4.ip_unprivileged_port_start) and python3 is there, a small SNTP responder answers 2.5 s
# ahead of this machine's clock, so the clock shows the corrected time and the status column its
# N; otherwise no query runs. Automatic correction is off, so nothing even tries to set the clock.
#
# Pictures: clock.png (the bare face), menubar.png (with the title bar setting on: the menu bar),
# screen.png (the whole virtual screen of the first run), settings.png (the time settings dialog
# after a query, with its log), format.png (the date and time format dialog), font.png (the font
# dialog with its preview). The dialogs are opened by build/horvane/tools/horvane-shots, which
# starts the same clock and runs the menu commands.
# Needs: xvfb-run (xvfb, xauth), ImageMagick's import, capsh (libcap2-bin).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}
out=$(mkdir -p "${1:-horvane-screenshots}" && cd "${1:-horvane-screenshots}" && pwd)

"$top/scripts/install-deps.sh"
if ! command -v import >/dev/null; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends imagemagick ||
        { $sudo apt-get update -qq && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends imagemagick; }
fi

for tool in xvfb-run import capsh; do
    if ! command -v "$tool" >/dev/null; then
        echo "missing: $tool (apt-get install xvfb xauth imagemagick libcap2-bin)" >&2
        exit 1
    fi
done

if [ -f "$build/build.ninja" ]; then
    cmake --build "$build" -j2 --target horvane horvane-shots
else
    BUILD_DIR=$build "$top/scripts/build.sh"
fi
program=$build/horvane/horvane
shots=$build/horvane/tools/horvane-shots

work=$(mktemp -d /tmp/horvane-shot-XXXXXX)
server_pid=""
cleanup() {
    if [ -n "$server_pid" ]; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# A one-purpose SNTP responder on the loopback address; it ends itself after two minutes.
periodic=0
if command -v python3 >/dev/null; then
    cat >"$work/sntp.py" <<'EOF'
import socket, struct, sys, time
offset = float(sys.argv[1])
sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
try:
    sock.bind(("127.0.0.1", 123))
except OSError:
    sys.exit(3)
print("ready", flush=True)
sock.settimeout(1.0)
deadline = time.time() + 120
while time.time() < deadline:
    try:
        data, peer = sock.recvfrom(512)
    except socket.timeout:
        continue
    now = time.time() + offset + 2208988800
    seconds = int(now)
    fraction = int((now - seconds) * 2**32)
    reply = bytearray(48)
    reply[0] = 0x24  # no leap warning, version 4, server
    reply[1] = 2     # stratum
    reply[24:32] = data[40:48]  # originate: the request's transmit timestamp
    struct.pack_into("!II", reply, 32, seconds, fraction)  # receive timestamp
    struct.pack_into("!II", reply, 40, seconds, fraction)  # transmit timestamp
    sock.sendto(bytes(reply), peer)
EOF
    python3 "$work/sntp.py" 2.5 >"$work/sntp.out" 2>/dev/null &
    server_pid=$!
    for _ in $(seq 20); do
        if grep -q ready "$work/sntp.out" 2>/dev/null; then
            periodic=1
            break
        fi
        if ! kill -0 "$server_pid" 2>/dev/null; then
            server_pid=""
            break
        fi
        sleep 0.1
    done
fi
if [ "$periodic" = 0 ]; then
    echo "no SNTP responder on 127.0.0.1:123: the clock shows the system time, no query runs" >&2
fi

# shot <name> <title bar 0|1>
shot() {
    local name=$1 titlebar=$2
    local config=$work/config-$name
    mkdir -p "$config/Tessmark"
    cat >"$config/Tessmark/horvane.conf" <<EOF
[Settings]
Host=127.0.0.1
Protocol=SNTP
CheckTimePeriodically=$periodic
AutomaticallyCorrectSystemTime=0
TitleBar=$titlebar
EOF
    cat >"$work/run-$name.sh" <<EOF
set -e
XDG_CONFIG_HOME='$config' capsh --drop=cap_sys_time -- -c "exec '$program'" &
pid=\$!
sleep 4
import -window root '$work/$name-screen.png'
kill \$pid
wait \$pid || true
EOF
    xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/run-$name.sh"
    # The window's rectangle, as the clock stored it when it was placed.
    local conf=$config/Tessmark/horvane.conf
    local l t r b
    l=$(sed -n 's/^PanelRectLeft=//p' "$conf")
    t=$(sed -n 's/^PanelRectTop=//p' "$conf")
    r=$(sed -n 's/^PanelRectRight=//p' "$conf")
    b=$(sed -n 's/^PanelRectBottom=//p' "$conf")
    import_crop "$work/$name-screen.png" "$out/$name.png" "$((r - l))x$((b - t))+$l+$t"
}

import_crop() {
    convert "$1" -crop "$3" +repage "$2"
}

# dialog <name>: the clock with one of its dialogs open, through horvane-shots.
dialog() {
    local name=$1
    local config=$work/config-dialog-$name
    mkdir -p "$config/Tessmark"
    cat >"$config/Tessmark/horvane.conf" <<EOF
[Settings]
Host=127.0.0.1
Protocol=SNTP
CheckTimePeriodically=0
AutomaticallyCorrectSystemTime=0
NumberOfHosts=1
Host0=ntp.example.org
EOF
    XDG_CONFIG_HOME="$config" xvfb-run -a -s "-screen 0 1024x768x24" \
        capsh --drop=cap_sys_time -- -c "exec '$shots' '$name' '$out/$name.png'"
}

shot clock 0
cp "$work/clock-screen.png" "$out/screen.png"
shot menubar 1
dialog settings
dialog format
dialog font
echo "screenshots in $out: clock.png menubar.png screen.png settings.png format.png font.png"
