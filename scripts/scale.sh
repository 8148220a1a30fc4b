#!/usr/bin/env bash
# Scale of the whole tool: scrivet-gen on a synthetic unit of 25 and 50 MB (one job), on a class
# of 200,000 and 400,000 members (MEMBERS to change), with a settings file of 25,000 and 50,000
# sections (SECTIONS), and on the whole Free Pascal tree (all cores), each under
# /usr/bin/time -v. Prints MB of unit source per second, the peak memory, and for the single
# units the peak as a multiple of input + output; fails when that multiple exceeds LIMIT (default 1.5) or when doubling the unit, the members or
# the sections more than triples the time. Also checks the larger synthetic document (--check, one
# job; fails when its peak exceeds CHECK_LIMIT, default 1.5, times the document) and the tree's
# documents with one job and with four.
#   scripts/scale.sh [MB]            (default: 50; the doubling check runs MB/2 first)
set -euo pipefail
cd "$(dirname "$0")/.."

mb=${1:-50}
limit=${LIMIT:-1.5}
build=build  # the dev preset's folder, which `make build` fills
SCRIVET_WITH_EXTRAS=1 scripts/install-deps.sh
command -v /usr/bin/time >/dev/null || { [[ $(id -u) -eq 0 ]] && apt-get install -y -qq time >/dev/null; }
make --no-print-directory build >/dev/null
gen="$build/bin/scrivet-gen"

work=$(mktemp -d "${TMPDIR:-/tmp}/scrivet-scale-XXXXXX")
trap 'rm -rf "$work"' EXIT

# A unit of about $1 MB shaped like real code: remarks, fields, methods over several lines,
# overloads, published properties and events, unit routines.
synthetic_unit() {
  awk -v bytes=$(($1 * 1024 * 1024)) 'BEGIN {
    print "unit Synthetic;\r"; print "\r"; print "interface\r"; print "\r"; print "uses Classes;\r"
    print "\r"; print "type\r"
    for (n = 0; size < bytes; n++) {
      t = ""
      t = t "  { TShape" n " draws shape number " n " on a canvas; see also {TShape" n + 1 "} }\r\n"
      t = t "  TShape" n " = class(TShape" (n > 0 ? n - 1 : "Base") ")\r\n  private\r\n"
      for (f = 0; f < 6; f++) t = t "    FField" f ": Integer;\r\n"
      t = t "    FOnChange: TNotifyEvent;\r\n  protected\r\n"
      t = t "    procedure Paint(Canvas: TCanvas); virtual; abstract;\r\n"
      t = t "    function GetArea: Double;\r\n  public\r\n"
      t = t "    constructor Create(AOwner: TComponent); override;\r\n"
      t = t "    procedure MoveBy(DX, DY: Integer); overload;\r\n"
      t = t "    procedure MoveBy(const P: TPoint); overload;\r\n"
      t = t "    function Contains(X, Y: Integer;\r\n      Tolerance: Double = 0.5): Boolean;\r\n"
      t = t "    property Area: Double read GetArea;\r\n  published\r\n"
      t = t "    property Width: Integer read FField0 write FField0 default 10;\r\n"
      t = t "    property OnChange: TNotifyEvent read FOnChange write FOnChange;\r\n  end;\r\n\r\n"
      printf "%s", t
      size += length(t)
    }
    for (r = 0; r < 200; r++) print "function MakeShape" r "(const Name: string): TShapeBase;\r"
    print "\r"; print "implementation\r"; print "\r"; print "end.\r"
  }' >"$2"
}

# Runs scrivet-gen under /usr/bin/time -v; sets seconds, peak_kb.
timed() {
  /usr/bin/time -v -o "$work/time" "$gen" -q "$@" >/dev/null 2>"$work/messages"
  seconds=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time" |
    awk -F: '{ s = 0; for (i = 1; i <= NF; i++) s = s * 60 + $i; print s }')
  peak_kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time")
}

