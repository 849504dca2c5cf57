#pragma once

#include <cstdint>
#include <string>

namespace zarvex {

// The final size report: "video:%1.0fkB audio:%1.0fkB global headers:%1.0fkB muxing overhead %f%%\r\n";
// the overhead is 0 when the three counts are all 0.
std::string SizeReportLine(std::int64_t videoBytes, std::int64_t audioBytes, std::int64_t headerBytes,
                           std::int64_t totalSize);

}  // namespace zarvex
