#!/usr/bin/env bash
# The layering check. An area (a folder of src/ with its own library) may include only headers of
# the areas its library links, directly or through its links; tests, tools and benchmarks only
# those of the libraries their target links. The links themselves form no cycle and go downwards
# in the order of VT_AREAS (CMakeLists.txt); an area's sublibraries (link/ui, preview/effects)
# sit above it, its ui/ sublibrary on top. Only the libraries that hold windows (vt_library
# WINDOWS: the ui/ sublibraries, the editor, the programs' windows) reach Qt Widgets; every other
# library is free of them, through its links as well.
#
# The link graph is the one CMake holds: layers.txt, written into the build folder at every
# configure (cmake/Layers.cmake). Usage: scripts/check-layers.sh [build folder]; without a
# configured build folder the sources are configured into a scratch one first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${1:-${VT_TEST_BUILD:-$root/build-test}}"
[[ -d "$build" ]] && build=$(cd "$build" && pwd)
graph="$build/layers.txt"
scratch=""
if [[ ! -f "$graph" ]]; then
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  cmake -S "$root" -B "$scratch" -G Ninja -DVT_BUILD_TESTS=ON -DVT_BUILD_BENCH=ON >/dev/null
  graph="$scratch/layers.txt"
fi

cd "$root"
headers=$(mktemp)
includes=$(mktemp)
trap 'rm -f "$headers" "$includes"; [[ -z "$scratch" ]] || rm -rf "$scratch"' EXIT
find src -type f -name '*.h' | sort >"$headers"
grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' --include='*.h' --include='*.cpp' \
  src tools tests bench >"$includes" || true

