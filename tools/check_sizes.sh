#!/bin/sh
# Checks that the engine's sources stay sizes a reader can hold:
#   - no header over 600 lines;
#   - no function over 120 lines (from its first line to its closing
#     brace; bodies inside a class count too);
#   - the game object's header, app/adv.h, under 300 lines.
#
# Run it by hand from the top of the tree:
#   sh tools/check_sizes.sh src tools/size_exceptions.txt
# ctest runs it as source_sizes. It needs universal-ctags
# (tools/install-deps.sh installs it). It prints one line per problem and
# fails when there is any.
#
# The exception list holds the places still allowed to be too big, one a
# line (# starts a comment):
#   header <header>                  a header over 600 lines
#   root app/adv.h                   the game object's header at 300 lines or more
#   function <source> <name>         a function over 120 lines; <name> as in
#                                    the problem line, e.g. CADV::SCRIPT_Flip
# Paths are relative to the source folder. The list can only shrink: a
# listed place that is no longer too big fails too, so that its line is
# deleted with the split.
set -eu

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 <source folder> [<exception list>]" >&2
  exit 2
fi
src=$1
exceptions=${2:-/dev/null}
[ -d "$src" ] || { echo "no source folder $src" >&2; exit 2; }
[ -r "$exceptions" ] || { echo "no exception list $exceptions" >&2; exit 2; }
if ! ctags --version 2>/dev/null | grep -q 'Universal Ctags'; then
  echo "check_sizes: needs universal-ctags (tools/install-deps.sh installs it)" >&2
  exit 2
fi

max_header=600
max_function=120
root=app/adv.h
root_below=300

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Every place too big, one "<kind> <place>" line, and its size for the report.
cd "$src"
find . -name '*.h' -o -name '*.hpp' | sed 's|^\./||' | sort | while read -r header; do
  lines=$(wc -l < "$header")
  if [ "$lines" -gt "$max_header" ]; then
    echo "header $header	$lines lines"
  fi
  if [ "$header" = "$root" ] && [ "$lines" -ge "$root_below" ]; then
    echo "root $header	$lines lines"
  fi
done > "$tmp/found"
# Functions: name, file, then the fields; the scope names the class (an
# anonymous namespace is left out of the name).
ctags -R --languages=C++ --kinds-C++=f --fields=+neZ -o - . |
  awk -F'\t' -v max="$max_function" '
    /^!_/ { next }
    {
      first = 0; last = 0; scope = ""
      for (i = 4; i <= NF; i++) {
        if ($i ~ /^line:/) first = substr($i, 6)
        else if ($i ~ /^end:/) last = substr($i, 5)
        else if ($i ~ /^scope:/) { scope = $i; sub(/^scope:[^:]*:/, "", scope) }
      }
      file = $2; sub(/^\.\//, "", file)
      name = $1
      n = split(scope, parts, "::")
      qualified = ""
      for (i = 1; i <= n; i++)
        if (parts[i] !~ /^__anon/) qualified = qualified parts[i] "::"
      size = last - first + 1
      if (size > max) printf "function %s %s%s\t%d lines from line %d\n", file, qualified, name, size, first
    }' | sort >> "$tmp/found"
cd - > /dev/null

sed -e 's/#.*//' -e 's/[[:space:]][[:space:]]*/ /g' -e 's/^ //' -e 's/ $//' "$exceptions" | grep -v '^$' | sort -u > "$tmp/allowed" || true
cut -f1 "$tmp/found" | sort -u > "$tmp/places"

status=0
# Too big and not listed.
while IFS='	' read -r place size; do
  if ! grep -qxF "$place" "$tmp/allowed"; then
    echo "too big: $place ($size)"
    status=1
  fi
done < "$tmp/found"
# Listed and no longer too big.
while read -r place; do
  if ! grep -qxF "$place" "$tmp/places"; then
    echo "listed place is no longer too big (delete its line): $place"
    status=1
  fi
done < "$tmp/allowed"

if [ "$status" -eq 0 ]; then
  echo "sizes hold: $(wc -l < "$tmp/places") listed place(s) still too big"
  while IFS='	' read -r place size; do echo "  $place ($size)"; done < "$tmp/found"
fi
exit $status
