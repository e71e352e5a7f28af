#!/usr/bin/env bash
# Fails when a source file includes from an area above its own floor (the
# drawing in ARCHITECTURE.md): each line below names a folder and the folders
# its files must never include from. Prints every such include.
#   check-includes.sh [folder]   the tree to check (default: the project root)
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

rules=(
  "core/           render/ filters/ formats/ ui/ app/"
  "render/         filters/ formats/ ui/ app/"
  "filters/        render/ formats/ ui/ app/"
  "formats/        ui/ app/"
  "ui/shell/       ui/canvas/ ui/text/ ui/panels/ ui/libraries/ ui/dialogs/ ui/main_window/ app/"
  "ui/canvas/      ui/dialogs/ ui/main_window/ app/"
  "ui/text/        ui/dialogs/ ui/main_window/ app/"
  "ui/panels/      ui/dialogs/ ui/main_window/ app/"
  "ui/libraries/   ui/dialogs/ ui/main_window/ app/"
  "ui/dialogs/     ui/main_window/ app/"
  "ui/main_window/ app/"
)

found=0
for rule in "${rules[@]}"; do
  read -r folder above <<<"$rule"
  pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($(tr ' ' '|' <<<"$above"))"
  # Untracked files count too, so a new file is checked before it is added.
  status=0
  git grep --untracked -n -E "$pattern" -- "$folder" || status=$?
  case $status in
    0) found=1 ;;
    1) ;;
    *) echo "The include check could not search $(pwd): it needs a git checkout." >&2; exit 2 ;;
  esac
done
if ((found)); then
  echo "The includes above reach from a lower floor into a higher one; move what they share down to a folder both may use." >&2
  exit 1
fi

# The window's families reach the window only through the interfaces they are
# given; the window's own frame (its construction, frame, menus and docks) is
# all that includes the window's header.
status=0
git grep --untracked -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"ui/main_window/main_window\.h"' -- \
  'ui/main_window/' ':(exclude)ui/main_window/main_window.cpp' ':(exclude)ui/main_window/frame/' \
  ':(exclude)ui/main_window/menus/' ':(exclude)ui/main_window/docks/' || status=$?
case $status in
  0) echo "A family of the window includes the window's header above; give it what it needs through its interface or its hooks instead." >&2
     exit 1 ;;
  1) ;;
  *) echo "The include check could not search $(pwd): it needs a git checkout." >&2; exit 2 ;;
esac
