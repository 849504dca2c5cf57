/*
 * Tests presets for the libx264 encoder and others. Built-in presets are found by full name or by
 * a short name joined to the kind's codec. Preset files are applied line by line, and old libx264
 * option names are translated to the encoder's current private options. TPresetFile writes a
 * temporary preset file for one test and removes it afterwards. PreparedLibx264 builds a libx264
 * context and lets the options prepare it. A parameterized suite opens libx264 once with each
 * built-in preset.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/options/builtin_presets.h"
#include "engine/options/task_options.h"
#include "engine/services/codec_lock.h"
#include "options_test_support.h"

extern "C" {
#include <libavutil/opt.h>
}

namespace zarvex {
namespace {

using test::OptionInt;
using test::OptionText;
using test::RefusalOf;
using test::TLogCapture;

// A preset file in the test's temporary folder, removed afterwards.
class TPresetFile {
public:
    // The object's address makes the file name unique among the objects alive at the same time.
    explicit TPresetFile(const std::string& text)
        : path_(std::filesystem::temp_directory_path() /
                ("zarvex_preset_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".ffpreset")) {
        // Binary mode writes the text byte for byte, so the \r and \r\n line endings under test
        // reach the file unchanged.
        std::ofstream(path_, std::ios::binary) << text;
    }
    ~TPresetFile() { std::filesystem::remove(path_); }
    std::string Path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

AVCodecContextPtr PreparedLibx264(const TTaskOptions& options) {
    AVCodecContextPtr encoder(avcodec_alloc_context3(avcodec_find_encoder_by_name("libx264")));
    // PrepareEncoder is applied to the fresh context, so its private data reflects the kept
    // options.
    options.PrepareEncoder(encoder.get());
    return encoder;
}

class BuiltinPresetTest : public testing::TestWithParam<std::string> {
protected:
    TLogCapture log_;
};

// Each built-in preset, old vocabulary and all, must give an encoder that opens.
TEST_P(BuiltinPresetTest, OpensLibx264) {
    TTaskOptions options;
    options.Apply("vcodec", "libx264");
    options.Apply("vpre", GetParam());

    AVCodecContextPtr encoder = PreparedLibx264(options);
    encoder->width = 320;
    encoder->height = 240;
    encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    encoder->time_base = {1, 25};
    encoder->framerate = {25, 1};
    int opened = 0;
    {
        // The codec lock is held only around avcodec_open2.
        TCodecLockGuard guard(CodecLock());
        opened = avcodec_open2(encoder.get(), encoder->codec, nullptr);
    }
    EXPECT_EQ(opened, 0);
    // The message is built only when the check fails, so front() is read only when a problem
    // exists.
    EXPECT_TRUE(log_.Problems().empty()) << log_.Problems().front();
}

std::vector<std::string> BuiltinPresetNames() {
    std::vector<std::string> names;
    for (const TBuiltinPreset& preset : BuiltinPresets())
        names.emplace_back(preset.Name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(All, BuiltinPresetTest, testing::ValuesIn(BuiltinPresetNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             // Test names may contain only letters, digits and '_', so every other
                             // character becomes '_': "libx264-hq" gives "libx264_hq".
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

class PresetTest : public testing::Test {
protected:
    TLogCapture log_;
    TTaskOptions options_;
};

TEST_F(PresetTest, ThereAreFortyBuiltinPresets) {
    EXPECT_EQ(BuiltinPresets().size(), 40u);
}

TEST_F(PresetTest, FindsBuiltinsByNameOrForTheKindsCodec) {
    struct TCase {
        const char* Kind;
        const char* Name;
        const char* VideoCodec;
        std::string Refusal;  // empty: found
    };
    // Full names match without regard to case; a short name is joined to the kind's codec, so vpre
    // "hq" with libx264 finds libx264-hq. apre uses the audio codec, and fpre always reads a file.
    const TCase cases[] = {
        {"vpre", "libx264-hq", "", ""},
        {"vpre", "LIBX264-HQ", "", ""},
        {"vpre", "hq", "libx264", ""},
        {"vpre", "Max", "libx264", ""},
        {"vpre", "hq", "", "Preset \"hq\" not found"},
        {"apre", "hq", "libx264", "Preset \"hq\" not found"},                  // the audio codec is asked
        {"fpre", "libx264-hq", "libx264", "Preset \"libx264-hq\" not found"},  // always a file
    };
    for (const TCase& item : cases) {
        SCOPED_TRACE(std::string(item.Kind) + " " + item.Name);
        TTaskOptions options;
        if (*item.VideoCodec) options.Apply("vcodec", item.VideoCodec);
        const std::string refusal = RefusalOf([&] { options.Apply(item.Kind, item.Name); });
        EXPECT_EQ(refusal, item.Refusal.empty() ? "<no exception>" : item.Refusal);
        if (item.Refusal.empty()) {
            // A preset that was found must have set at least one generic option.
            EXPECT_FALSE(options.Generic().SetNames().empty());
        }
    }
}

TEST_F(PresetTest, AppliesAFileLineByLine) {
    // The text mixes \r\n, \r and \n endings, blank lines and spaces around the name, the '=' and
    // the value; each line is trimmed and applied like a separate Apply.
    const TPresetFile file("\r\n  vcodec = libx264 \r\n\r\ng=33\rcoder=0\n\n");
    options_.Apply("fpre", file.Path());
    EXPECT_EQ(options_.State().VideoCodecName, "libx264");
    EXPECT_EQ(options_.Generic().CodecTemplate(AVMEDIA_TYPE_VIDEO)->gop_size, 33);
    EXPECT_EQ(OptionInt(PreparedLibx264(options_)->priv_data, "coder"), 0);
}

TEST_F(PresetTest, RefusesBadLinesNamingTheLineAsWritten) {
    struct TCase {
        std::string Text;
        std::string Refusal;  // after "<file>: "
    };
    // Each refusal quotes the line as written; the unknown-option form adds the name and value it
    // was parsed to, with directpred already translated to direct-pred.
    const TCase cases[] = {
        {"g=", "Invalid syntax: \"g=\""},
        {"=12", "Invalid syntax: \"=12\""},
        {"g", "Invalid syntax: \"g\""},
        {"no_such_option=1",
         "Invalid option or argument: \"no_such_option=1\", parsed as \"no_such_option\" = \"1\""},
        {"vcodec=libx264\ndirectpred=sideways",
         "Invalid option or argument: \"directpred=sideways\", parsed as \"direct-pred\" = \"sideways\""},
    };
    for (const TCase& item : cases) {
        SCOPED_TRACE(item.Text);
        const TPresetFile file(item.Text);
        TTaskOptions options;
        // The refusal is prefixed by the preset file's path.
        EXPECT_EQ(RefusalOf([&] { options.Apply("fpre", file.Path()); }), file.Path() + ": " + item.Refusal);
    }
}

// The old libx264 vocabulary reaches today's libx264 options.
TEST_F(PresetTest, TranslatesTheOldLibx264Vocabulary) {
    options_.Apply("vcodec", "libx264");
    // ultrafast is given in the old vocabulary; the checks below read the translated values from
    // the encoder's private data.
    options_.Apply("vpre", "ultrafast");
    AVCodecContextPtr encoder = PreparedLibx264(options_);

    struct TCase {
        const char* Name;
        std::int64_t Value;
    };
    const TCase numbers[] = {
        {"coder", 0},       {"me_method", 0 /* dia */},  {"sc_threshold", 0}, {"b_strategy", 0},
        {"direct-pred", 1}, {"b-pyramid", 0 /* none */}, {"weightb", 0},      {"mixed-refs", 0},
        {"8x8dct", 0},      {"fast-pskip", 1},           {"mbtree", 0},
    };
    for (const TCase& item : numbers)
        EXPECT_EQ(OptionInt(encoder->priv_data, item.Name), item.Value) << item.Name;
    EXPECT_EQ(OptionText(encoder->priv_data, "partitions"), "none");
    EXPECT_EQ(OptionText(encoder->priv_data, "wpredp"), "0");
    EXPECT_EQ(OptionText(encoder->priv_data, "x264-params"), "no-deblock=1");

    TTaskOptions lossless;
    lossless.Apply("vcodec", "libx264");
    // lossless_fast sets qp to 0 and uses different partitions, and it leaves x264-params empty.
    lossless.Apply("vpre", "lossless_fast");
    AVCodecContextPtr losslessEncoder = PreparedLibx264(lossless);
    EXPECT_EQ(OptionInt(losslessEncoder->priv_data, "qp"), 0);
    EXPECT_EQ(OptionText(losslessEncoder->priv_data, "partitions"), "i4x4,p8x8");
    EXPECT_EQ(OptionText(losslessEncoder->priv_data, "x264-params"), "");
}

}  // namespace
}  // namespace zarvex
