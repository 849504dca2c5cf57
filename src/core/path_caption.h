#pragma once

#include <string>

namespace zarvex {

// Where a window shows a source path that may be too long for its label.
enum class TPathCaption {
    FileInformation,  // the file information window's "File Name:"
    ProgressFile,     // the progress window's "File:"
    TrimSource,       // the trim window's "Source Name:"
    CropSource,       // the crop window's "Source File:"
    EffectsTitle,     // the effects and watermark window's title, after "Water Mark  "
};

// The path whole when it fits the window's rule, otherwise its first characters, "..", its
// extension (with the dot) and the window's trailing blanks. Characters, not bytes, so a UTF-8
// name is never cut inside a character.
std::string ShortPathCaption(const std::string& path, TPathCaption where);

}  // namespace zarvex
