/*
 * Tests the text helpers. TimeText shows microseconds as clock time, and SizeText scales bytes
 * into units. MediaTypeName names stream types, and CodecDescription describes a codec from its
 * id, tag and name. MetadataValue reads one dictionary entry with a default. The date-time pair
 * converts Unix seconds to and from a day count, where UnixToDateTime(0) is 25569.0 in UTC.
 */
#include "engine/services/text_functions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/services/ff_ptr.h"

namespace zarvex {
namespace {

TEST(TimeTextTest, MicrosecondsAreShownAsTruncatedClockTime) {
    const struct {
        std::int64_t Microseconds;
        const char* Text;
    } cases[] = {
        {3723456789, "01:02:03.456"},    {0, "00:00:00.000"},
        {999, "00:00:00.000"},           {59999999, "00:00:59.999"},
        {360000000000, "100:00:00.000"},  // hours keep all their digits
        {AV_NOPTS_VALUE, "N/A"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TimeText(c.Microseconds), c.Text) << c.Microseconds;
}

TEST(SizeTextTest, EachUnitStartsAboveTheLimitOfThePreviousOne) {
    const struct {
        std::int64_t Bytes;
        const char* Text;
    } cases[] = {
        {0, "0 Byte"},           {1024, "1024 Byte"},     {1025, "1.00 KB"},
        {1048576, "1024.00 KB"}, {1048577, "1.00 MB"},    {1073741824, "1024.00 MB"},
        {1073741825, "1.00 GB"}, {5368709120, "5.00 GB"},  // beyond 32 bits
    };
    for (const auto& c : cases)
        EXPECT_EQ(SizeText(c.Bytes), c.Text) << c.Bytes;
}

TEST(MediaTypeNameTest, NamesEveryStreamType) {
    const struct {
        AVMediaType Type;
        const char* Name;
    } cases[] = {
        {AVMEDIA_TYPE_VIDEO, "Video"},
        {AVMEDIA_TYPE_AUDIO, "Audio"},
        {AVMEDIA_TYPE_DATA, "Data"},
        {AVMEDIA_TYPE_SUBTITLE, "Subtitle"},
        {AVMEDIA_TYPE_ATTACHMENT, "Attachment"},
        {AVMEDIA_TYPE_UNKNOWN, "Unknown"},
        {AVMEDIA_TYPE_NB, "Unknown"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MediaTypeName(c.Type), c.Name) << c.Type;
}

TEST(CodecDescriptionTest, KnownCodecsAndFallbacksForUnknownOnes) {
    const struct {
        AVCodecID Id;
        std::uint32_t Tag;
        const char* Name;
        bool Encoder;
        const char* Text;
    } cases[] = {
        {AV_CODEC_ID_H264, 0, nullptr, false, "h264(H.264 / AVC / MPEG-4 AVC / MPEG-4 part 10)"},
        // VP6 can be decoded but not encoded: the encoder's description falls back to the tag.
        {AV_CODEC_ID_VP6, MKTAG('V', 'P', '6', '0'), nullptr, false, "vp6(On2 VP6)"},
        {AV_CODEC_ID_VP6, MKTAG('V', 'P', '6', '0'), nullptr, true, "VP60 / 0x30365056"},
        {AV_CODEC_ID_MPEG2TS, 0, "ignored", false, "mpeg2ts"},
        {AV_CODEC_ID_NONE, MKTAG('X', 'V', 'I', 'D'), "  mycodec\t", false, "mycodec"},
        {AV_CODEC_ID_NONE, 0, "abcdefghijklmnopqrstuvwxyz0123456789", false,
         "abcdefghijklmnopqrstuvwxyz012345"},
        {AV_CODEC_ID_NONE, MKTAG('X', 'V', 'I', 'D'), "   ", false, "XVID / 0x44495658"},
        {AV_CODEC_ID_NONE, MKTAG('X', 'V', 'I', 'D'), nullptr, false, "XVID / 0x44495658"},
        {AV_CODEC_ID_NONE, 1, nullptr, false, "0x0001"},
        {AV_CODEC_ID_NONE, MKTAG('A', 'B', 'C', 0x7f), nullptr, false, "0x7f434241"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CodecDescription(c.Id, c.Tag, c.Name, c.Encoder), c.Text) << c.Text;
    }
}

TEST(CodecDescriptionTest, ContextWithoutCodecIsDescribedByItsTag) {
    // Allocated with no codec, so only the id and tag set below describe it.
    AVCodecContextPtr context(avcodec_alloc_context3(nullptr));
    ASSERT_TRUE(context);
    context->codec_id = AV_CODEC_ID_NONE;
    context->codec_tag = MKTAG('D', 'I', 'V', '3');
    EXPECT_EQ(CodecDescription(context.get(), false), "DIV3 / 0x33564944");
}

TEST(MetadataValueTest, ReturnsTheValueOrTheDefault) {
    AVDictionary* raw = nullptr;
    ASSERT_GE(av_dict_set(&raw, "title", "Evening Song", 0), 0);
    AVDictionaryPtr metadata(raw);
    EXPECT_EQ(MetadataValue(metadata.get(), "title", "none"), "Evening Song");
    EXPECT_EQ(MetadataValue(metadata.get(), "artist", "none"), "none");
    // A null dictionary gives the default as well.
    EXPECT_EQ(MetadataValue(nullptr, "title", "none"), "none");
}

// Sets the time zone for one test and restores the previous one.
class TimeZoneGuard {
public:
    // tzset makes the C library reread TZ after it changes.
    explicit TimeZoneGuard(const char* zone) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    // Restores the previous TZ, or removes it when none was set.
    ~TimeZoneGuard() {
        if (old_) {
            setenv("TZ", old_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    // Empty when TZ was unset at construction.
    std::optional<std::string> old_;
};

TEST(DateTimeTest, LocalOffsetIsLocalTimeMinusUtc) {
    {
        TimeZoneGuard zone("UTC0");
        EXPECT_DOUBLE_EQ(LocalTimeOffsetDays(), 0.0);
        EXPECT_DOUBLE_EQ(UnixToDateTime(0), 25569.0);
        // 86400 + 43200 seconds is 1.5 days after 25569.0.
        EXPECT_DOUBLE_EQ(UnixToDateTime(86400 + 43200), 25570.5);
    }
    {
        // POSIX zones count west positive: "ZZZ-2" is two hours ahead of UTC.
        TimeZoneGuard zone("ZZZ-2");
        // The offset is in days: 2 hours is 2/24. UnixToDateTime adds it and DateTimeToUnix takes
        // it off again.
        EXPECT_DOUBLE_EQ(LocalTimeOffsetDays(), 2.0 / 24);
        EXPECT_DOUBLE_EQ(UnixToDateTime(0), 25569.0 + 2.0 / 24);
        EXPECT_EQ(DateTimeToUnix(25569.0 + 2.0 / 24), 0);
    }
}

TEST(DateTimeTest, UnixSecondsSurviveTheRoundTrip) {
    // Includes a time just before the Unix epoch and one beyond the 32-bit range.
    for (const std::int64_t seconds : {std::int64_t{0}, std::int64_t{1}, std::int64_t{1700000000},
                                       std::int64_t{-86399}, std::int64_t{4102444799}}) {
        EXPECT_EQ(DateTimeToUnix(UnixToDateTime(seconds)), seconds);
    }
    // Rounded, not truncated: a date-time a little short of a whole second still gives it.
    EXPECT_EQ(DateTimeToUnix(UnixToDateTime(10) - 0.1 / 86400), 10);
}

}  // namespace
}  // namespace zarvex
