#!/usr/bin/env bash
# Checks the link graph against the layers in tools/layers.txt: a library links
# only libraries of a strictly lower rank, and every tarm_ target has a rank.
#   tools/check-links.sh <configured build folder>   (asks cmake for the graph)
#   tools/check-links.sh --dot <graph.dot>           (a graph cmake wrote)
# Exit status: 0 the links follow the layers, 1 they do not, 2 bad input.
set -euo pipefail

layers="$(cd "$(dirname "$0")" && pwd)/layers.txt"

usage() {
  echo "usage: $0 <build folder> | --dot <graph.dot>" >&2
  exit 2
}

tmp=
trap '[ -z "$tmp" ] || rm -rf "$tmp"' EXIT

case "${1:-}" in
  --dot)
    [ $# -eq 2 ] || usage
    dot=$2
    ;;
  "" | -*) usage ;;
  *)
    [ $# -eq 1 ] || usage
    if [ ! -f "$1/CMakeCache.txt" ]; then
      echo "check-links: $1 is not a configured build folder" >&2
      exit 2
    fi
    # cmake also writes a graph per target beside the main one; they go with
    # the scratch folder.
    tmp=$(mktemp -d)
    dot=$tmp/links.dot
    if ! cmake --graphviz="$dot" "$1" >"$tmp/cmake.log" 2>&1; then
      cat "$tmp/cmake.log" >&2
      echo "check-links: cmake could not write the link graph of $1" >&2
      exit 2
    fi
    ;;
esac
[ -r "$dot" ] || { echo "check-links: cannot read $dot" >&2; exit 2; }

# Plain POSIX awk (Debian's base system has mawk). The graph names nodes
#   "node3" [ label = "tarm_engine", shape = octagon ];
# and links them by node name, with the style marking PUBLIC/PRIVATE/INTERFACE
#   "node3" -> "node0" [ style = dotted ] // tarm_engine -> tarm_data
# which all count alike here.
awk -v layers_file="$layers" '
function fail_input(msg) {
  print "check-links: " msg > "/dev/stderr"
  bad_input = 1
  exit 2
}
# qt_add_resources builds the resources of a target into an object library
# <target>_resources_<n>, which is part of its owner.
function owner(name,   base) {
  if (name ~ /_resources_[0-9]+$/) {
    base = name
    sub(/_resources_[0-9]+$/, "", base)
    if (base in rank) return base
  }
  return name
}
function is_leaf(name,   i) {
  for (i = 1; i <= nleaf; i++)
    if (name ~ leaf_re[i]) return 1
  return 0
}
# "ranked", "leaf", "unknown" (a tarm_ target with no line) or "external".
function kind(name) {
  if (name in rank) return "ranked"
  if (is_leaf(name)) return "leaf"
  if (name ~ /^tarm_/) return "unknown"
  return "external"
}
function quoted(s, n,   i, parts, k) {
  # The n-th double-quoted string on the line.
  k = split(s, parts, "\"")
  i = 2 * n
  return (i <= k) ? parts[i] : ""
}

FILENAME == layers_file {
  sub(/#.*/, "")
  if (NF == 0) next
  if (NF != 2) fail_input(layers_file ":" FNR ": expected \"<rank|leaf> <target>\"")
  if ($1 == "leaf") {
    if ($2 !~ /^[A-Za-z0-9_*]+$/) fail_input(layers_file ":" FNR ": bad leaf pattern " $2)
    re = $2
    gsub(/\*/, ".*", re)
    leaf_re[++nleaf] = "^" re "$"
    next
  }
  if ($1 !~ /^[0-9]+$/) fail_input(layers_file ":" FNR ": bad rank " $1)
  if ($2 !~ /^[A-Za-z0-9_]+$/) fail_input(layers_file ":" FNR ": bad target name " $2)
  if ($2 in rank) fail_input(layers_file ":" FNR ": " $2 " is listed twice")
  rank[$2] = $1 + 0
  next
}

# Node declarations (the nodes of the legend are not quoted and stay out).
/^[ \t]*"[^"]*"[ \t]*\[[ \t]*label[ \t]*=[ \t]*"/ {
  label[quoted($0, 1)] = quoted($0, 2)
  nnodes++
  next
}
/^[ \t]*"[^"]*"[ \t]*->[ \t]*"[^"]*"/ {
  nedges++
  from[nedges] = quoted($0, 1)
  to[nedges] = quoted($0, 2)
}

END {
  if (bad_input) exit 2
  # A graph with no nodes or no links means cmake wrote something this parser
  # does not know; passing it would check nothing.
  if (nnodes == 0 || nedges == 0) {
    print "check-links: no targets or links found in the graph (has its format changed?)" > "/dev/stderr"
    exit 2
  }
  for (id in label) {
    name = owner(label[id])
    if (kind(name) == "unknown" && !(name in told)) {
      told[name] = 1
      print "unknown project target " name ": give it its rank in tools/layers.txt" > "/dev/stderr"
      faults++
    }
  }
  for (i = 1; i <= nedges; i++) {
    if (!(from[i] in label) || !(to[i] in label)) {
      print "check-links: a link names an undeclared node: " from[i] " -> " to[i] > "/dev/stderr"
      exit 2
    }
    a = owner(label[from[i]])
    b = owner(label[to[i]])
    if (a == b || kind(a) != "ranked") continue
    kb = kind(b)
    if (kb == "ranked") {
      checked++
      if (rank[b] > rank[a])
        msg = "upward link"
      else if (rank[b] == rank[a])
        msg = "link between siblings"
      else
        continue
      print msg ": " a " (rank " rank[a] ") -> " b " (rank " rank[b] ")" > "/dev/stderr"
      faults++
    } else if (kb == "leaf") {
      print "library links a test or tool: " a " (rank " rank[a] ") -> " b > "/dev/stderr"
      faults++
    }
  }
  if (faults) {
    print "check-links: " faults " fault(s) against the layers in tools/layers.txt" > "/dev/stderr"
    exit 1
  }
  print "check-links: " checked " links between our libraries follow the layers"
}
' "$layers" "$dot"
