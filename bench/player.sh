#!/bin/sh
# The player's sound path: CPU seconds per second of sound while our player plays a generated clip
# (AAC, 48 kHz stereo, in MP4) through SDL's dummy driver, beside the ffmpeg program decoding and
# converting the same sound to 16-bit stereo at the real rate. The ffmpeg program is the reference
# only; it is installed here when missing.
#
#   bench/player.sh [BUILD_DIR] [SECONDS]
. "$(dirname "$0")/setup.sh"
if [ ! -x /usr/bin/time ]; then
    apt-get install -y --no-install-recommends time >/dev/null
fi
driver=$(bench_driver zarvex_player_bench)

clip=$work/sound.mp4
ffmpeg -v error -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=$seconds" \
    -ac 2 -c:a aac -b:a 160k "$clip"

set -- $(SDL_AUDIODRIVER=dummy "$driver" "$clip")
ours=$1

# user and system seconds of the ffmpeg program reading at the real rate
times=$( { /usr/bin/time -f '%U %S' ffmpeg -v error -re -i "$clip" -f s16le -ac 2 -ar 48000 -y /dev/null; } 2>&1 )
theirs=$(echo "$times" | awk -v s="$seconds" '{ printf "%.4f", ($1 + $2) / s }')

printf 'Sound path, %s s of AAC 48 kHz stereo, CPU seconds per second of sound:\n' "$seconds"
printf '  zarvex player  %s\n' "$ours"
printf '  ffmpeg         %s\n' "$theirs"
