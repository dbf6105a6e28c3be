#!/usr/bin/env bash
# The demo: builds the viewer, the engine core, the base, example and animation plug-ins, the
# sample and the walker projects (preset "release", into build/release); runs the sample in the
# viewer for four seconds at 60 passes per second and prints its statistics; then draws the
# walker (a character that walks, cross-fades into a run and runs with its upper body over a
# walk) with lumenar-render into build/release/walker.gif.
#
# Usage: scripts/demo.sh [extra viewer options]
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$ROOT"

cmake --preset release >/dev/null
cmake --build --preset release -j2 --target LumenViewer sample_project install_layout \
  walker_project lumenar-render

# A registry file of the demo's own, so that the run leaves the user's settings alone.
export VEXILON_REGISTRY="${VEXILON_REGISTRY:-$ROOT/build/release/demo-registry.reg}"

# The viewer's installation folder is the folder it sits in: bin holds the engine, channels/
# and 3rd/, and the sample project in sample/.
cd build/release/bin
./LumenViewer --fps 60 --frames 240 --stats "$@" sample/Sample.lmr

# The walker at a fixed frame step: 65 frames, 80 ms apart.
./lumenar-render walker/Walker.lmr --frames 65 --frame-ms 80 --size 160x160 --no-png \
  --gif ../walker.gif
echo "The walker: $(cd .. && pwd)/walker.gif"