failed=0
# Prints the peak of the last run as a multiple of input + output; fails above LIMIT.
peak_against() {  # NAME UNIT DOCUMENT
  awk -v n="$1" -v i="$(stat -c %s "$2")" -v o="$(stat -c %s "$3")" -v p="$peak_kb" -v l="$limit" 'BEGIN {
    m = p * 1024 / (i + o)
    printf "%s: %.1f MB in, %.1f MB out, peak %.0f MB = %.2f x (input + output)%s\n",
      n, i / 1048576, o / 1048576, p / 1024, m, (m > l ? "  TOO MUCH" : "")
    exit (m > l) }'
}
declare -A took
for size in $((mb / 2)) "$mb"; do
  unit="$work/Synthetic$size.pas"
  synthetic_unit "$size" "$unit"
  rm -rf "$work/out"
  timed -j 1 -o "$work/out" "$unit"
  in_bytes=$(stat -c %s "$unit")
  out_bytes=$(stat -c %s "$work/out/Synthetic_gen.rtf")
  took[$size]=$seconds
  awk -v i="$in_bytes" -v o="$out_bytes" -v s="$seconds" -v p="$peak_kb" -v l="$limit" 'BEGIN {
    m = p * 1024 / (i + o)
    printf "synthetic unit: %.1f MB in, %.1f MB out, %.2f s, %.1f MB/s, peak %.0f MB = %.2f x (input + output)%s\n",
      i / 1048576, o / 1048576, s, (s > 0 ? i / 1048576 / s : 0), p / 1024, m, (m > l ? "  TOO MUCH" : "")
    exit (m > l) }' || failed=1
done
awk -v a="${took[$((mb / 2))]}" -v b="${took[$mb]}" 'BEGIN {
  r = (a > 0 ? b / a : 0); printf "doubling the unit multiplies the time by %.2f%s\n", r, (r > 3 ? "  NOT LINEAR" : "")
  exit (r > 3) }' || failed=1

# The check of the larger synthetic document, one job: its peak memory against the document's
# size, which must stay within CHECK_LIMIT (default 1.5).
doc="$work/out/Synthetic_gen.rtf"
doc_bytes=$(stat -c %s "$doc")
timed --check -j 1 "$doc" || true
awk -v d="$doc_bytes" -v s="$seconds" -v p="$peak_kb" -v l="${CHECK_LIMIT:-1.5}" 'BEGIN {
  m = p * 1024 / d
  printf "check of the synthetic document: %.1f MB, %.2f s, %.1f MB/s, peak %.0f MB = %.2f x the document%s\n",
    d / 1048576, s, (s > 0 ? d / 1048576 / s : 0), p / 1024, m, (m > l ? "  TOO MUCH" : "")
  exit (m > l) }' || failed=1

# One class with very many members, named in no order: the member lists are sorted lists,
# and filing a name must not cost time in proportion to what the list already holds.
members=${MEMBERS:-200000}
big_class() {
  awk -v n="$1" 'BEGIN {
    srand(1); print "unit Big;\r"; print "interface\r"; print "type\r"
    print "  TBig = class(TObject)\r"; print "  public\r"
    for (i = 0; i < n; i++) printf "    procedure M%09d;\r\n", int(rand() * 1e9)
    print "  end;\r"; print "implementation\r" }' >"$2"
}
declare -A class_took
for n in "$members" $((members * 2)); do
  big_class "$n" "$work/Big$n.pas"
  rm -rf "$work/out"
  timed -j 1 -o "$work/out" "$work/Big$n.pas"
  class_took[$n]=$seconds
  echo "one class of $n members: $seconds s"
  peak_against "one class of $n members" "$work/Big$n.pas" "$work/out/Big_gen.rtf" || failed=1
done

# Declarations over very many lines: routines of 100,000 parameters, one to a line (LONG
# routines, default 20). The joined text of a declaration must not be held more than once.
awk -v n="${LONG:-20}" 'BEGIN {
  print "unit Long;\r"; print "interface\r"
  for (r = 0; r < n; r++) {
    printf "function F%d(\r\n", r
    for (i = 0; i < 100000; i++) printf "  A%d: Integer;\r\n", i
    print "  Z: Integer): Integer;\r" }
  print "implementation\r" }' >"$work/Long.pas"
