#!/usr/bin/env bash
# The include check refuses every kind of upward include and lets the ones
# the floors allow pass, each tried alone in a scratch tree.
#   check_includes_test.sh <project root>
set -euo pipefail
check="$1/scripts/check-includes.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# "file|include line": each must make the check fail and name the file.
refused=(
  'core/pixels/a.h|#include "ui/dialogs/b.h"'
  'render/walk/a.cpp|#include "filters/engine/b.h"'
  'filters/blur/a.cpp|#include "render/walk/b.h"'
  'formats/psd/a.cpp|#include "ui/shell/b.h"'
  'ui/shell/imaging/a.cpp|#include "ui/canvas/canvas_widget.h"'
  'ui/canvas/core/a.cpp|  #  include <ui/main_window/main_window.h>'
  'ui/panels/layers/a.cpp|#include "ui/dialogs/b.h"'
  'ui/libraries/patterns/a.cpp|#include "ui/dialogs/layer_style/b.h"'
  'ui/dialogs/export/a.cpp|#include "ui/main_window/b.h"'
  'ui/main_window/a.cpp|#include "app/b.h"'
)
# Includes of the same floor or one below, and a mention that is no include.
allowed=(
  'core/model/a.h|#include "core/pixels/b.h"'
  'formats/psd/a.cpp|#include "render/flatten/b.h"'
  'formats/psd/b.cpp|#include "filters/engine/b.h"'
  'ui/shell/smart_objects/a.cpp|#include "formats/psd/b.h"'
  'ui/panels/info/a.h|#include "ui/canvas/core/b.h"'
  'ui/canvas/render/a.cpp|// the old ui/dialogs/b.h moved here'
  'ui/main_window/a.cpp|#include "ui/dialogs/b.h"'
  'app/a.cpp|#include "ui/main_window/b.h"'
  'tests/ui/a.cpp|#include "ui/main_window/b.h"'
)

write_tree() {
  rm -rf "$scratch/tree" && mkdir "$scratch/tree" && git -C "$scratch/tree" init -q
  for entry in "$@"; do
    mkdir -p "$scratch/tree/$(dirname "${entry%%|*}")"
    printf '%s\n' "${entry#*|}" >>"$scratch/tree/${entry%%|*}"
  done
}

failures=0
for entry in "${refused[@]}"; do
  write_tree "$entry"
  if bash "$check" "$scratch/tree" >"$scratch/out" 2>&1; then
    echo "not refused: $entry"
    failures=1
  elif ! grep -qF "${entry%%|*}" "$scratch/out"; then
    echo "refused without naming the file: $entry"
    cat "$scratch/out"
    failures=1
  fi
done
write_tree "${allowed[@]}"
if ! bash "$check" "$scratch/tree" >"$scratch/out" 2>&1; then
  echo "refused what the floors allow:"
  cat "$scratch/out"
  failures=1
fi
exit "$failures"
