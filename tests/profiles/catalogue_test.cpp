/*
 * Checks the fixed catalogue: a code names a profile as group times 100 plus position, lookups
 * past a group's end or past the last group give nothing, and all 121 captions are distinct.
 */
#include "profiles/catalogue.h"

#include <gtest/gtest.h>

#include <set>

namespace zarvex {
namespace {

TEST(CatalogueTest, CodesNameTheirProfiles) {
    const struct {
        int Code;
        const char* Caption;  // nullptr: no profile
    } cases[] = {
        {0, "iPod Video MPEG-4 (*.mp4)"},
        {1301, "Nitendeo Wii MOV Video (*.mov)"},
        {2201, "DVD - PAL MPEG-2 Moive (*.mpg)"},
        {2706, "AC-3 Audio Codec (*.ac3)"},
        {1302, nullptr},  // past the end of a group
        {2800, nullptr},  // past the last group
        {-1, nullptr},
    };
    // 1302 is one past group 13's two profiles, and 2800 would be a 29th group.
    for (const auto& c : cases) {
        const std::optional<std::string_view> caption = ProfileCaption(c.Code);
        if (c.Caption)
            EXPECT_EQ(caption, c.Caption) << c.Code;
        else
            EXPECT_FALSE(caption) << c.Code;
    }
    EXPECT_EQ(ProfileSection(2201), "formatInfo2201");
}

TEST(CatalogueTest, HoldsTwentyEightGroupsOf121DistinctProfiles) {
    ASSERT_EQ(CatalogueGroups().size(), 28u);
    const std::vector<int> codes = CatalogueProfileCodes();
    std::set<std::string_view> captions;
    for (int code : codes)
        captions.insert(ProfileCaption(code).value_or(""));
    EXPECT_EQ(codes.size(), 121u);
    EXPECT_EQ(captions.size(), 121u) << "a stored caption must lead back to one profile";
    EXPECT_EQ(codes.back(), 2706);
}

}  // namespace
}  // namespace zarvex