awk -v graphFile="$graph" -v headerFile="$headers" '
function dirOf(path,   d) { d = path; if (d !~ /\//) return "."; sub(/\/[^\/]*$/, "", d); return d }
function topOf(area,   t) { t = area; sub(/\/.*/, "", t); return t }
# The area of a file under src/: the deepest folder above it that holds a library.
function fileArea(path,   d) {
  if (substr(path, 1, 4) != "src/") return ""
  d = substr(dirOf(path), 5)
  while (d != "") {
    if (d in isArea) return d
    if (d !~ /\//) return ""
    sub(/\/[^\/]*$/, "", d)
  }
  return ""
}
function visit(from, t,   n, i, list) {
  if ((from SUBSEP t) in reached) return
  reached[from, t] = 1
  if (t in areaOf) allowed[from, areaOf[t]] = 1
  n = split(deps[t], list, " ")
  for (i = 1; i <= n; i++) visit(from, list[i])
}
# Depth-first search for a cycle over the target links; prints the first one it meets.
function findCycle(t,   n, i, list, d) {
  colour[t] = 1
  stack[++depth] = t
  n = split(deps[t], list, " ")
  for (i = 1; i <= n; i++) {
    d = list[i]
    if (colour[d] == 1) {
      path = d
      for (k = depth; k >= 1 && stack[k] != d; k--) path = stack[k] " -> " path
      path = d " -> " path
      return 1
    }
    if (colour[d] == 0 && findCycle(d)) return 1
  }
  colour[t] = 2
  depth--
  return 0
}
function fail(text) { print "layering: " text; ++failures }
# The first way from t to a library with windows or to Qt Widgets, as "t -> ... -> x"; "" when none.
function windowPath(t,   n, i, list, d, p) {
  if (t in walked) return walked[t]
  walked[t] = ""
  if (t in windows) return walked[t] = t
  if (t in widgets) return walked[t] = t " -> Qt6::Widgets"
  n = split(deps[t], list, " ")
  for (i = 1; i <= n; i++) {
    p = windowPath(list[i])
    if (p != "") return walked[t] = t " -> " p
  }
  return ""
}
BEGIN {
  if ((getline line < graphFile) <= 0) { print "layering: cannot read " graphFile; failures = 1; exit 1 }
  close(graphFile)
  while ((getline line < graphFile) > 0) {
    n = split(line, f, " ")
    if (f[1] == "order") { for (i = 2; i <= n; i++) rank[f[i]] = i - 1 }
    else if (f[1] == "target") {
      known[f[2]] = 1
      if (f[3] != "-") { areaOf[f[2]] = f[3]; isArea[f[3]] = 1; libsIn[f[3]] = libsIn[f[3]] " " f[2] }
    } else if (f[1] == "links") {
      deps[f[2]] = ""
      for (i = 3; i <= n; i++) deps[f[2]] = deps[f[2]] " " f[i]
    } else if (f[1] == "windows") {
      windows[f[2]] = 1
    } else if (f[1] == "widgets") {
      widgets[f[2]] = 1
    } else if (f[1] == "source") {
      sourceOf[f[3]] = sourceOf[f[3]] " " f[2]
      folderOf[dirOf(f[3])] = folderOf[dirOf(f[3])] " " f[2]
    }
  }
  areas = 0
  for (x in isArea) ++areas
  if (areas == 0) { print "layering: " graphFile " names no library of src/"; failures = 1; exit 1 }
  while ((getline line < headerFile) > 0) isHeader[line] = 1
  for (t in known) { visit(t, t); colour[t] = 0 }
  for (t in known) {
    depth = 0
    if (colour[t] == 0 && findCycle(t)) { fail("the links form a cycle: " path); break }
  }
  # Links between areas go down the order; inside an area, its ui/ library is above the rest but
  # for the windows built over its cell editing (the advanced schedule editor).
  overUi["schedule/advanced"] = 1
  for (t in areaOf) {
    a = areaOf[t]
    n = split(deps[t], list, " ")
    for (i = 1; i <= n; i++) {
      d = list[i]
      if (!(d in areaOf) || areaOf[d] == a) continue
      b = areaOf[d]
      ta = topOf(a); tb = topOf(b)
      if (!(ta in rank)) { fail("area " ta " (" t ") is not in VT_AREAS of CMakeLists.txt"); continue }
      if (!(tb in rank)) { fail("area " tb " (" d ") is not in VT_AREAS of CMakeLists.txt"); continue }
      if (ta != tb && rank[tb] >= rank[ta])
        fail(t " (" a ") links " d " (" b "), which is not below it in VT_AREAS")
      if (ta != tb) continue
      if (a == ta) fail(t " (" a ") links " d " (" b "): an area sits below its own sublibraries")
      else if (b ~ /\/ui$/ && a !~ /\/ui$/ && !(a in overUi)) fail(t " (" a ") links " d " (" b "): an area'"'"'s ui library sits on top of it")
    }
  }
  for (t in areaOf) {
    if (t in windows) continue
    n = split(deps[t], list, " ")
    p = (t in widgets) ? "Qt6::Widgets" : ""
    for (i = 1; i <= n && p == ""; i++) p = windowPath(list[i])
    if (p != "") fail(t " (" areaOf[t] ") holds no windows but reaches them: " t " -> " p)
  }
}
{
  file = $0; sub(/:.*/, "", file)
  if (!match($0, /"[^"]+"/)) next
  header = substr($0, RSTART + 1, RLENGTH - 2)
  if (header !~ /\//) next
  target = "src/" header
  if (!(target in isHeader)) next
  b = fileArea(target)
  if (b == "") next
  a = fileArea(file)
  if ((file SUBSEP header) in seen) next
  seen[file, header] = 1
  ++checked
  if (a != "") {
    if (a == b) next
    n = split(libsIn[a], list, " ")
    ok = 0
    for (i = 1; i <= n; i++) if ((list[i] SUBSEP b) in allowed) ok = 1
    if (!ok) fail(file " includes " target ", but the " a " area does not link the " b " area (libraries:" libsIn[a] ")")
    next
  }
  if (file in sourceOf) {
    n = split(sourceOf[file], list, " ")
    for (i = 1; i <= n; i++)
      if (!((list[i] SUBSEP b) in allowed)) fail(file " includes " target ", but " list[i] " does not link the " b " area")
    next
  }
  folder = dirOf(file)
  if (!(folder in folderOf)) next
  n = split(folderOf[folder], list, " ")
  ok = 0
  for (i = 1; i <= n; i++) if ((list[i] SUBSEP b) in allowed) ok = 1
  if (!ok) fail(file " includes " target ", but no target of " folder " links the " b " area (" folderOf[folder] " )")
}
END {
  if (failures) { print "layering: " failures " problem(s)"; exit 1 }
  print "layering: " areas " areas, " checked " includes between folders checked [OK]"
}
' "$includes"
