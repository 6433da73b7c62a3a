#!/usr/bin/env bash
# Times tabulex-cli against the tools a user would otherwise pick, as whole processes, on a
# file of 1,000,000 lines of 80 characters, and reports the ratio of medians and peak memory.
#   bench/cli_bench.sh [RUNS]      (builds first if needed; RUNS defaults to 7; TABULEX_CLI: another build)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-7}
cli=${TABULEX_CLI:-build/bin/tabulex-cli}
[ -x "$cli" ] || scripts/build.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
input=$work/input.txt

# 1,000 distinct random lines of 80 printable characters, repeated to a million lines.
. bench/bench_lib.sh
make_input "$input" 1000000
size=$(stat -c %s "$input")
echo "input: $(wc -l < "$input") lines, $size bytes"

compare() {
  local label=$1 target=$2; shift 2
  local ours=() theirs=()
  while [ "$1" != "--" ]; do ours+=("$1"); shift; done
  shift
  theirs=("$@")
  "${ours[@]}" > "$work/ours.txt"
  "${theirs[@]}" > "$work/theirs.txt"
  if [ -n "${LIKE_JOB:-}" ]; then same="a like job, outputs not compared"
  elif cmp -s "$work/ours.txt" "$work/theirs.txt"; then same="same output"; else same="OUTPUT DIFFERS"; fi
  local a b kb
  a=$(median_seconds "${ours[@]}")
  b=$(median_seconds "${theirs[@]}")
  kb=$(peak_kb "${ours[@]}")
  awk -v l="$label" -v a="$a" -v b="$b" -v kb="$kb" -v size="$size" -v t="$target" -v s="$same" 'BEGIN {
    printf "%-20s tabulex-cli %.3f s, %s %.3f s, ratio %.2f (target <= %s); peak %.0f MB = %.2f x input (target <= 6); %s\n",
      l, a, "other", b, (b > 0 ? a / b : 0), t, kb / 1024, kb * 1024 / size, s }'
}

compare delete-column 1.5 "$cli" delete-column --start 3 --end 6 "$input" -- cut --complement -c3-5 "$input"
compare insert-into-column - "$cli" insert-into-column --data XY --at 5 "$input" -- sed 's/^\(.\{4\}\)/\1XY/;t;s/$/XY/' "$input"

# --- Insert a Column, Insert Spread Sheet Delimiter, Copy/Move a Column, Replace in Column, Total ---
compare insert-column 1.0 "$cli" insert-column --block-file "$input" --at 1 "$input" -- paste -d '' "$input" "$input"
compare insert-delimiter 1.0 "$cli" insert-delimiter --at 5 "$input" -- \
  awk '{print substr($0,1,4) "\t" substr($0,5)}' "$input"
compare copy-column 1.0 "$cli" copy-column --start 3 --end 6 --at 1 "$input" -- \
  bash -c 'paste -d "" <(cut -c3-5 "$1") "$1"' copy "$input"
compare replace-in-column 1.0 "$cli" replace-in-column --find a --replace X --start 3 --end 6 "$input" -- \
  awk '{b=substr($0,3,3); gsub(/a/,"X",b); print substr($0,1,2) b substr($0,6)}' "$input"
# A ledger: a million amounts right-aligned in columns 62 to 73 of 80-character rows.
amounts=$work/amounts.txt
awk 'BEGIN { srand(1); for (i = 0; i < 1000000; i++) printf "%-61s%12.2f%7s\n", "row " i, rand() * 100000 - 20000, "" }' \
  > "$amounts"
compare total-column 1.0 "$cli" total-column --start 62 --end 74 "$amounts" -- \
  awk '{ s += substr($0, 62, 12) } END { x = sprintf("%.2f", s); sub(/0+$/, "", x); sub(/\.$/, "", x); print x }' "$amounts"

# --- Align, incrementing numbers and letters, concatenation, Add Row and Delete Row ---
# Two-pass awk alignment: one width for all fields, the last field unpadded.
compare align-columns 1.0 "$cli" align-columns "$input" -- \
  awk 'NR==FNR {for (i = 1; i <= NF; i++) if (length($i) > w) w = length($i); next}
       {s = ""; for (i = 1; i < NF; i++) s = s sprintf("%-" w "s ", $i); print s $NF}' "$input" "$input"
