#!/usr/bin/env bash
# Times `tabulex-cli recipe` against the same commands piped one into the next, as whole
# processes, on LINES lines of 80 characters, for a recipe of five light steps (ASCII rows, the
# byte forms of the steps) and one of five heavy steps (every row holds characters beyond ASCII,
# so each step works on decoded characters; over UTF-8 and over Windows-1252), with the peak memory of the recipe and of the
# largest process of the pipe. Also the recipe run over the whole text (TABULEX_WHOLE_TEXT=1),
# and, with TABULEX_CLI_BEFORE naming another build, the recipe with that build.
#   bench/recipe_bench.sh [LINES [RUNS]]      (defaults: 1000000 lines, 5 runs)
# Also two recipes that mix streaming steps with steps that need the whole text (a sort and a
# reordering over the compact store, an alignment over the decoded lines).
# Target: the recipe takes at most as long as the pipe, in at most 64 MB when every step streams
# and otherwise about what the largest command of the pipe takes.
set -euo pipefail
cd "$(dirname "$0")/.."
lines=${1:-1000000}
runs=${2:-5}

. bench/bench_lib.sh
bench_setup
light=$work/light.txt
make_input "$light" "$lines"
# The same rows with a character beyond ASCII in front of each.
heavy=$work/heavy.txt
sed 's/^/é/' "$light" > "$heavy"
# And in Windows-1252, whose encoding the first row settles.
heavy1252=$work/heavy1252.txt
LC_ALL=C sed "s/^/$(printf '\351')/" "$light" > "$heavy1252"
echo "input: $lines lines, $(stat -c %s "$light") bytes (light), $(stat -c %s "$heavy") bytes (heavy)"

printf '%s\n' 'delete-column --start 3 --end 6' "insert-into-column --data 'XY' --at 5" \
  "replace-in-column --find a --replace '' --start 1 --end 20" 'delete-trailing-blanks' 'append-data --data END' \
  > "$work/light.tbr"
printf '%s\n' "find-replace --find 'a' --replace 'ä'" 'capitalize-first-letter --each word' \
  "insert-into-column --data 'ü' --at 10" 'copy-column --start 1 --end 20 --at 30' \
  "replace-in-column --find e --replace '' --start 1 --end 40" > "$work/heavy.tbr"

printf '%s\n' 'delete-column --start 3 --end 6' 'sort' 'delete-trailing-blanks' > "$work/mixed.tbr"
printf '%s\n' "find-replace --find 'a' --replace 'ä'" 'reverse-order' "insert-into-column --data 'ü' --at 10" \
  'align-columns' 'append-data --data END' > "$work/mixed-heavy.tbr"

mb() { awk -v kb="$1" 'BEGIN {printf "%.0f MB", kb / 1024}'; }

# bench LABEL INPUT RECIPE
bench() {
  local label=$1 input=$2 recipe=$3
  # The recipe's lines are quoted as a shell quotes: each is the command as typed.
  local cmds=() line c
  while IFS= read -r line; do
    [ -n "$line" ] && cmds+=("'$cli' $line")
  done < "$recipe"
  local piped="${cmds[0]} '$input'"
  for c in "${cmds[@]:1}"; do piped+=" | $c"; done
  "$cli" recipe --file "$recipe" "$input" > "$work/recipe.txt"
  sh -c "$piped" > "$work/pipe.txt"
  local same="same output"
  cmp -s "$work/recipe.txt" "$work/pipe.txt" || same="OUTPUT DIFFERS"
  local r w p rkb wkb pkb b=""
  r=$(median_seconds "$cli" recipe --file "$recipe" "$input")
  rkb=$(peak_kb "$cli" recipe --file "$recipe" "$input")
  w=$(TABULEX_WHOLE_TEXT=1 median_seconds "$cli" recipe --file "$recipe" "$input")
  wkb=$(TABULEX_WHOLE_TEXT=1 peak_kb "$cli" recipe --file "$recipe" "$input")
  p=$(median_seconds sh -c "$piped")
  pkb=$(peak_kb sh -c "$piped")
  if [ -n "$before" ]; then
    b="; before (that build) $(median_seconds "$before" recipe --file "$recipe" "$input") s, \
$(mb "$(peak_kb "$before" recipe --file "$recipe" "$input")")"
  fi
  printf '%-14s recipe %.2f s, %s; pipe %.2f s, %s; ratio %.2f (target <= 1); whole text %.2f s, %s%s; %s\n' \
    "$label" "$r" "$(mb "$rkb")" "$p" "$(mb "$pkb")" "$(awk -v a="$r" -v b="$p" 'BEGIN {print (b > 0 ? a / b : 0)}')" \
    "$w" "$(mb "$wkb")" "$b" "$same"
}

bench recipe-light "$light" "$work/light.tbr"
bench recipe-heavy "$heavy" "$work/heavy.tbr"
bench heavy-1252 "$heavy1252" "$work/heavy.tbr"
bench mixed "$light" "$work/mixed.tbr"
bench mixed-heavy "$heavy" "$work/mixed-heavy.tbr"
