#!/usr/bin/env bash
# Builds the libFuzzer harnesses of tests/fuzz with clang and the address and
# undefined-behaviour sanitizers into build-fuzz/, then runs each for SECONDS
# (default 60), one job at a time:
#   fuzz_command  the command text the server reads (lexer, calls, statements)
#   fuzz_report   report definition files, read and rendered
#   fuzz_formula  report formulas, read and evaluated
# Seeds come from the command texts of the program and its tests, the report
# files of assets/ and tests/fuzz/seeds/, and the examples of the docs. A
# finding is kept in build-fuzz/findings/; the script then fails.
#   bash scripts/fuzz.sh [SECONDS] [HARNESS…]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

seconds=${1:-60}
shift || true
harnesses=("$@")
((${#harnesses[@]})) || harnesses=(fuzz_command fuzz_report fuzz_formula)

bash scripts/install-deps.sh fuzz

launcher=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/mammo-ccache}"
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
out=build-fuzz
if [[ ! -f $out/build.ninja ]]; then
  cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMAMMO_FUZZ=ON \
    -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="-O1 -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" \
    "${launcher[@]}"
fi
cmake --build "$out" --parallel "${BUILD_JOBS:-2}" --target "${harnesses[@]}"

# One seed file per text, from what each harness reads.
seeds=$out/seeds
rm -rf "$seeds"
mkdir -p "$seeds"/{fuzz_command,fuzz_report,fuzz_formula}
n=0
seed() { # HARNESS TEXT
  n=$((n + 1))
  printf '%s' "$2" >"$seeds/$1/seed-$n"
}
# Command texts written in the code and the tests, with their C escapes undone.
while IFS= read -r literal; do
  seed fuzz_command "$(printf '%b' "${literal:1:${#literal}-2}")"
done < <(grep -rhoE '"(([Ss][Ee][Ll][Ee][Cc][Tt]|[Uu][Pp][Dd][Aa][Tt][Ee]|[Dd][Ee][Ll][Ee][Tt][Ee]|[Ii][Nn][Ss][Ee][Rr][Tt]) |[A-Za-z_]+\.(dbo)?\.[A-Za-z_]+)([^"\\]|\\.)*"' \
  src his tests --include='*.cpp' --include='*.h' | sort -u)
# Report files, their queries (parameters and tables filled in) and their expressions.
reports=(assets/*.rpt tests/fuzz/seeds/*.rpt)
perl -0777 -ne 'print "$1\n" while /```xml\n(<\?xml.*?)```/sg' docs/report-format.md \
  >"$seeds/fuzz_report/docs-example.rpt"
for file in "${reports[@]}"; do
  cp "$file" "$seeds/fuzz_report/"
done
# The definitions the report tests write, each put in a report of its own.
while IFS= read -r -d '' body; do
  seed fuzz_report "<?xml version=\"1.0\"?>
<report title=\"Test\">
$body
</report>"
done < <(perl -0777 -ne 'while (/R"\((.*?)\)"/sg) { my $b = $1; print "$b\0" if $b =~ /</ }' \
  tests/reportengine/*.cpp)
decode='s/&lt;/</g; s/&gt;/>/g; s/&quot;/"/g; s/&apos;/'"'"'/g; s/&amp;/&/g;'
while IFS= read -r -d '' query; do
  seed fuzz_command "$query"
done < <(perl -0777 -ne 'while (/<query[^>]*>(.*?)<\/query>/sg) { my $q = $1; '"$decode"' $q =~ s/\{\?[^}]*\}/'"'"'X'"'"'/g; $q =~ s/\{([^}]*)\}/REPORTS.dbo.$1/g; print "$q\0" }' \
  "${reports[@]}" "$seeds/fuzz_report/docs-example.rpt")
while IFS= read -r -d '' expression; do
  seed fuzz_formula "$expression"
done < <(perl -0777 -ne 'while (/<(formula|field)[^>]*>(.*?)<\/\1>|\s(?:of|on)="([^"]*)"/sg) { my $e = defined $2 ? $2 : $3; '"$decode"' print "$e\0" }' \
  "${reports[@]}" "$seeds/fuzz_report/docs-example.rpt")

declare -A max_len=([fuzz_command]=8192 [fuzz_report]=16384 [fuzz_formula]=4096)
mkdir -p "$out/findings"
failed=0
for harness in "${harnesses[@]}"; do
  corpus=$out/corpus/$harness
  work=$out/work/$harness
  mkdir -p "$corpus" "$work"
  rm -f "$work"/fuzz-*.log
  echo "== $harness: $seconds s"
  (cd "$work" && "$root/$out/tests/fuzz/$harness" -jobs=1 -workers=1 \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len="${max_len[$harness]}" -dict="$root/tests/fuzz/$harness.dict" \
    -artifact_prefix="$root/$out/findings/$harness-" -print_final_stats=1 \
    "$root/$corpus" "$root/$seeds/$harness" >run.log 2>&1) || true
  # The job's own log: the runs it made, or what it found.
  grep -E '^(Done [0-9]+ runs|PROPERTY VIOLATED|input:|==[0-9]+==ERROR|SUMMARY|[^ ]+ runtime error)' \
    "$work/fuzz-0.log" || true
  if ls "$out/findings/$harness-"* >/dev/null 2>&1; then
    echo "$harness: findings in $out/findings/"
    failed=1
  fi
done
exit $failed
