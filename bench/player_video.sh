#!/bin/sh
# The player's pictures: generated 1080p30 and 720p30 H.264 + AAC clips (bars with grain, 8 and
# 4 Mbit/s, a key frame every 2 s) played through the player with an off-screen surface and SDL's
# dummy audio driver, at the clip's size and in a 640x360 preview; CPU per second of media, pictures
# dropped, the largest audio/video clock difference, and seek latency to a shown picture. Beside it,
# the ffmpeg program decoding the same clips at the real rate into the same 32-bit pictures and
# 16-bit sound, with two decoding threads, as the speed reference.
#
#   bench/player_video.sh [BUILD_DIR] [SECONDS]
. "$(dirname "$0")/setup.sh"
if [ ! -x /usr/bin/time ]; then
    apt-get install -y --no-install-recommends time >/dev/null
fi
driver=$(bench_driver zarvex_player_video_bench)
SDL_AUDIODRIVER=dummy "$driver" "$work" "$seconds"

printf 'ffmpeg program, CPU s per s of media:\n'
for clip in 1080p 720p; do
    for size in source 640x360; do
        scale=
        [ "$size" = source ] || scale="-s $size"
        times=$( { /usr/bin/time -f '%U %S' ffmpeg -v error -threads 2 -re -i "$work/$clip.mp4" \
            -pix_fmt bgra $scale -sws_flags bicubic -f rawvideo -y /dev/null \
            -f s16le -ac 2 -y /dev/null; } 2>&1 )
        printf '  %-6s %-9s %s\n' "$clip" "$size" "$(echo "$times" | awk -v s="$seconds" '{ printf "%.3f", ($1 + $2) / s }')"
    done
done