compare insert-numbers 1.0 "$cli" insert-numbers --zero-pad "$input" -- nl -ba -nrz -w7 -s '' "$input"
# An awk labeller counting A .. ZZZ and on through the characters after Z, as UTF-8.
compare insert-letters 1.0 "$cli" insert-letters --capitals "$input" -- \
  awk 'function u(c) {
         if (c < 128) return sprintf("%c", c)
         if (c < 2048) return sprintf("%c%c", 192 + int(c / 64), 128 + c % 64)
         return sprintf("%c%c%c", 224 + int(c / 4096), 128 + int(c / 64) % 64, 128 + c % 64)
       }
       {
         if (l == 0) l = 65; else if (l < 90) l++; else { l = 65
           if (s == 0) s = 65; else if (s < 90) s++; else { s = 65
             if (f == 0) f = 65; else { f++; if (f >= 127 && f <= 159) f = 160 }
             first = u(f) } }
         print first (s ? sprintf("%c", s) : "") sprintf("%c", l) $0
       }' "$input"
# paste joins the halves; the separator row and the lower half follow as vertical-concat writes them.
compare vertical-concat 1.0 "$cli" vertical-concat --lower-row 500001 "$input" -- \
  bash -c 'paste -d "" <(head -n 500000 "$1") <(tail -n +500001 "$1"); echo ---concat---; tail -n +500001 "$1"' _ "$input"
# Every joined row ends with its blank; the last, unfinished group holds one row.
compare horizontal-concat 1.0 "$cli" horizontal-concat --rows 3 --blanks 1 "$input" -- \
  bash -c 'paste -d " " - - - < "$1" | sed "\$!s/\$/ /; \$s/ \$//"' _ "$input"
printf 'X\n' > "$work/block.txt"
# Add Row never inserts after the last row.
compare add-row 1.0 "$cli" add-row --block-file "$work/block.txt" --every 2 "$input" -- \
  sed -e '0~2{$!a X' -e '}' "$input"
compare delete-row 1.0 "$cli" delete-row "$input" -- sed '1~2d' "$input"

# --- Lines per data, line data, sort, reverse, shuffle, replicate, duplicate and blank lines ---
# A word of three letters from the first line (found in about one line in a thousand of the
# pool), a copy of the input with a tag pair in every line, and the line break replicate adds.
word=$(head -n 1 "$input" | grep -o '[A-Za-z]\{3\}' | head -n 1)
printf '%s\n' "$word" > "$work/items.txt"
printf 'X\n' > "$work/block.txt"
printf '\n' > "$work/newline.txt"
sed 's/^\(.\{10\}\)\(.\{10\}\)/\1<b>\2<\/b>/' "$input" > "$work/tags.txt"
half=$(( $(wc -l < "$input") / 2 ))
# Duplicate markers in two passes over a hash of the trimmed lines, never pairwise.
mark_awk='function key(s) { sub(/^[\001-\040]+/, "", s); sub(/[\001-\040]+$/, "", s); return s }
NR == FNR { k = key($0); if (k != "") c[k]++; next }
{ k = key($0); if (k != "" && c[k] > 1) { if (!(k in n)) { n[k] = ++g; t[k] = $0 } print n[k] "-->" t[k] } else print }'
compare sort 1.0 "$cli" sort "$input" -- sort -f "$input"
compare sort-descending 1.0 "$cli" sort --descending "$input" -- sort -f -r "$input"
compare delete-lines-per-data 2.0 "$cli" delete-lines-per-data --list-file "$work/items.txt" "$input" -- grep -vF -f "$work/items.txt" "$input"
compare retain-lines-per-data 2.0 "$cli" retain-lines-per-data --list-file "$work/items.txt" "$input" -- grep -F -f "$work/items.txt" "$input"
compare insert-lines-per-data 1.0 "$cli" insert-lines-per-data --block-file "$work/block.txt" --list-file "$work/items.txt" "$input" -- sed "/$word/a X" "$input"
compare replace-line-per-data 1.0 "$cli" replace-line-per-data --find "$word" --replace X "$input" -- sed "/$word/cX" "$input"
compare insert-data-per-data 1.0 "$cli" insert-data-per-data --after --find , --data ' ' "$input" -- sed 's/,/, /' "$input"
compare delete-line-data 1.0 "$cli" delete-line-data --find , "$input" -- sed 's/^[^,]*,/,/' "$input"
compare retain-line-data 1.0 "$cli" retain-line-data --after --find , "$input" -- sed 's/^[^,]*,//' "$input"
compare strip-out-data 1.0 "$cli" strip-out-data --start-data '<' --end-data '>' "$work/tags.txt" -- sed 's/<[^>]*>//g' "$work/tags.txt"
compare append-data 1.0 "$cli" append-data --data XYZ "$input" -- sed 's/$/ XYZ/' "$input"
compare reverse-order 2.0 "$cli" reverse-order "$input" -- tac "$input"
compare shuffle-data 1.0 "$cli" shuffle-data --lower-row $((half + 1)) "$input" -- bash -c "paste -d '\n' <(head -n $half '$input') <(tail -n +$((half + 1)) '$input')"
compare replicate-data 2.0 "$cli" replicate-data --copies 2 "$input" -- cat "$input" "$work/newline.txt" "$input" "$input"
compare remove-blank-lines 2.0 "$cli" remove-blank-lines "$input" -- grep -v '^ *$' "$input"
compare mark-duplicate-lines 1.0 "$cli" mark-duplicate-lines "$input" -- awk "$mark_awk" "$input" "$input"

