#!/usr/bin/env bash
# The main job on the bundled default: build the demo package's media with
# quillon-pack and run the setup against a fresh simulated Windows XP machine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh host
cmake --preset host >/dev/null
cmake --build --preset host --target quillon-setup quillon-pack

out=build/demo
rm -rf "$out"
mkdir -p "$out"
./build/host/tools/pack/quillon-pack build examples/demo "$out/media"
set +e
./build/host/src/programs/quillon-setup --machine "$out/machine" --media "$out/media" --monitor
status=$?
set -e
echo "--- event log ($out/machine/events.log)"
cat "$out/machine/events.log" 2>/dev/null || true
echo "--- quillon-setup exit status: $status (machine folder: $out/machine)"
exit "$status"
