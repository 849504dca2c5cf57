#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/avutil.h>
#include <libavutil/dict.h>
}

namespace zarvex {

// printf into a string of the size the text needs.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatTextV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

// "%.2d:%.2d:%.2d.%.3d" from microseconds; "N/A" for AV_NOPTS_VALUE. Hours keep all digits.
std::string TimeText(std::int64_t microseconds);

// "%d Byte", "%.2f KB", "%.2f MB", "%.2f GB".
std::string SizeText(std::int64_t bytes);

// "Video", "Audio", "Data", "Subtitle", "Attachment", "Unknown".
std::string MediaTypeName(AVMediaType type);

// The encoder's or decoder's name with its long name in brackets; fallbacks for unknown codecs.
std::string CodecDescription(AVCodecID id, std::uint32_t codecTag, const char* codecName, bool encoder);
std::string CodecDescription(const AVCodecContext* context, bool encoder);

std::string MetadataValue(const AVDictionary* metadata, const char* key, const std::string& defaultValue);

// Date-times are days since 1899-12-30 (local time), as older versions of this program stored them.
double LocalTimeOffsetDays();
double UnixToDateTime(std::int64_t unixSeconds);
std::int64_t DateTimeToUnix(double dateTime);

}  // namespace zarvex