# --- Insert CR, Replace Data with Data List, special routines, blank trimming, HTML tools, Read Me ---
compare all-capital-letters 2.0 "$cli" all-capital-letters "$input" -- bash -c 'LC_ALL=C tr a-z A-Z < "$0"' "$input"
compare delete-all-numerics 2.0 "$cli" delete-all-numerics "$input" -- bash -c 'LC_ALL=C tr -d 0-9 < "$0"' "$input"
compare truncate-blanks 2.0 "$cli" truncate-multiple-blanks "$input" -- bash -c 'LC_ALL=C tr -s " " < "$0"' "$input"
compare capitalize-word 1.0 "$cli" capitalize-first-letter --each word "$input" -- \
  env LC_ALL=C sed -E "s/.*/\L&/; s/(^|[\t \"'(.-])([a-z])/\1\u\2/g" "$input"
compare capitalize-sentence 1.0 "$cli" capitalize-first-letter --each sentence "$input" -- \
  perl -0777 -pe 's/(  |[.?!] |[.?!] ?\n)([a-z])/$1\u$2/g' "$input"
compare leading-blanks 1.0 "$cli" delete-leading-blanks "$input" -- env LC_ALL=C sed 's/^[[:cntrl:] ]*//' "$input"
compare trailing-blanks 1.0 "$cli" delete-trailing-blanks "$input" -- env LC_ALL=C sed 's/[[:cntrl:] ]*$//' "$input"
# Tags in every line, and one tag in ten lines spanning a line break.
awk 'NR%10==1 {print $0 "<a"; next} NR%10==2 {print "href=x>" $0; next}
     {print substr($0,1,10) "<b>" substr($0,11,20) "</b>" substr($0,31)}' "$input" > "$work/tagged.txt"
compare delete-html-tags 1.0 "$cli" delete-html-tags "$work/tagged.txt" -- perl -0777 -pe 's/<[^<>]*>//g' "$work/tagged.txt"
# The caret in column 41 of row 1: lines of 40, or of 39 when row 1 has a blank in column 40.
fold_width=40; [ "$(head -c 40 "$input" | tail -c 1)" = " " ] && fold_width=39
compare insert-cr 1.0 "$cli" insert-cr --column 41 "$input" -- \
  bash -c 'tr "\n" " " < "$0" | fold -w "$1"; echo' "$input" "$fold_width"
