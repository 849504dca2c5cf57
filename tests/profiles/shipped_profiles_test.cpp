// Checks the profile file that ships with the program against the catalogue, the option tables
// and the encoders and containers of the FFmpeg libraries the program runs on.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <set>

#include "engine/services/codec_substitutes.h"
#include "profiles/catalogue.h"
#include "profiles/option_tables.h"
#include "profiles/profile_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace zarvex {
namespace {

using Profiles = std::map<int, TProfileSection>;

// Reads each catalogue profile's section from the shipped file once, on first use, and keeps the
// map for every later test.
const Profiles& Shipped() {
    static const Profiles profiles = [] {
        Profiles read;
        const TProfileFile file(ZARVEX_PROFILE_FILE);
        // Every catalogue code gets an entry, in code order.
        for (int code : CatalogueProfileCodes())
            read[code] = file.Read(code);
        return read;
    }();
    return profiles;
}

// Code and caption for trace messages, with "?" when the code has no caption.
std::string Trace(int code) {
    return std::to_string(code) + " " + std::string(ProfileCaption(code).value_or("?"));
}

// True only when all of the text is one integer within long long range; from_chars accepts no
// leading blank or plus sign, so " 5" and "+5" fail.
bool IsWhole(std::string_view text, long long& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

bool IsPositiveWhole(std::string_view text) {
    long long value = 0;
    return IsWhole(text, value) && value > 0;
}

// The same whole-text rule for a double; an out-of-range value, or one not above 0 such as "0" or
// "-1", fails.
bool IsPositiveNumber(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size() && value > 0;
}

// Width and height around the first 'x' must both be positive and even: "640x480" passes, while
// "321x241" and "x240" fail.
bool IsEvenSize(std::string_view text) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    long long width = 0, height = 0;
    return IsWhole(text.substr(0, x), width) && IsWhole(text.substr(x + 1), height) && width > 0 &&
           height > 0 && width % 2 == 0 && height % 2 == 0;
}

// The engine opens these codec names under the names today's libraries give them.
const AVCodec* Encoder(const std::string& codec) {
    // Null when the library has no encoder by that name.
    return avcodec_find_encoder_by_name(CurrentEncoderName(codec).c_str());
}

// Null when the list has no preselection, when the entry names no codec, or when the library lacks
// the encoder.
const AVCodec* PreselectedEncoder(const TProfileSection& profile, TProfileList list) {
    const std::optional<std::string> entry = profile.PreselectedEntry(list);
    if (!entry) return nullptr;
    const std::optional<std::string> codec =
        list == TProfileList::VideoEncoder ? VideoEncoderCodec(*entry) : AudioEncoderCodec(*entry);
    return codec ? Encoder(*codec) : nullptr;
}

// The muxer a file of this profile is written with: the one "Format" names, else the one the
// extension leads to (disc targets and presets such as "ps3" name none).
const AVOutputFormat* Muxer(const TProfileSection& profile) {
    if (const AVOutputFormat* named = av_guess_format(profile.Format.c_str(), nullptr, nullptr)) return named;
    // A dummy file name lets av_guess_format choose by the extension alone.
    return av_guess_format(nullptr, ("out." + profile.FileExt).c_str(), nullptr);
}

// Rates written 29.97, 23.976 or 14.985 stand for the NTSC rates 30000/1001, 24000/1001, ...
AVRational FrameRate(const std::string& entry) {
    // Worked example: "29.97" gives ntsc 29.99997, within 0.01 of 30, while 29.97 itself is not
    // whole, so the result is 30000/1001. "25" gives 25.025, off by 0.025, so av_d2q gives 25/1.
    // AsSource counts as 25.
    const double rate = entry == AsSource ? 25 : std::stod(entry);
    const double ntsc = rate * 1.001;
    if (std::abs(ntsc - std::round(ntsc)) < 0.01 && std::abs(rate - std::round(rate)) > 0.01)
        return {static_cast<int>(std::round(ntsc)) * 1000, 1001};
    return av_d2q(rate, 100000);
}

using TContext = std::unique_ptr<AVCodecContext, void (*)(AVCodecContext*)>;

// The deleter adapts avcodec_free_context, which takes the pointer's address, so the context is
// freed wherever the holder goes out of scope.
TContext Context(const AVCodec* codec) {
    return TContext(avcodec_alloc_context3(codec),
                    [](AVCodecContext* context) { avcodec_free_context(&context); });
}

// Whether the encoder accepts the profile's preselected frame size, rate and bit rate in one of
// its pixel formats ("as source" stands in as 320x240 at 25 frames/s and 1 Mbit/s).
bool OpensVideo(const AVCodec* codec, const TProfileSection& profile) {
    const std::string size = profile.PreselectedEntry(TProfileList::VideoSize).value_or("");
    const std::string bitRate = profile.PreselectedEntry(TProfileList::VideoBitRate).value_or("");
    const AVRational rate = FrameRate(profile.PreselectedEntry(TProfileList::FrameRate).value_or("25"));
    // Encoders that list no pixel formats are tried with yuv420p alone.
    const AVPixelFormat fallback[] = {AV_PIX_FMT_YUV420P, AV_PIX_FMT_NONE};
    for (const AVPixelFormat* format = codec->pix_fmts ? codec->pix_fmts : fallback;
         *format != AV_PIX_FMT_NONE; ++format) {
        // Each try gets a fresh context.
        TContext context = Context(codec);
        context->width = 320;
        context->height = 240;
        // sscanf leaves the 320x240 start values in place for any field it cannot read.
        if (size != AsSource) std::sscanf(size.c_str(), "%dx%d", &context->width, &context->height);
        context->framerate = rate;
        // The time base is one frame, 1001/30000 for 29.97.
        context->time_base = av_inv_q(rate);
        // Entries are in kbit, so "768" becomes 768000.
        context->bit_rate = bitRate == AsSource ? 1000000 : std::stoll(bitRate) * 1000;
        context->pix_fmt = *format;
        // The first format that opens ends the search; if every format fails, the result is false.
        if (avcodec_open2(context.get(), codec, nullptr) == 0) return true;
    }
    return false;
}

// Whether the encoder accepts the preselected sample rate, channels and bit rate ("as source"
// stands in as 44100 Hz stereo, and no bit rate).
bool OpensAudio(const AVCodec* codec, const TProfileSection& profile) {
    const std::string sampleRate = profile.PreselectedEntry(TProfileList::SampleRate).value_or("");
    const std::string bitRate = profile.PreselectedEntry(TProfileList::AudioBitRate).value_or("");
    const std::string channels =
        ChannelSetting(profile.PreselectedEntry(TProfileList::Channel).value_or("")).value_or("");
    TContext context = Context(codec);
    context->sample_rate = sampleRate == AsSource ? 44100 : std::stoi(sampleRate);
    // The default layout for that many channels, with two for AsSource.
    av_channel_layout_default(&context->ch_layout, channels == AsSource ? 2 : std::stoi(channels));
    // The encoder's first listed sample format, else signed 16-bit.
    context->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    // Kbit may be fractional, so "96.5" becomes 96500; AsSource leaves the context's own value.
    if (bitRate != AsSource) context->bit_rate = static_cast<std::int64_t>(std::stod(bitRate) * 1000);
    // One tick per sample.
    context->time_base = {1, context->sample_rate};
    return avcodec_open2(context.get(), codec, nullptr) == 0;
}

TEST(ShippedProfilesTest, HoldsOneSectionForEachCatalogueProfile) {
    std::set<std::string> extra;
    std::ifstream file(ZARVEX_PROFILE_FILE);
    ASSERT_TRUE(file) << ZARVEX_PROFILE_FILE;
    // Each line starting with '[' is taken as a section header.
    for (std::string line; std::getline(file, line);)
        if (line.starts_with('[')) extra.insert(line);
    std::string missing;
    for (int code : CatalogueProfileCodes())
        if (extra.erase("[" + ProfileSection(code) + "]") == 0) missing += " " + ProfileSection(code);
    EXPECT_EQ(missing, "");
    for (const std::string& section : extra)
        ADD_FAILURE() << section << " belongs to no profile";
}

TEST(ShippedProfilesTest, ExtensionContainerAndOfferedStreamsSuitTheCaption) {
    for (const auto& [code, profile] : Shipped()) {
        SCOPED_TRACE(Trace(code));
        const std::string_view caption = *ProfileCaption(code);
        EXPECT_TRUE(caption.ends_with("(*." + profile.FileExt + ")"));
        EXPECT_NE(profile.Format, "null");
        EXPECT_NE(Muxer(profile), nullptr);
        // Codes in the 2700s are audio-only: 2700 / 100 is 27. Those offer no video lists, and all
        // others must offer every one.
        const bool audioOnly = code / 100 == 27;
        EXPECT_EQ(profile.Offers(TProfileList::VideoEncoder), !audioOnly);
        EXPECT_TRUE(profile.Offers(TProfileList::AudioEncoder));
        for (TProfileList list :
             {TProfileList::VideoSize, TProfileList::VideoBitRate, TProfileList::FrameRate})
            EXPECT_EQ(profile.Offers(list), !audioOnly) << ProfileListKeys(list).List;
    }
}

TEST(ShippedProfilesTest, EntriesAreValuesOfTheirKindAndPreselectionsLieInsideTheirLists) {
    // Wraps a check so that an AsSource entry passes as well.
    const auto asSourceOr = [](bool (*check)(std::string_view)) {
        return [check](const std::string& entry) { return entry == AsSource || check(entry); };
    };
    const std::map<TProfileList, std::function<bool(const std::string&)>> valid = {
        {TProfileList::VideoSize, asSourceOr(IsEvenSize)},
        {TProfileList::VideoBitRate, asSourceOr(IsPositiveWhole)},
        {TProfileList::FrameRate, asSourceOr(IsPositiveNumber)},
        {TProfileList::VideoEncoder, [](const std::string& e) { return VideoEncoderCodec(e).has_value(); }},
        {TProfileList::AudioBitRate, asSourceOr(IsPositiveNumber)},
        {TProfileList::SampleRate, asSourceOr(IsPositiveWhole)},
        {TProfileList::AudioEncoder, [](const std::string& e) { return AudioEncoderCodec(e).has_value(); }},
        {TProfileList::Channel, [](const std::string& e) { return ChannelSetting(e).has_value(); }},
        {TProfileList::Volume, [](const std::string& e) { return VolumeSetting(e).has_value(); }},
    };
    for (const auto& [code, profile] : Shipped()) {
        SCOPED_TRACE(Trace(code));
        for (const auto& [list, isValid] : valid) {
            // Lists the profile does not offer are skipped; each offered list needs valid entries
            // and a preselection.
            if (!profile.Offers(list)) continue;
            const char* key = ProfileListKeys(list).List;
            for (const std::string& entry : profile.Entries(list))
                EXPECT_TRUE(isValid(entry)) << key << " \"" << entry << '"';
            EXPECT_TRUE(profile.PreselectedEntry(list)) << ProfileListKeys(list).Preselected;
        }
    }
}

TEST(ShippedProfilesTest, EveryEncoderExistsAndFitsTheContainer) {
    for (const auto& [code, profile] : Shipped()) {
        SCOPED_TRACE(Trace(code));
        const AVOutputFormat* muxer = Muxer(profile);
        ASSERT_NE(muxer, nullptr);
        const std::pair<TProfileList, AVMediaType> lists[] = {
            {TProfileList::VideoEncoder, AVMEDIA_TYPE_VIDEO},
            {TProfileList::AudioEncoder, AVMEDIA_TYPE_AUDIO}};
        for (const auto& [list, type] : lists) {
            for (const std::string& entry : profile.Entries(list)) {
                const std::optional<std::string> codec =
                    type == AVMEDIA_TYPE_VIDEO ? VideoEncoderCodec(entry) : AudioEncoderCodec(entry);
                const AVCodec* encoder = codec ? Encoder(*codec) : nullptr;
                // ASSERT returns from the test, so a missing encoder ends the checks for every
                // later profile too.
                ASSERT_NE(encoder, nullptr) << '"' << entry << '"';
                // The encoder's media type must match the list it came from.
                EXPECT_EQ(encoder->type, type) << entry;
                // 0 means the muxer refuses the codec; a negative answer means it cannot tell.
                EXPECT_NE(avformat_query_codec(muxer, encoder->id, FF_COMPLIANCE_NORMAL), 0)
                    << entry << " in " << muxer->name;
            }
        }
    }
}

TEST(ShippedProfilesTest, PreselectedEntriesOpenThePreselectedEncoders) {
    // Silences the library's log during the many opens that are expected to fail.
    av_log_set_level(AV_LOG_QUIET);
    for (const auto& [code, profile] : Shipped()) {
        SCOPED_TRACE(Trace(code));
        // A profile without a preselected video encoder skips the video check, but every profile
        // must preselect an audio encoder that opens.
        if (const AVCodec* video = PreselectedEncoder(profile, TProfileList::VideoEncoder)) {
            EXPECT_TRUE(OpensVideo(video, profile)) << video->name;
        }
        const AVCodec* audio = PreselectedEncoder(profile, TProfileList::AudioEncoder);
        ASSERT_NE(audio, nullptr);
        EXPECT_TRUE(OpensAudio(audio, profile)) << audio->name;
    }
}

TEST(ShippedProfilesTest, H264ParametersComeWithTheH264EncoderOnly) {
    for (const auto& [code, profile] : Shipped()) {
        SCOPED_TRACE(Trace(code));
        const std::vector<std::string> encoders = profile.Entries(TProfileList::VideoEncoder);
        // A profile counts as H.264 when "h264" is among its video encoder entries.
        const bool h264 = std::find(encoders.begin(), encoders.end(), "h264") != encoders.end();
        // Keys and values share an index. Without h264 every value must be empty; with it,
        // paraBitExact is true or false, paraCoder is 0 or 1, and the rest are positive integers.
        for (std::size_t i = 0; i < H264ParameterKeys.size(); ++i) {
            const std::string key = H264ParameterKeys[i];
            const std::string& value = profile.H264Parameters[i];
            long long number = 0;
            if (!h264)
                EXPECT_EQ(value, "") << key;
            else if (key == "paraBitExact")
                EXPECT_TRUE(value == "true" || value == "false") << key << "=" << value;
            else if (key == "paraCoder")
                EXPECT_TRUE(IsWhole(value, number) && number >= 0 && number <= 1) << key << "=" << value;
            else
                EXPECT_TRUE(IsPositiveWhole(value)) << key << "=" << value;
        }
        // Baseline Profile players cannot decode CABAC.
        if (h264 && profile.Format == "ipod") {
            EXPECT_EQ(profile.H264Parameters[6], "0");
        }
    }
}

}  // namespace
}  // namespace zarvex
