#!/usr/bin/env bash
# Benchmarks of the program against the raw engines, on hospital-scale data.
#
#   bash scripts/bench.sh [options] [POSTGRESQL_URL]
#
# Builds mammo-bench and the optimised program (RelWithDebInfo, in
# build-release/ as scripts/run.sh does), builds the scale database once and
# keeps it (by size, seed and generator) under ~/.cache/mammo-bench, then runs
# every benchmark on SQLite and on PostgreSQL and prints the table of the
# goals (docs/performance.md).
#
# PostgreSQL: with POSTGRESQL_URL, a server where the benchmark may create its
# database (named after the size and seed; filled once, kept); without it, a
# cluster of the benchmark's own is started from the server binaries on a unix
# socket (its data kept between runs) and stopped at the end.
#
# Options:
#   --patients N  --years Y  --seed S   the scale data (default 1000000, 5, 1)
#   --quick        smaller and shorter: by default 100000 patients over 1 year,
#                  one short repetition of each benchmark
#   --demo         the demonstration data instead of the scale data
#   --no-postgres  SQLite only
#   --filter REGEX only the benchmarks whose name matches (Google Benchmark's filter)
#   --plans        also print each operation's statements and their plans
#   --markdown FILE  also write the table as Markdown
#   --             what follows goes to mammo-bench as it is
# Environment: MAMMO_BENCH_CACHE (the cache folder), MAMMO_BENCH_PG_PORT
# (the port of the benchmark's own cluster, default 55490), BUILD_JOBS.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

patients=""
years=""
seed=1
quick=0
demo=0
postgres=1
postgres_url=""
bench_args=(--min-time 0.3 --repetitions 3)
extra_args=()
while (($#)); do
  case "$1" in
    --patients) patients=$2; shift 2 ;;
    --years) years=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --quick) quick=1; bench_args=(--min-time 0.1 --repetitions 1); shift ;;
    --demo) demo=1; shift ;;
    --no-postgres) postgres=0; shift ;;
    --filter) extra_args+=("--benchmark_filter=$2"); shift 2 ;;
    --plans) extra_args+=(--plans); shift ;;
    --markdown) extra_args+=(--markdown "$(realpath -m "$2")"); shift 2 ;;
    --) shift; extra_args+=("$@"); break ;;
    postgres://* | postgresql://*) postgres_url=$1; shift ;;
    -h | --help) sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
    *) echo "bench.sh: unknown argument $1 (see --help)" >&2; exit 2 ;;
  esac
done
if ((quick)); then
  patients=${patients:-100000}
  years=${years:-1}
fi
patients=${patients:-1000000}
years=${years:-5}

# --- Build: the optimised program of scripts/run.sh, and the benchmarks ---------
build=build-release
BUILD_DIR=$build BUILD_TYPE=RelWithDebInfo bash scripts/build.sh \
  --target mammo-bench mammo mammo-db mammo_login_probe mammo_assets
tool=$build/app/mammo-db

# --- The data ------------------------------------------------------------
cache=${MAMMO_BENCH_CACHE:-$HOME/.cache/mammo-bench}
mkdir -p "$cache"
if ((demo)); then
  data_name=demo
else
  if ! "$tool" --help 2>&1 | grep -q '^  scale '; then
    echo "bench.sh: this mammo-db has no scale command yet; use --demo" >&2
    exit 2
  fi
  # The generator's own version is part of the name: new code, new data.
  generator=$(git rev-parse --short=8 HEAD:bench/scale 2>/dev/null || echo none)
  data_name=p$patients-y$years-s$seed-g$generator
fi

# Fills a new database TARGET; the schema of a kept one is brought up to date.
fill_database() {
  echo "== Filling $1 ($data_name); progress follows" >&2
  if ((demo)); then
    "$tool" create "$1" --demo
  else
    "$tool" scale "$1" --patients "$patients" --years "$years" --seed "$seed"
  fi
}

sqlite_dir=$cache/sqlite-$data_name
if [[ ! -f $sqlite_dir/section.db ]]; then
  rm -rf "$sqlite_dir.filling"
  fill_database "$sqlite_dir.filling"
  mv "$sqlite_dir.filling" "$sqlite_dir"