rm -rf "$work/out"
timed -j 1 -o "$work/out" "$work/Long.pas"
echo "declarations of 100,000 lines: $seconds s"
peak_against "declarations of 100,000 lines" "$work/Long.pas" "$work/out/Long_gen.rtf" || failed=1
awk -v a="${class_took[$members]}" -v b="${class_took[$((members * 2))]}" 'BEGIN {
  r = (a > 0 ? b / a : 0); printf "doubling the members multiplies the time by %.2f%s\n", r, (r > 3 ? "  NOT LINEAR" : "")
  exit (r > 3) }' || failed=1

# A settings file with very many sections, named in no order (SECTIONS to change).
sections=${SECTIONS:-25000}
echo "unit Small; interface procedure Run; implementation" >"$work/Small.pas"
declare -A ini_took
for n in "$sections" $((sections * 2)); do
  { cat templates/HelpParse.ini
    awk -v n="$n" 'BEGIN { srand(2); for (i = 0; i < n; i++) printf "[S%09d]\r\nkey=value\r\n", int(rand() * 1e9) }'
  } >"$work/Big$n.ini"
  # The shipped templates are found beside the settings file.
  cp templates/*.rtf "$work/"
  rm -rf "$work/out"
  timed -j 1 --ini "$work/Big$n.ini" -o "$work/out" "$work/Small.pas"
  ini_took[$n]=$seconds
  echo "settings file of $n sections: $seconds s, peak $((peak_kb / 1024)) MB"
done
awk -v a="${ini_took[$sections]}" -v b="${ini_took[$((sections * 2))]}" 'BEGIN {
  r = (a > 0 ? b / a : 0); printf "doubling the sections multiplies the time by %.2f%s\n", r, (r > 3 ? "  NOT LINEAR" : "")
  exit (r > 3) }' || failed=1

tree=${FPC_TREE:-/usr/share/fpcsrc/3.2.2}
if [[ -d $tree ]]; then
  rm -rf "$work/out"
  in_bytes=$(find "$tree" -type f \( -name '*.pas' -o -name '*.pp' \) -printf '%s\n' | awk '{ s += $1 } END { print s }')
  timed -j "$(nproc)" -o "$work/out" "$tree" || true
  out_bytes=$(find "$work/out" -type f -printf '%s\n' | awk '{ s += $1 } END { print s + 0 }')
  awk -v i="$in_bytes" -v o="$out_bytes" -v s="$seconds" -v p="$peak_kb" -v j="$(nproc)" 'BEGIN {
    printf "Free Pascal tree: %.1f MB in, %.1f MB out, %.2f s with %d jobs, %.1f MB/s, peak %.0f MB\n",
      i / 1048576, o / 1048576, s, j, (s > 0 ? i / 1048576 / s : 0), p / 1024 }'
  timed -j 1 -o "$work/out1" "$tree" || true
  awk -v i="$in_bytes" -v s="$seconds" -v p="$peak_kb" 'BEGIN {
    printf "Free Pascal tree: %.2f s with 1 job, %.1f MB/s, peak %.0f MB\n", s, (s > 0 ? i / 1048576 / s : 0), p / 1024 }'
  # The check of the tree's documents with one job and with four.
  timed --check -j 1 "$work/out" || true
  check1=$seconds
  timed --check -j 4 "$work/out" || true
  awk -v o="$out_bytes" -v a="$check1" -v b="$seconds" 'BEGIN {
    printf "check of the tree'"'"'s documents: %.2f s with 1 job (%.1f MB/s), %.2f s with 4 (x %.2f)\n",
      a, (a > 0 ? o / 1048576 / a : 0), b, (b > 0 ? a / b : 0) }'
fi
exit $failed
