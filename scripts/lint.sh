#!/usr/bin/env bash
# The include rules of the layers, checked on the sources (C++ files below each folder):
#  - a layer includes only from itself and the layers under it:
#      platform    <- components <- generator
#      platform    <- rtf
#      all of them <- project, html <- cli;  app and cli are never included by a core folder
#  - nothing outside app/ (and the window's tests and benchmark) includes Qt.
# Prints each offending line as FILE:LINE: error: ... and fails when there is one.
#   scripts/lint.sh [ROOT]      (default: the repository)
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"

status=0
report() {
  status=1
  echo "$1"
}

# The C++ files below the given folders (missing folders are skipped).
sources() {
  local folders=()
  for f in "$@"; do [[ -d $f ]] && folders+=("$f"); done
  [[ ${#folders[@]} -eq 0 ]] && return 0
  find "${folders[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) | sort
}

# The #include lines of a file that name a folder of the tree: "LINE FOLDER".
tree_includes() {
  grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_]+/' "$1" |
    sed -E 's|^([0-9]+):[^"]*"([a-z_]+)/.*|\1 \2|' || true
}

layers="platform components generator rtf project html cli app"
allowed_platform="platform"
allowed_components="platform components"
allowed_generator="platform components generator"
allowed_rtf="platform rtf"
allowed_project="platform components generator rtf project"
allowed_html="platform components generator rtf project html"
allowed_cli="platform components generator rtf project html cli"

for layer in platform components generator rtf project html cli; do
  allowed_var="allowed_$layer"
  allowed=" ${!allowed_var} "
  while IFS= read -r file; do
    while read -r line folder; do
      [[ " $layers " == *" $folder "* ]] || continue  # not a layer: a system or local header
      [[ $allowed == *" $folder "* ]] && continue
      report "$file:$line: error: $layer/ includes from $folder/"
    done < <(tree_includes "$file")
  done < <(sources "$layer")
done

# Qt: <QWidget>, <QtCore/QString> and the like.
qt_free=(platform components generator rtf project html cli bench)
for dir in tests/*/; do
  [[ $dir == tests/app/ ]] || qt_free+=("${dir%/}")
done
while IFS= read -r file; do
  [[ $file == bench/bench_view* ]] && continue  # the formatted view's benchmark
  while IFS=: read -r line text; do
    report "$file:$line: error: Qt outside app/: $text"
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q[A-Za-z]*(/|>)' "$file" || true)
done < <(sources "${qt_free[@]}")

[[ $status -eq 0 ]] && echo "lint: the include rules hold"
exit $status
