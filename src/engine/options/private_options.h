#pragma once

#include <string>
#include <string_view>

#include "engine/services/ff_ptr.h"

namespace zarvex {

// Options that moved from the generic codec and container contexts into one encoder's or one
// muxer's private class ("muxrate", "preload", "sc_threshold", "coder", "partitions", gif "loop"
// ...). They are checked against that class when set and applied when the encoder or output
// file is created.

// Where a private option belongs: a media type's encoders, or the muxer (AVMEDIA_TYPE_UNKNOWN).
struct TPrivateOwner {
    bool Found = false;     // some candidate class has the option
    bool Accepted = false;  // and took the value on a scratch object
    AVMediaType Type = AVMEDIA_TYPE_UNKNOWN;
    bool Muxer = false;
};

// The encoders and the muxer named so far; empty names are skipped.
struct TPrivateOwnerNames {
    std::string VideoEncoder;
    std::string AudioEncoder;
    std::string SubtitleEncoder;
    std::string Muxer;
};

// Whether objects of the class (an encoder's, muxer's or demuxer's private class) have the option.
bool ClassHasOption(const AVClass* avClass, const char* name);

// Looks the option up on the named encoders' and the named muxer's private classes.
TPrivateOwner FindNamedPrivateOwner(const TPrivateOwnerNames& names, const char* name, const char* value);

// Looks it up on every encoder and muxer (nothing named has it): the first class that accepts
// the value decides where it is kept.
TPrivateOwner FindAnyPrivateOwner(const char* name, const char* value);

// Sets the entries that the object's class has on its private data; entries for other classes
// are skipped, rejected values are logged at warning level.
void ApplyPrivateDictionary(void* privData, const AVDictionary* options);

// av_dict_set on an owned dictionary.
void SetDictionaryEntry(AVDictionaryPtr& dictionary, const char* key, const char* value);

}  // namespace zarvex
