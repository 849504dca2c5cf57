/*
 * Supplies the fixed usage text of the command-line converter: its synopsis, the options grouped
 * by purpose with their ranges and defaults, and the exit statuses. The text is one raw string
 * literal returned as a pointer to static storage, so callers neither free nor copy it. Its stated
 * ranges mirror the checks made elsewhere, such as 1 to 400 points for --text-size and the 1 or 2
 * accepted by --image-style. A change to a checked range or default therefore needs the matching
 * line here changed as well, or the help will promise values the parser refuses.
 */
#include "cli/command_line.h"

namespace zarvex::cli {

// The raw string starts right after its opening delimiter, so the text begins with "Usage:" with
// no leading newline, and it ends with a newline just before the closing delimiter. Nothing inside
// needs escaping, not even the quoted "as source" values or backslashes. Descriptions are lined up
// with spaces, and long ones continue on lines indented to the same column, so an added option
// should keep that layout to stay readable in a terminal.
const char* HelpText() {
    return R"(Usage: zarvex-cli [options] FILE...
Convert media files with Zarvex's output profiles, without the window.

Profile and output:
  --profile CODE|CAPTION  profile to use (default: the one chosen in the window)
  -o, --output DIR        output folder (default: the window's output folder)
  --list-profiles         print the code and caption of every profile
  --print-job             print each file's job as JSON; convert, create and save nothing

Choices for this run (checked as the option panel checks them; zero, negative, malformed
and out-of-range values are refused):
  --size WxH              frame size, 1 to 8192 each (odd ones made even), or "as source"
  --video-bitrate KBPS    video bit rate, 1 to 100000, or "as source"
  --frame-rate FPS        one of the profile's frame rates
  --video-encoder NAME    one of the profile's video encoders (e.g. h264)
  --zoom full|lbox|pan    full screen, letterbox, or pan and scan
  --audio-encoder NAME    one of the profile's audio encoders (e.g. aac)
  --audio-bitrate KBPS    audio bit rate, 1 to 1536 (decimals allowed), or "as source"
  --sample-rate HZ        one of the profile's rates, 8000 to 192000, or "as source"
  --channels 1|2|"as source"
  --volume PERCENT        one of the profile's volumes (e.g. 150 or 150%)
  --save                  also store these choices (and --profile, -o) for the window

Per file:
  --trim START[,LENGTH]   convert from START for LENGTH (seconds or H:MM:SS.mmm); a
                          LENGTH past the end converts to the end, as the Trim
                          window stores it
  --crop T,L,B,R          crop margins in source pixels: top, left, bottom, right,
                          each made even as the Crop window makes it
  --keep-source-size      keep the source size when the frame size cannot be used
                          (otherwise 320x240)

Effects and marks (painted into every frame at the source's size, before crop and scale):
  --brightness N          gain, 0 to 512 (255 as the window's neutral value; 256 exactly none)
  --contrast N            -100 to 100, around level 170 (default 0)
  --saturation N          0 (grey) to 512 (default 255)
  --exposure N            -255 (darker) to 512 (lighter), 0 off
  --text-mark TEXT        draw TEXT on one line, glyphs only
  --text-font NAME        its font (default "MS Sans Serif", or what the system has for it)
  --text-size POINTS      1 to 400 points at 96 dpi (default 8)
  --text-colour COLOUR    #RRGGBB or black, white, red, yellow, blue, ... (default black)
  --text-style STYLES     bold, italic, underline, strikeout joined by commas, or regular
  --text-position X%,Y%   its top-left corner in percent of the frame (default 0%,0%)
  --image-mark FILE       lay a bitmap (.bmp) file over the picture
  --image-position X%,Y%  its top-left corner in percent of the frame (default 0%,0%)
  --image-alpha N         its opacity in style 1, 0 to 255 (default 168)
  --image-style 1|2       1 blends with the alpha, 2 multiplies (white leaves the picture)
  --process-text          the effects change the text mark too (drawn before them)
  --process-image         the effects change the image mark too

Running:
  --jobs N                convert up to N files at once (default 1)
  --json                  one JSON line per progress report, per file ("done", with "output" and
                          "status") and for the summary; invalid UTF-8 in names becomes U+FFFD
  --settings FILE         settings file to read (default: the window's)
  --profile-file FILE     profile file to read (default: the one shipped with the program)
  -h, --help              show this help

Exit status: 0 when every file converted, 1 when any failed, 2 for bad usage.
)";
}

}  // namespace zarvex::cli