fi
"$tool" upgrade "$sqlite_dir" >&2

# --- PostgreSQL ------------------------------------------------------------
as_postgres() {
  if [[ $(id -u) -eq 0 ]]; then runuser -u postgres -- "$@"; else "$@"; fi
}
pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1 || true)
pg_dir=""
cleanup() {
  if [[ -n $pg_dir ]]; then
    as_postgres "$pg_bin/pg_ctl" -D "$pg_dir/data" -m fast -w stop >/dev/null 2>&1 || true
  fi
}
trap cleanup EXIT

# The benchmark's own cluster, kept between runs. The server runs with its
# durable defaults (fsync on), as a section's server would.
start_own_cluster() {
  local port=${MAMMO_BENCH_PG_PORT:-55490}
  if [[ $(id -u) -eq 0 ]]; then pg_dir=/var/tmp/mammo-bench-pg; else pg_dir=$cache/pg; fi
  if [[ ! -f $pg_dir/data/PG_VERSION ]]; then
    rm -rf "$pg_dir"
    mkdir -p "$pg_dir"
    if [[ $(id -u) -eq 0 ]]; then chown postgres:postgres "$pg_dir"; fi
    as_postgres "$pg_bin/initdb" -D "$pg_dir/data" -A trust -U postgres -E UTF8 \
      --locale=C.UTF-8 >"$pg_dir/initdb.log" 2>&1
  fi
  as_postgres "$pg_bin/pg_ctl" -D "$pg_dir/data" -l "$pg_dir/server.log" -w \
    -o "-p $port -k $pg_dir -c listen_addresses=''" start >/dev/null
  postgres_url="postgresql://postgres@localhost:$port/postgres?host=$pg_dir"
}

# URL with its database replaced by NAME.
with_database() {
  local url=$1 name=$2
  [[ $url =~ ^(postgres(ql)?://[^/?]*)(/[^?]*)?(\?.*)?$ ]] || {
    echo "bench.sh: cannot read the address $url" >&2
    exit 2
  }
  echo "${BASH_REMATCH[1]}/$name${BASH_REMATCH[4]}"
}

targets=(--sqlite "$sqlite_dir")
if ((postgres)); then
  if [[ -z $postgres_url && -n $pg_bin ]]; then
    start_own_cluster
  fi
  if [[ -n $postgres_url ]]; then
    database=mammo_bench_${data_name//-/_}
    exists=$(psql "$postgres_url" -Atqc "SELECT 1 FROM pg_database WHERE datname = '$database'")
    if [[ $exists != 1 ]]; then
      psql "$postgres_url" -qc "DROP DATABASE IF EXISTS ${database}_filling"
      psql "$postgres_url" -qc "CREATE DATABASE ${database}_filling"
      fill_database "$(with_database "$postgres_url" "${database}_filling")"
      psql "$(with_database "$postgres_url" "${database}_filling")" -qc "VACUUM ANALYZE"
      psql "$postgres_url" -qc "ALTER DATABASE ${database}_filling RENAME TO $database"
    fi
    pg_target=$(with_database "$postgres_url" "$database")
    "$tool" upgrade "$pg_target" >&2
    # What an upgrade built has its statistics before the first search.
    psql "$pg_target" -qc "ANALYZE"
    targets+=(--postgresql "$pg_target")
  else
    echo "bench.sh: no PostgreSQL server given or installed: SQLite only" >&2
  fi
fi

# --- Run ---------------------------------------------------------------------
platforms=offscreen
runner=()
if command -v xvfb-run >/dev/null 2>&1; then
  # The program is also started on an X server, as a clerk's screen shows it.
  platforms=offscreen,xcb
  runner=(xvfb-run -a)
fi
echo "== Benchmarks on $data_name" >&2
QT_QPA_PLATFORM=offscreen "${runner[@]}" "$root/$build/bench/mammo-bench" "${targets[@]}" \
  --startup-platforms "$platforms" "${bench_args[@]}" "${extra_args[@]}"
