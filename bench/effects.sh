#!/bin/sh
# The price of the colour effects and marks: converts a generated 720p clip with the "HD H.264/MPEG-4
# AVC Video" profile (1280x720, libx264) with zarvex-cli, once plain and once with all four colour
# effects, a text mark and an image mark, and with the ffmpeg program doing the equivalent with its
# own filters (eq, drawtext, overlay) and the same encoder settings. Three rounds side by side; the
# median wall time of each and the two ratios are printed. The ffmpeg program is the speed
# reference only; it is installed here when missing.
#
#   bench/effects.sh [BUILD_DIR] [SECONDS]
. "$(dirname "$0")/setup.sh"
cli=$(bench_driver zarvex-cli)
profiles=$(dirname "$cli")/zarvexaudioformat.ini

clip=$work/clip720.mp4
ffmpeg -v error -f lavfi -i "testsrc2=size=1280x720:rate=25:duration=$seconds" \
    -f lavfi -i "sine=frequency=440:sample_rate=48000:duration=$seconds" \
    -c:v mpeg4 -q:v 3 -c:a aac -b:a 192k -ac 2 "$clip"
logo=$work/logo.bmp
ffmpeg -v error -f lavfi -i "testsrc=size=200x100:rate=1" -frames:v 1 -pix_fmt bgr24 "$logo"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf

# Brightness 300/256, contrast 20, saturation 330/256, exposure 60; white bold text at 5 %, 5 %
# (36 points at 96 dpi: 48 pixels); the image at 78 %, 78 % with alpha 168.
filters="eq=brightness=0.06:contrast=1.2:saturation=1.3:gamma=1.2,
drawtext=fontfile=$font:text=Zarvex:fontsize=48:fontcolor=white:x=64:y=36[v];
[1:v]format=rgba,colorchannelmixer=aa=0.66[logo];[v][logo]overlay=x=998:y=561"

now() { date +%s.%N; }
ours() {  # extra zarvex-cli arguments
    rm -rf "$work/out"
    start=$(now)
    "$cli" --settings "$work/settings.ini" --profile-file "$profiles" -o "$work/out" --profile 2102 \
        --size 1280x720 "$@" "$clip" >/dev/null
    echo "$(now) - $start" | bc
}
theirs() {  # 1: with the filters
    start=$(now)
    if [ "$1" = 1 ]; then
        set -- -i "$logo" -filter_complex "[0:v]$(echo "$filters" | tr -d '\n')"
    else
        set --
    fi
    ffmpeg -v error -y -i "$clip" "$@" -c:v libx264 -s 1280x720 -b:v 6000k -maxrate 20000k -bufsize 20000k \
        -g 250 -keyint_min 25 -sc_threshold 40 -bf 3 -refs 1 -subq 7 -me_range 16 -motion-est umh \
        -trellis 2 -qmin 10 -qmax 51 -qdiff 4 -qcomp 0.6 -i_qfactor 0.71 -b_strategy 1 -coder 1 -level 41 \
        -c:a aac -b:a 160k -ar 48000 -ac 2 "$work/ffmpeg.mp4"
    echo "$(now) - $start" | bc
}
median() { printf '%s\n' "$@" | sort -n | sed -n 2p; }

plain="" painted="" reference="" filtered=""
for round in 1 2 3; do
    plain="$plain $(ours)"
    painted="$painted $(ours --brightness 300 --contrast 20 --saturation 330 --exposure 60 \
        --text-mark Zarvex --text-font "DejaVu Sans" --text-size 36 --text-style bold --text-colour white \
        --text-position 5%,5% --image-mark "$logo" --image-position 78%,78% --image-alpha 168)"
    reference="$reference $(theirs 0)"
    filtered="$filtered $(theirs 1)"
done
# shellcheck disable=SC2086
p=$(median $plain) e=$(median $painted) r=$(median $reference) f=$(median $filtered)

printf 'Effects and marks, %s s of 720p25 with HD H.264 (median of 3; all runs: plain%s, painted%s):\n' \
    "$seconds" "$plain" "$painted"
printf '  zarvex plain              %6.2f s\n' "$p"
printf '  zarvex effects and marks  %6.2f s   %.3f x plain (goal <= 1.15)\n' "$e" "$(echo "$e / $p" | bc -l)"
printf '  ffmpeg plain              %6.2f s\n' "$r"
printf '  ffmpeg eq+drawtext+overlay %5.2f s   zarvex/ffmpeg with effects %.3f\n' "$f" "$(echo "$e / $f" | bc -l)"
