/*
 * Turns engine values into display text: printf-style formatting into a string of exactly the
 * needed length, microsecond durations as hours:minutes:seconds.milliseconds, byte counts in
 * binary units, media type names, codec descriptions, and metadata lookups with a default. It also
 * converts between Unix seconds and a day-count date-time anchored at 1899-12-30 and shifted by
 * the local UTC offset. The functions share no state. Both date-time conversions read
 * LocalTimeOffsetDays on every call, so each uses the offset in force at that moment.
 */
#include "engine/services/text_functions.h"

#include "engine/services/ascii_text.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string_view>

namespace zarvex {

namespace {

// Only the ASCII range from space to tilde counts, so a codec tag is shown as characters only when
// every one of its bytes prints as itself.
bool IsPrintable(std::uint32_t byte) {
    return byte >= 32 && byte <= 126;
}

// Days from 1899-12-30, the date-time origin, to 1970-01-01.
constexpr double kUnixEpochDays = 25569.0;
constexpr double kSecondsPerDay = 86400.0;

}  // namespace

std::string FormatText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatTextV(format, args);
    va_end(args);
    return text;
}

std::string FormatTextV(const char* format, va_list args) {
    va_list sizing;
    va_copy(sizing, args);
    // A va_list is consumed by its first use, so the sizing pass runs on a copy and the original
    // list stays intact for the real write; a null buffer with size 0 only measures.
    const int length = std::vsnprintf(nullptr, 0, format, sizing);
    va_end(sizing);
    // An empty result or a formatting error (negative length) gives an empty string.
    if (length <= 0) return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    // The extra byte held vsnprintf's terminator; shrinking drops it so size() equals the text
    // length.
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::string TimeText(std::int64_t microseconds) {
    if (microseconds == AV_NOPTS_VALUE) return "N/A";
    // Integer division truncates each part. For example, 3723456789 µs gives seconds 3723, hours
    // 1, minutes 2, secs 3 and millis 456, printed as "01:02:03.456".
    const std::int64_t seconds = microseconds / 1000000;
    const std::int64_t hours = seconds / 60 / 60;
    const int minutes = static_cast<int>(seconds / 60 % 60);
    const int secs = static_cast<int>(seconds % 60);
    const int millis = static_cast<int>(microseconds % 1000000 * 1000 / 1000000);
    char text[64];
    // A precision on an integer pads it with zeros to at least two or three digits; hours are not
    // wrapped, so 100 hours prints as "100".
    std::snprintf(text, sizeof text, "%.2" PRId64 ":%.2d:%.2d.%.3d", hours, minutes, secs, millis);
    return text;
}

std::string SizeText(std::int64_t bytes) {
    constexpr std::int64_t kKB = 1024;
    constexpr std::int64_t kMB = kKB * 1024;
    constexpr std::int64_t kGB = kMB * 1024;
    char text[64];
    // Each bound is inclusive. Exactly 1024 prints "1024 Byte", 1025 prints "1.00 KB" and 1536
    // prints "1.50 KB".
    if (bytes <= kKB) {
        std::snprintf(text, sizeof text, "%" PRId64 " Byte", bytes);
    } else if (bytes <= kMB) {
        std::snprintf(text, sizeof text, "%.2f KB", static_cast<double>(bytes) / kKB);
    } else if (bytes <= kGB) {
        std::snprintf(text, sizeof text, "%.2f MB", static_cast<double>(bytes) / kMB);
    } else {
        std::snprintf(text, sizeof text, "%.2f GB", static_cast<double>(bytes) / kGB);
    }
    return text;
}

std::string MediaTypeName(AVMediaType type) {
    switch (type) {
        case AVMEDIA_TYPE_VIDEO:
            return "Video";
        case AVMEDIA_TYPE_AUDIO:
            return "Audio";
        case AVMEDIA_TYPE_DATA:
            return "Data";
        case AVMEDIA_TYPE_SUBTITLE:
            return "Subtitle";
        case AVMEDIA_TYPE_ATTACHMENT:
            return "Attachment";
        default:
            return "Unknown";
    }
}

// Tried in order: the library's registered encoder or decoder for the id, a fixed name for MPEG-2
// TS, the caller's codecName cut to 32 characters and trimmed, and finally the tag, either as four
// characters plus hex or as hex alone.
std::string CodecDescription(AVCodecID id, std::uint32_t codecTag, const char* codecName, bool encoder) {
    if (const AVCodec* codec = encoder ? avcodec_find_encoder(id) : avcodec_find_decoder(id)) {
        // long_name may be null. The bracketed part is appended only when something is left after
        // trimming.
        const std::string_view longName = TrimBlanks(codec->long_name ? codec->long_name : "");
        std::string text = codec->name;
        if (!longName.empty()) text.append("(").append(longName).append(")");
        return text;
    }
    // A pseudo codec id: transport streams carried as data have no decoder of their own.
    if (id == AV_CODEC_ID_MPEG2TS) return "mpeg2ts";
    if (codecName && *codecName) {
        const std::string_view name(codecName);
        const std::string_view trimmed = TrimBlanks(name.substr(0, 32));
        if (!trimmed.empty()) return std::string(trimmed);
    }
    // Bytes are taken least significant first, so tag 0x64636261 prints as "abcd / 0x64636261".
    // %04X pads to at least four digits but never cuts the value.
    const std::uint32_t bytes[4] = {codecTag & 0xff, (codecTag >> 8) & 0xff, (codecTag >> 16) & 0xff,
                                    (codecTag >> 24) & 0xff};
    char text[64];
    if (IsPrintable(bytes[0]) && IsPrintable(bytes[1]) && IsPrintable(bytes[2]) && IsPrintable(bytes[3])) {
        std::snprintf(text, sizeof text, "%c%c%c%c / 0x%04X", static_cast<char>(bytes[0]),
                      static_cast<char>(bytes[1]), static_cast<char>(bytes[2]), static_cast<char>(bytes[3]),
                      codecTag);
    } else {
        std::snprintf(text, sizeof text, "0x%04x", codecTag);
    }
    return text;
}

// The opened codec's name, when the context has one, becomes the fallback name after the registry
// lookup.
std::string CodecDescription(const AVCodecContext* context, bool encoder) {
    return CodecDescription(context->codec_id, context->codec_tag,
                            context->codec ? context->codec->name : nullptr, encoder);
}

std::string MetadataValue(const AVDictionary* metadata, const char* key, const std::string& defaultValue) {
    const AVDictionaryEntry* entry = av_dict_get(metadata, key, nullptr, 0);
    // A missing entry and an entry with a null value both yield defaultValue; with flags 0,
    // av_dict_get returns the first exact match of the key, ignoring case.
    return entry && entry->value ? std::string(entry->value) : defaultValue;
}

// The result is the current local offset from UTC in days, for example UTC+2 gives 7200 / 86400 ≈
// 0.0833. It is 0 when localtime_r fails.
double LocalTimeOffsetDays() {
    // localtime_r alone keeps the zone it read first; a zone changed while running is picked up.
    tzset();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return 0.0;
    return static_cast<double>(local.tm_gmtoff) / kSecondsPerDay;
}

double UnixToDateTime(std::int64_t unixSeconds) {
    // Unix 0 in a UTC zone becomes 25569.0. Adding the offset makes the day count read as local
    // wall-clock time.
    return static_cast<double>(unixSeconds) / kSecondsPerDay + kUnixEpochDays + LocalTimeOffsetDays();
}

std::int64_t DateTimeToUnix(double dateTime) {
    // This is the inverse of UnixToDateTime, rounded to the nearest whole second.
    return std::llround((dateTime - kUnixEpochDays - LocalTimeOffsetDays()) * kSecondsPerDay);
}

}  // namespace zarvex
