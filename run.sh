#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tabulex.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/build.sh
if [ -x build/bin/tabulex ]; then
  exec build/bin/tabulex "$@"
fi
exec build/bin/tabulex-cli --list
