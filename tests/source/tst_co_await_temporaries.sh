#!/usr/bin/env bash
# No co_await under src/ builds a braced temporary; the checker itself finds exactly the marked lines of
# its sample.
set -u
here=$(cd "$(dirname "$0")" && pwd)
check="$here/co_await_temporaries.pl"
status=0

if ! found=$(perl "$check" "$1"); then
  echo "braced temporaries inside co_await (name them first):"
  echo "$found"
  status=1
fi

flagged=$(perl "$check" "$here/co_await_sample" | sed -E 's/^[^:]*:([0-9]+):.*/\1/' | tr '\n' ' ')
expected=$(grep -n 'flagged$' "$here/co_await_sample/sample.cpp" | cut -d: -f1 | tr '\n' ' ')
if [ "$flagged" != "$expected" ]; then
  echo "the checker flagged lines '$flagged' of the sample, expected '$expected'"
  status=1
fi
exit $status
