#!/bin/sh
# Converts a generated 1080p clip with the "HD H.264/MPEG-4 AVC Video" settings (1280x720,
# 6 Mbit/s libx264 with the libx264-mp4 preset, level 4.1, AAC 160 kbit/s 48 kHz stereo) with our
# transcoder and with the ffmpeg program, and prints both wall times. The ffmpeg program is the
# speed reference only; it is installed here when missing.
#
#   bench/hd_h264.sh [BUILD_DIR] [SECONDS]
. "$(dirname "$0")/setup.sh"
driver=$(bench_driver zarvex_transcode_bench)

clip=$work/clip1080.mp4
ffmpeg -v error -f lavfi -i "testsrc2=size=1920x1080:rate=25:duration=$seconds" \
    -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=$seconds" \
    -c:v mpeg4 -q:v 3 -c:a aac -b:a 192k -ac 2 "$clip"

ours=$("$driver" "$clip" "$work/ours.mp4" \
    vcodec=libx264 vpre=libx264-mp4 s=1280x720 b=6000000 maxrate=20000000 bufsize=20000000 \
    level=41 g=250 acodec=aac ab=160000 ar=48000 ac=2)

start=$(date +%s.%N)
ffmpeg -v error -y -i "$clip" -c:v libx264 -s 1280x720 -b:v 6000k -maxrate 20000k -bufsize 20000k \
    -g 250 -keyint_min 25 -sc_threshold 40 -bf 3 -refs 1 -subq 7 -me_range 16 -motion-est umh \
    -trellis 2 -qmin 10 -qmax 51 -qdiff 4 -qcomp 0.6 -i_qfactor 0.71 -b_strategy 1 -coder 1 -level 41 \
    -c:a aac -b:a 160k -ar 48000 -ac 2 "$work/ffmpeg.mp4"
end=$(date +%s.%N)
theirs=$(echo "$end - $start" | bc)

printf 'HD H.264, %s s of 1080p25 to 1280x720:\n' "$seconds"
printf '  zarvex  %6.2f s  (%s bytes)\n' "$ours" "$(stat -c %s "$work/ours.mp4")"
printf '  ffmpeg  %6.2f s  (%s bytes)\n' "$theirs" "$(stat -c %s "$work/ffmpeg.mp4")"
