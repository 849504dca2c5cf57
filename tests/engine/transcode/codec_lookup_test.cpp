// Codec look-up by name: the texts of its refusals and the legacy encoder names.

#include <gtest/gtest.h>

#include "engine/services/ffmpeg_exception.h"
#include "engine/transcode/codec_lookup.h"
#include "transcode_test_support.h"

namespace zarvex::test {
namespace {

constexpr int kNormal = FF_COMPLIANCE_NORMAL;
constexpr int kExperimental = FF_COMPLIANCE_EXPERIMENTAL;

// The name of the codec found, or the refusal's text.
std::string LookUp(const std::string& name, AVMediaType type, bool encoder, int strictness,
                   const void* sender) {
    try {
        const AVCodec* codec = FindNamedCodec(name, type, encoder, strictness, sender);
        return codec ? codec->name : "<none>";
    } catch (const FFmpegException& error) {
        return error.what();
    }
}

TEST(CodecLookup, FindsByNameOrSaysWhyNot) {
    const struct {
        std::string Name;
        AVMediaType Type;
        bool Encoder;
        int Strictness;
        std::string Result;
    } cases[] = {
        {"", AVMEDIA_TYPE_VIDEO, true, kNormal, "<none>"},
        {"mpeg4", AVMEDIA_TYPE_VIDEO, true, kNormal, "mpeg4"},
        {"nosuch", AVMEDIA_TYPE_VIDEO, true, kNormal, "Unknown encoder 'nosuch'"},
        {"nosuch", AVMEDIA_TYPE_AUDIO, false, kNormal, "Unknown decoder 'nosuch'"},
        {"mp2", AVMEDIA_TYPE_VIDEO, true, kNormal, "Invalid encoder type 'mp2'"},
        {"h264", AVMEDIA_TYPE_SUBTITLE, false, kNormal, "Invalid decoder type 'h264'"},
        // Only a decoder is left of it, and the legacy table has no substitute.
        {"msmpeg4v1", AVMEDIA_TYPE_VIDEO, true, kNormal, "Unknown encoder 'msmpeg4v1'"},
        {"msmpeg4v1", AVMEDIA_TYPE_VIDEO, false, kNormal, "msmpeg4v1"},
        // Experimental without a usual alternative, and with one.
        {"dca", AVMEDIA_TYPE_AUDIO, true, kNormal,
         "encoder 'dca' is experimental and might produce bad results.\r\n"
         "Add '-strict experimental' if you want to use it."},
        {"opus", AVMEDIA_TYPE_AUDIO, true, kNormal,
         "encoder 'opus' is experimental and might produce bad results.\r\n"
         "Add '-strict experimental' if you want to use it.\r\n"
         "Or use the non experimental encoder 'libopus'."},
        {"sonic", AVMEDIA_TYPE_AUDIO, false, FF_COMPLIANCE_STRICT,
         "decoder 'sonic' is experimental and might produce bad results.\r\n"
         "Add '-strict experimental' if you want to use it."},
        {"opus", AVMEDIA_TYPE_AUDIO, true, kExperimental, "opus"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LookUp(c.Name, c.Type, c.Encoder, c.Strictness, nullptr), c.Result)
            << c.Name << (c.Encoder ? " encoder" : " decoder");
    }
}

// Stored settings name encoders of the older libraries; they are looked up under today's names,
// and the log says so. Decoder names are not touched.
TEST(CodecLookup, LegacyEncoderNamesAreReplacedAndLogged) {
    const struct {
        std::string Name;
        bool Encoder;
        std::string Found;
        std::vector<TLogged> Logged;
    } cases[] = {
        {"libfaac", true, "aac", {{llInfo, "Encoder 'libfaac' is not available, using 'aac' instead"}}},
        // The native vorbis encoder would be refused as experimental.
        {"vorbis",
         true,
         "libvorbis",
         {{llInfo, "Encoder 'vorbis' is not available, using 'libvorbis' instead"}}},
        {"vorbis", false, "vorbis", {}},
        {"aac", true, "aac", {}},
    };
    const int sender = 0;
    for (const auto& c : cases) {
        TLogCapture log(&sender);
        EXPECT_EQ(LookUp(c.Name, AVMEDIA_TYPE_AUDIO, c.Encoder, kNormal, &sender), c.Found) << c.Name;
        EXPECT_EQ(log.Messages(), c.Logged) << c.Name;
    }
}

}  // namespace
}  // namespace zarvex::test
