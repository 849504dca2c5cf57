// The effect and mark options: what they set, and each bad value refused with its reason.
#include <gtest/gtest.h>

#include "cli/cli_options.h"
#include "cli/effect_options.h"

namespace zarvex::cli {
namespace {

// Parses one command line that sets every effect and mark option, then checks each field of the
// resulting TPaintSettings. The values sit at the ends of their ranges and mix the style words'
// case.
TEST(EffectOptionsTest, EveryOptionSetsItsValue) {
    // '--contrast=-100' shows that a negative value joined by '=' is read as the value, not as a
    // flag. The list ends with the input file name.
    const TParsedCommandLine parsed = ParseCommandLine({"--brightness",
                                                        "0",
                                                        "--contrast=-100",
                                                        "--saturation",
                                                        "512",
                                                        "--exposure",
                                                        "-255",
                                                        "--text-mark",
                                                        "© Zarvex",
                                                        "--text-font",
                                                        "DejaVu Serif",
                                                        "--text-size",
                                                        "24",
                                                        "--text-colour",
                                                        "#FF8000",
                                                        "--text-style",
                                                        "Bold,underline",
                                                        "--text-position",
                                                        "50%,25%",
                                                        "--image-mark",
                                                        "logo.bmp",
                                                        "--image-position",
                                                        "100,0%",
                                                        "--image-alpha",
                                                        "0",
                                                        "--image-style",
                                                        "2",
                                                        "--process-text",
                                                        "--process-image",
                                                        "a.mp4"});
    // An empty Error means every value was accepted. ASSERT stops here, so the field checks never
    // read the result of a failed parse.
    ASSERT_EQ(parsed.Error, "");
    const TPaintSettings& e = parsed.Options.Effects;
    EXPECT_EQ(e.Brightness, 0);
    EXPECT_EQ(e.Contrast, -100);
    EXPECT_EQ(e.Saturation, 512);
    EXPECT_EQ(e.Exposure, -255);
    EXPECT_EQ(e.Text, "© Zarvex");
    // The expected font is built field by field. '#FF8000' is stored as the integer 0xFF8000, and
    // 'Bold,underline' sets only those two flags, so Italic and Strikeout keep their defaults.
    TMarkFont font;
    font.Name = "DejaVu Serif";
    font.Size = 24;
    font.Colour = 0xFF8000;
    font.Bold = font.Underline = true;
    EXPECT_EQ(e.Font, font);
    // TMarkPlace is compared as {0, 0, X, Y}, so the typed 50%,25% lands in the last two fields.
    EXPECT_EQ(e.TextPlace, (TMarkPlace{0, 0, 50, 25}));
    EXPECT_EQ(e.ImagePath, "logo.bmp");
    // '100,0%' gives 100 and 0, so a bare number is read the same as one with a percent sign.
    EXPECT_EQ(e.ImagePlace, (TMarkPlace{0, 0, 100, 0}));
    // Alpha 0 and style 2 are values the refusal cases below bound from the other side: alpha 256
    // and style 3 are refused.
    EXPECT_EQ(e.ImageAlpha, 0);
    EXPECT_EQ(e.ImageStyle, 2);
    EXPECT_TRUE(e.ProcessText && e.ProcessImage);

    // Nothing given: the values a new row has.
    EXPECT_EQ(ParseCommandLine({"a.mp4"}).Options.Effects, TPaintSettings{});
    // Colour names without regard to case; "regular" clears the style.
    const TParsedCommandLine named =
        ParseCommandLine({"--text-mark", "x", "--text-colour", "White", "--text-style", "regular", "a.mp4"});
    // 'White' matches 'white' in the accepted colour names and becomes 0xFFFFFF.
    EXPECT_EQ(named.Options.Effects.Font.Colour, 0xFFFFFFu);
    // ColourText turns a stored colour back into the upper-case #RRGGBB form that --text-colour
    // accepts.
    EXPECT_EQ(ColourText(0xFF8000), "#FF8000");
}

// Tail shared by every colour refusal, listing the accepted forms in the order the message gives
// them.
const std::string kColours =
    " Use #RRGGBB or one of black, maroon, green, olive, navy, purple, teal, gray, silver, red, lime, "
    "yellow, "
    "blue, fuchsia, aqua, white.";
// Tail shared by every position refusal: both coordinates must be percentages from 0 to 100.
const std::string kPosition = " Use X%,Y% with each from 0 to 100 percent of the frame.";

// Each case pairs an argument list with the exact Error text. The text starts with the flag, a
// space and the rejected value, so an empty value gives '--text-mark :' and a single blank gives
// two spaces. Cases cover ends of ranges, fractions, words, a number too large for an int, bad
// colours, styles and positions, and mark options given without their mark.
TEST(EffectOptionsTest, BadValuesAreRefusedWithTheirReason) {
    const struct {
        std::vector<std::string> Args;
        std::string Error;
    } cases[] = {
        {{"--brightness", "513"},
         "--brightness 513: Brightness is not a valid value! Use a whole number from 0 to 512."},
        {{"--brightness", "-1"},
         "--brightness -1: Brightness is not a valid value! Use a whole number from 0 to 512."},
        {{"--brightness", "1.5"},
         "--brightness 1.5: Brightness is not a valid value! Use a whole number from 0 to 512."},
        {{"--contrast", "101"},
         "--contrast 101: Contrast is not a valid value! Use a whole number from -100 to 100."},
        {{"--saturation", "x"},
         "--saturation x: Saturation is not a valid value! Use a whole number from 0 to 512."},
        {{"--exposure", "-256"},
         "--exposure -256: Exposure is not a valid value! Use a whole number from -255 to 512."},
        {{"--exposure", "99999999999"},
         "--exposure 99999999999: Exposure is not a valid value! Use a whole number from -255 to 512."},
        {{"--text-mark", ""}, "--text-mark : an empty value"},
        {{"--text-mark", "x", "--text-font", " "}, "--text-font  : an empty value"},
        {{"--text-mark", "x", "--text-size", "0"},
         "--text-size 0: Font size is not a valid value! Use a whole number of points from 1 to 400."},
        {{"--text-mark", "x", "--text-colour", "#12345"},
         "--text-colour #12345: Colour is not a valid value!" + kColours},
        {{"--text-mark", "x", "--text-colour", "orange"},
         "--text-colour orange: Colour is not a valid value!" + kColours},
        {{"--text-mark", "x", "--text-colour", "#GG0000"},
         "--text-colour #GG0000: Colour is not a valid value!" + kColours},
        {{"--text-mark", "x", "--text-style", "bold,wide"},
         "--text-style bold,wide: Style is not a valid value! Use regular, or bold, italic, underline and "
         "strikeout "
         "joined by commas."},
        {{"--text-mark", "x", "--text-position", "50%"},
         "--text-position 50%: Position is not a valid value!" + kPosition},
        {{"--text-mark", "x", "--text-position", "50%,101%"},
         "--text-position 50%,101%: Position is not a valid value!" + kPosition},
        {{"--text-mark", "x", "--text-position", "-1,5"},
         "--text-position -1,5: Position is not a valid value!" + kPosition},
        {{"--image-mark", "m.bmp", "--image-position", "1,2,3"},
         "--image-position 1,2,3: Position is not a valid value!" + kPosition},
        {{"--image-mark", "m.bmp", "--image-alpha", "256"},
         "--image-alpha 256: Image alpha is not a valid value! Use a whole number from 0 to 255."},
        {{"--image-mark", "m.bmp", "--image-style", "3"},
         "--image-style 3: Style is not a valid value! Use 1 (blend with the alpha) or 2 (multiply)."},
        // A mark's own options without the mark.
        {{"--text-size", "12"}, "--text-size needs --text-mark"},
        {{"--process-text"}, "--process-text needs --text-mark"},
        {{"--image-mark", "m.bmp", "--text-position", "1,1"}, "--text-position needs --text-mark"},
        {{"--image-alpha", "9"}, "--image-alpha needs --image-mark"},
        {{"--text-mark", "x", "--process-image"}, "--process-image needs --image-mark"},
    };
    // Every case gets 'a.mp4' appended, so each argument list has an input file like a real run.
    for (const auto& c : cases) {
        // Every case shares one EXPECT, so the trace prints the failing case's arguments.
        SCOPED_TRACE(testing::PrintToString(c.Args));
        std::vector<std::string> args = c.Args;
        args.push_back("a.mp4");
        // The whole message is compared, so any change in wording fails the case.
        EXPECT_EQ(ParseCommandLine(args).Error, c.Error);
    }
}

}  // namespace
}  // namespace zarvex::cli
