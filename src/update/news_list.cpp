/*
 * Holds the fallback news entries, each a line of text and the page a click on it opens.
 */
#include "update/news_list.h"

namespace zarvex {

const std::vector<TAdInfo>& BuiltInNews() {
    static const std::vector<TAdInfo> news{
        {"Rip your DVDs to any format with Zarvex DVD Ripper.", "https://www.zarvex.com/dvd-ripper.html"},
        {"Cut, join and decorate your clips with Zarvex Video Editor.",
         "https://www.zarvex.com/video-editor.html"},
        {"Convert whole music folders with Zarvex Audio Converter.",
         "https://www.zarvex.com/audio-converter.html"},
        {"Burn your videos to playable DVDs with Zarvex DVD Creator.",
         "https://www.zarvex.com/dvd-creator.html"},
        {"Record your screen with sound using Zarvex Screen Recorder.",
         "https://www.zarvex.com/screen-recorder.html"},
        {"Turn your photos into a video slideshow with Zarvex Photo Slideshow.",
         "https://www.zarvex.com/photo-slideshow.html"},
        {"Questions about a conversion? Our support team answers within a day.",
         "https://www.zarvex.com/support.html"},
    };
    // The list is built on the first call and lives for the rest of the program; each TNewsList's
    // Entries start as a copy of it.
    return news;
}

}  // namespace zarvex
