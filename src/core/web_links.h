/*
 * Constant web addresses for the menus: one support page and a table of related programs with
 * captions.
 */
#pragma once

#include <array>

namespace zarvex {

// Pages of the maker's web site that the menus open.
inline constexpr const char* SupportUrl = "https://www.zarvex.com/support.html";

// Caption and page address; in the table both are string literals, so nothing is owned.
struct TRelatedProduct {
    const char* Caption;
    const char* Url;
};

// The element count in the type must match the initializer: fewer entries leave null pointers,
// more fail to compile.
inline constexpr std::array<TRelatedProduct, 10> RelatedSoftware{{
    {"Zarvex DVD Ripper", "https://www.zarvex.com/dvd-ripper.html"},
    {"Zarvex Audio Converter", "https://www.zarvex.com/audio-converter.html"},
    {"Zarvex Video Editor", "https://www.zarvex.com/video-editor.html"},
    {"Zarvex Video Joiner", "https://www.zarvex.com/video-joiner.html"},
    {"Zarvex Video Splitter", "https://www.zarvex.com/video-splitter.html"},
    {"Zarvex DVD Creator", "https://www.zarvex.com/dvd-creator.html"},
    {"Zarvex Screen Recorder", "https://www.zarvex.com/screen-recorder.html"},
    {"Zarvex Audio Recorder", "https://www.zarvex.com/audio-recorder.html"},
    {"Zarvex Photo Slideshow", "https://www.zarvex.com/photo-slideshow.html"},
    {"Zarvex Mobile Video Converter", "https://www.zarvex.com/mobile-video-converter.html"},
}};

}  // namespace zarvex
