#!/usr/bin/env bash
# Regenerates the Japanese catalogue from the sources with lupdate, keeping every
# translation it already holds.
#   update-translations.sh            rewrites resources/translations/velmor_ja.ts
#   update-translations.sh OUT.ts     writes the regenerated catalogue to OUT.ts
#                                     and leaves the committed one alone
# LUPDATE names the lupdate binary when it is not /usr/lib/qt6/bin/lupdate or on
# the PATH. The options are the catalogue's format: no source locations (a
# moved line never changes the file) and texts the sources no longer have
# dropped. -I . lets lupdate follow the project's includes, which it needs to
# find the classes (and their translation contexts) that a source file uses.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
catalogue=$root/resources/translations/velmor_ja.ts
out=${1:-$catalogue}

lupdate=${LUPDATE:-}
if [[ -z $lupdate ]]; then
  if [[ -x /usr/lib/qt6/bin/lupdate ]]; then
    lupdate=/usr/lib/qt6/bin/lupdate
  else
    lupdate=$(command -v lupdate6 || command -v lupdate || true)
  fi
fi
if [[ -z $lupdate || ! -x $lupdate ]]; then
  echo "lupdate was not found; install qt6-l10n-tools or set LUPDATE to its path." >&2
  exit 2
fi

if [[ $out != "$catalogue" ]]; then
  cp "$catalogue" "$out"
fi
cd "$root"
"$lupdate" -silent -I . -locations none -no-obsolete \
  app core render filters formats ui -ts "$out"
