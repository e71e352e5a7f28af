#!/usr/bin/env bash
# Installs the npm packages that the icon and sprite tests compare against
# (ase-parser, decode-ico) and the brush tests (ag-psd) into <build>/npm, never into the source tree.
# Tests that need them skip when they are missing.
#   $1  build folder (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
mkdir -p "$build/npm"
npm install --no-audit --no-fund --prefix "$build/npm" ase-parser@0.0.19 decode-ico@0.4.1 ag-psd@31.0.2 >/dev/null
