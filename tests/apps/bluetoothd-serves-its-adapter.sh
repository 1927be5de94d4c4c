#!/bin/sh
# kavu_bluetoothd on its own: a BlueZ client at the address it prints finds the powered adapter, and the
# daemon stops, with its bus, when told to.
set -eu
daemon="$1"
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$daemon" > "$out" &
pid=$!
address=
for _ in $(seq 100); do
    address=$(sed -n 's/^DBUS_SYSTEM_BUS_ADDRESS=//p' "$out")
    [ -n "$address" ] && break
    sleep 0.1
done
dbus-send --bus="$address" --print-reply=literal --dest=org.bluez /org/bluez/hci0 \
    org.freedesktop.DBus.Properties.Get string:org.bluez.Adapter1 string:Powered
kill "$pid"
wait "$pid"
echo "stopped $?"
