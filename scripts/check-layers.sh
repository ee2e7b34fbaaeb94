#!/usr/bin/env bash
# The layer rule: a layer's files include only its own headers and those of the layers below.
#
#   app > services > gameplay > config, script_host > common > platform
#
# (config and script_host sit side by side: neither includes the other.) Generated headers
# count for the layer they are generated from ("reflect/common/register.h" is common's).
# Tests, benchmarks and tools may include anything. Prints every upward include; fails on any.
set -euo pipefail
cd "$(dirname "$0")/.."

# Each layer, then the layers its files must not include.
rules=(
  "platform:common script_host config gameplay services app"
  "common:script_host config gameplay services app"
  "script_host:config gameplay services app"
  "config:script_host gameplay services app"
  "gameplay:services app"
  "services:app"
)

status=0
for rule in "${rules[@]}"; do
  layer=${rule%%:*}
  above=${rule#*:}
  pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<](reflect/)?(${above// /|})/"
  while IFS= read -r hit; do
    [ -n "$hit" ] || continue
    echo "check-layers: $hit: $layer must not include a layer above it"
    status=1
  done < <(git ls-files -- "$layer/*.h" "$layer/*.cpp" | xargs -r grep -nHE "$pattern" || true)
done
if [ "$status" -eq 0 ]; then
  echo "check-layers: every include points down the layers"
fi
exit "$status"
