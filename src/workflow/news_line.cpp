#include "workflow/news_line.h"

#include <random>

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
    return news;
}

std::string NewsClickAddress(const TAdInfo& entry, const std::string& productName,
                             const std::string& newestVersion) {
    if (entry.Url.find("http") == std::string::npos) return {};
    return entry.Url + "?" + productName + " " + newestVersion;
}

TNewsRotation::TNewsRotation(std::vector<TAdInfo> news, std::function<int(int)> random)
    : news_(std::move(news)), random_(std::move(random)) {
    if (!random_) {
        random_ = [engine = std::minstd_rand(std::random_device{}())](int count) mutable {
            return std::uniform_int_distribution<int>(0, count - 1)(engine);
        };
    }
}

const TAdInfo* TNewsRotation::Next() {
    if (news_.empty()) return nullptr;
    return &news_[static_cast<std::size_t>(random_(static_cast<int>(news_.size())))];
}

}  // namespace zarvex
