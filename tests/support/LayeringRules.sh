#!/usr/bin/env bash
# The layering check refuses windows in a library that holds none: the build's link graph, doctored
# so that such a library links Qt Widgets itself or links a window library, must fail and name the
# way; the graph as built passes. Usage: LayeringRules.sh <source root> <build folder>.
set -euo pipefail
root=$1
graph="$2/layers.txt"
check="$root/scripts/check-layers.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# doctored <case> <sed script>: the check over the graph changed by the script, its output in <case>.out.
doctored() {
  mkdir -p "$scratch/$1"
  sed -e "$2" "$graph" >"$scratch/$1/layers.txt"
  ! "$check" "$scratch/$1" >"$scratch/$1.out" 2>&1
}
expect() {
  if ! grep -qF -- "$2" "$scratch/$1.out"; then
    echo "$1: the check did not say: $2"; cat "$scratch/$1.out"; failures=$((failures + 1))
  fi
}

doctored widgets '$a widgets vt_control' || { echo "widgets: the check passed"; failures=$((failures + 1)); }
expect widgets "vt_control (control) holds no windows but reaches them: vt_control -> Qt6::Widgets"
doctored window '/^links vt_messages /s/$/ vt_appcoreui/' || { echo "window: the check passed"; failures=$((failures + 1)); }
expect window "vt_messages (messages) holds no windows but reaches them: vt_messages -> vt_appcoreui"
expect window "vt_control (control) holds no windows but reaches them: vt_control -> vt_"
"$check" "$2" >/dev/null || { echo "the graph as built does not pass"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] && echo "layering rules: windows refused in the core [OK]"
exit "$failures"
