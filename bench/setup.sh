# Sourced by the benchmarks, with $1 the build folder (default build-bench) and $2 the seconds of
# media (default 10). Sets root, build, seconds and a scratch folder work (removed on exit),
# installs the ffmpeg program (the speed reference) when missing, and configures a Release build.
# bench_driver TARGET builds a driver program and prints its path.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
seconds=${2:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! command -v ffmpeg >/dev/null 2>&1; then
    apt-get install -y --no-install-recommends ffmpeg >/dev/null
fi

if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi

bench_driver() {
    cmake --build "$build" --target "$1" >/dev/null
    find "$build" -name "$1" -type f | head -n 1
}
