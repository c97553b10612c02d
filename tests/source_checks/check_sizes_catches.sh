#!/bin/sh
# Plants sources just at and just over each limit of tools/check_sizes.sh
# and checks that it fails with exactly the places over a limit and the
# listed place that is no longer too big; nothing at a limit or listed is
# reported.
#   sh tests/source_checks/check_sizes_catches.sh <top of the tree>
set -eu
top=${1:-.}
check="$top/tools/check_sizes.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
src="$tmp/src"
mkdir -p "$src/app" "$src/base"

# n comment lines.
lines() { i=0; while [ "$i" -lt "$1" ]; do echo "// line"; i=$((i + 1)); done; }
# A function of n lines in all: its head, n - 2 body lines, its brace.
function_of() { echo "$1 {"; lines $(($2 - 2)); echo "}"; }

lines 300 > "$src/app/adv.h"         # the root at 300: too big for the root only
lines 600 > "$src/base/at_limit.h"   # a header at the limit
lines 601 > "$src/base/over.h"       # one line over
{
  echo "#include \"base/inline.h\""
  function_of "void AtLimit()" 120
  function_of "void OverLimit()" 121
  echo "namespace {"
  function_of "int Hidden(int a)" 121
  echo "}  // namespace"
  function_of "int Box::Listed()" 130
} > "$src/base/functions.cpp"
{
  echo "#pragma once"
  echo "class Box {"
  echo " public:"
  function_of "  void Inline()" 121
  echo "  int Listed();"
  echo "};"
} > "$src/base/inline.h"
cat > "$tmp/exceptions.txt" <<'EOF'
# allowed
function base/functions.cpp Box::Listed
function base/functions.cpp Gone   # no longer too big
EOF

cat > "$tmp/expected" <<'EOF'
too big: function base/functions.cpp Hidden (121 lines from line 244)
too big: function base/functions.cpp OverLimit (121 lines from line 122)
too big: function base/inline.h Box::Inline (121 lines from line 4)
too big: header base/over.h (601 lines)
too big: root app/adv.h (300 lines)
listed place is no longer too big (delete its line): function base/functions.cpp Gone
EOF

if sh "$check" "$src" "$tmp/exceptions.txt" > "$tmp/out" 2>&1; then
  echo "the planted sizes passed the check:"
  cat "$tmp/out"
  exit 1
fi
sort "$tmp/out" > "$tmp/reported"
sort "$tmp/expected" > "$tmp/wanted"
if ! cmp -s "$tmp/reported" "$tmp/wanted"; then
  echo "reported and expected differ:"
  diff "$tmp/wanted" "$tmp/reported" || true
  exit 1
fi
