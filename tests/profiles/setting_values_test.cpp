/*
 * Tests the parsers that turn setting texts into values. WholeValue and NumericValue take a text
 * only when all of it is one number. KbitTextToBits turns a positive kbit text into whole bits.
 * VolumeScale gives no scale for "256" and throws std::invalid_argument on any text that is not an
 * integer.
 */
#include "profiles/setting_values.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zarvex {
namespace {

TEST(SettingValuesTest, WholeAndNumericTexts) {
    EXPECT_EQ(WholeValue("768"), 768);
    EXPECT_EQ(WholeValue("-5"), -5);
    EXPECT_EQ(WholeValue("+5"), 5);
    // Stacked signs, hex, a leading blank, a decimal point and a value too large for int all yield
    // no value.
    for (const char* text : {"", "1.5", "12a", " 12", "as source", "99999999999", "+-5", "0x10"})
        EXPECT_FALSE(WholeValue(text)) << '"' << text << '"';

    EXPECT_EQ(NumericValue("29.97"), 29.97);
    EXPECT_EQ(NumericValue("25"), 25.0);
    EXPECT_EQ(NumericValue("1e2"), 100.0);
    for (const char* text : {"", "abc", "1.5.2", "inf", "nan", "29,97"})
        EXPECT_FALSE(NumericValue(text)) << '"' << text << '"';
}

TEST(SettingValuesTest, KbitTextsRoundToWholeBits) {
    // Each kbit text is multiplied by 1000 and rounded, so "7.95" gives 7950 and "1.5" gives 1500;
    // zero, negative, non-numeric and too large texts give no value.
    const struct {
        const char* Text;
        std::optional<int> Bits;
    } cases[] = {
        {"96", 96000},      {"1.5", 1500},         {"12.2", 12200},           {"7.95", 7950},
        {"4.75", 4750},     {"0", std::nullopt},   {"-64", std::nullopt},     {"as source", std::nullopt},
        {"", std::nullopt}, {"abc", std::nullopt}, {"9999999", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KbitTextToBits(c.Text), c.Bits) << '"' << c.Text << '"';
}

TEST(SettingValuesTest, VolumeScaleLeavesUnchangedVolumeAloneAndRefusesNonNumbers) {
    EXPECT_FALSE(VolumeScale("256"));
    EXPECT_EQ(VolumeScale("128"), 128);
    EXPECT_EQ(VolumeScale("3"), 3);
    EXPECT_EQ(VolumeScale("1024"), 1024);
    // Each refused text must throw, with the message quoting the text.
    for (const char* text : {"abc", "", "1.5", "100%"}) {
        try {
            VolumeScale(text);
            ADD_FAILURE() << '"' << text << "\" was taken";
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(error.what(), "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

}  // namespace
}  // namespace zarvex
