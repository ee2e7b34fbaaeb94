#!/usr/bin/env bash
# Every tracked .h and .cpp file is formatted as .clang-format says (`make format` fixes it).
# Prints each file that differs; fails on any.
set -euo pipefail
cd "$(dirname "$0")/.."

if report=$(git ls-files -z -- '*.h' '*.cpp' | xargs -0 -r clang-format --dry-run --Werror 2>&1); then
  echo "check-format: every file is formatted"
  exit 0
fi
grep -oE '^[^:[:space:]]+\.(h|cpp):[0-9]+' <<<"$report" | sed 's/:[0-9]*$//' | sort -u |
  sed 's/^/check-format: not formatted: /'
echo "check-format: run 'make format'"
exit 1
