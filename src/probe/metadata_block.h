#pragma once

#include <string>
#include <vector>

extern "C" {
#include <libavutil/dict.h>
}

namespace zarvex {

// Appends "<indent>Metadata:" and one "<indent>  <key>: <value>" line per tag, in stored order,
// "language" left out (the stream line shows it). Nothing when there are no other tags.
void AppendMetadataBlock(std::vector<std::string>& lines, const AVDictionary* metadata,
                         const std::string& indent);

// The plain name of an ID3v2 frame name ("TALB" -> "album"), else the key itself.
std::string DisplayKey(const std::string& key);

}  // namespace zarvex
