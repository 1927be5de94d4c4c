#!/bin/sh
# Runs the command given with no room to grow any file, as on a full disk: the limit's signal is ignored,
# so that the write fails instead of ending the process.
trap '' XFSZ
ulimit -f 0
exec "$@"
