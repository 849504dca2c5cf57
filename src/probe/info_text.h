#pragma once

#include <cstdint>
#include <string>

#include "probe/av_probe.h"

namespace zarvex {

// The probe's multi-line description of a loaded context, every line ended by "\r\n".
std::string InfoText(const AVFormatContext* context, const std::string& fileName, std::int64_t fileSize,
                     const TFileStreamInfo& file);

// "yyyy-mm-dd hh:nn:ss" in local standard time (the daylight-saving shift is not applied).
std::string TimeStampText(std::int64_t unixSeconds);

}  // namespace zarvex
