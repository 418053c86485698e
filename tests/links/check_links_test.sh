#!/usr/bin/env bash
# Runs tools/check-links.sh on the graphs beside this file, against the real
# tools/layers.txt, and compares its exit status and everything it prints.
#   tests/links/check_links_test.sh <path to check-links.sh>
set -uo pipefail
check=$1
here=$(cd "$(dirname "$0")" && pwd)

# fixture, exit status, the whole output.
cases=(
  layered.dot 0
  "check-links: 10 links between our libraries follow the layers"

  upward.dot 1
  "upward link: tarm_data (rank 0) -> tarm_platform (rank 2)
upward link: tarm_grid_windows (rank 3) -> tarm_plan (rank 5)
check-links: 2 fault(s) against the layers in tools/layers.txt"

  siblings.dot 1
  "link between siblings: tarm_grid (rank 1) -> tarm_engine (rank 1)
check-links: 1 fault(s) against the layers in tools/layers.txt"

  unknown.dot 1
  "unknown project target tarm_report: give it its rank in tools/layers.txt
check-links: 1 fault(s) against the layers in tools/layers.txt"

  leaf.dot 1
  "library links a test or tool: tarm_engine (rank 1) -> tarm_test_support
check-links: 1 fault(s) against the layers in tools/layers.txt"

  unquoted.dot 2
  "check-links: no targets or links found in the graph (has its format changed?)"
)

failed=0
for ((i = 0; i < ${#cases[@]}; i += 3)); do
  fixture=${cases[i]}
  want_status=${cases[i + 1]}
  want_out=${cases[i + 2]}
  out=$(bash "$check" --dot "$here/$fixture" 2>&1)
  status=$?
  if [ "$status" != "$want_status" ] || [ "$out" != "$want_out" ]; then
    failed=1
    echo "FAILED $fixture: exit status $status, expected $want_status"
    echo "--- output:"
    echo "$out"
    echo "--- expected:"
    echo "$want_out"
  else
    echo "ok $fixture"
  fi
done
exit $failed