LIKE_JOB=1 compare read-me 1.0 "$cli" read-me --list-file /dev/null "$input" -- \
  bash -c 'grep -v "^	" "$0" | sed -E "s/(http|www)[^ ]*\.(html?|com)//Ig; s/[^.!?]\$/&.  /; /^ *\$/d; s/^[[:cntrl:] ]*//" |
           tr "\n" " " | fold -s -w 55' "$input"
seq 500000 | sed 's/^/R/' > "$work/list.txt"
compare replace-with-list 1.0 "$cli" replace-data-with-list --find a --list-file "$work/list.txt" "$input" -- \
  awk -v F=a 'NR == FNR {l[++n] = $0; next}
              {out = ""; s = $0; while (i < n && (p = index(s, F)) > 0) {out = out substr(s, 1, p - 1) l[++i]; s = substr(s, p + length(F))}
               print out s}' "$work/list.txt" "$input"
compare total-characters 1.0 "$cli" total-characters "$input" -- \
  env LC_ALL=C awk '{c += length($0); b += gsub(/ /, "")} END {print "Total Chr = " c; print "Total Blk = " b}' "$input"

# --- Find / Replace, Replace Special, Break Up File, Replace Byte in File ---
compare find-replace 1.0 "$cli" find-replace --find , --replace ';' --match-case "$input" -- sed 's/,/;/g' "$input"
compare replace-special 2.0 "$cli" replace-special --text ';' --token '{TAB}' "$input" -- \
  sh -c "LC_ALL=C tr ';' '\\t' < '$input'"

# The byte tools write their -o file; the peak memory must not grow with the file.
flat=$work/flat.dat
tr -d '\n' < "$input" > "$flat"
# byte_tool LABEL TARGET CHECK ours... -- theirs...: CHECK compares ours ($work/tool.out) with
# theirs ($work/out, the other tool's standard output).
byte_tool() {
  local label=$1 target=$2 check=$3; shift 3
  local ours=() theirs=()
  while [ "$1" != "--" ]; do ours+=("$1"); shift; done
  shift
  theirs=("$@")
  "${ours[@]}"
  "${theirs[@]}" > "$work/out"
  if eval "$check"; then same="same output"; else same="OUTPUT DIFFERS"; fi
  local a b kb
  a=$(median_seconds "${ours[@]}")
  b=$(median_seconds "${theirs[@]}")
  kb=$(peak_kb "${ours[@]}")
  awk -v l="$label" -v a="$a" -v b="$b" -v kb="$kb" -v t="$target" -v s="$same" 'BEGIN {
    printf "%-20s tabulex-cli %.3f s, %s %.3f s, ratio %.2f (target <= %s); peak %.1f MB (constant); %s\n",
      l, a, "other", b, (b > 0 ? a / b : 0), t, kb / 1024, s }'
}
# fold ends its last record without a line break; Break Up File ends every full record with CR LF.
byte_tool break-up-file 1.0 \
  'cmp -s <(tr -d "\r" < "$work/tool.out") <(cat "$work/out"; printf "\n")' \
  "$cli" break-up-file --record-length 80 -o "$work/tool.out" "$flat" -- fold -b -w 80 "$flat"
byte_tool replace-byte-in-file 2.0 'cmp -s "$work/tool.out" "$work/out"' \
  "$cli" replace-byte-in-file --find '{Hex 3B}' --replace '{TAB}' -o "$work/tool.out" "$input" -- \
  sh -c "LC_ALL=C tr ';' '\\t' < '$input'"

# --- recipe: five steps in one process against the same five commands piped ---
printf '%s\n' '# five steps' 'delete-column --start 3 --end 6' "insert-into-column --data 'XY' --at 5" \
  'replace-in-column --find a --replace X --start 1 --end 20' 'delete-trailing-blanks' 'append-data --data END' \
  > "$work/five.tbr"
compare recipe-5-steps 1.0 "$cli" recipe --file "$work/five.tbr" "$input" -- \
  sh -c "'$cli' delete-column --start 3 --end 6 '$input' | '$cli' insert-into-column --data XY --at 5 |
         '$cli' replace-in-column --find a --replace X --start 1 --end 20 | '$cli' delete-trailing-blanks |
         '$cli' append-data --data END"
