#pragma once

// What tests need to read media back with the libraries.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/services/ff_ptr.h"
#include "test_media.h"

namespace zarvex::testmedia {

// The engine's libraries through the process-wide loader, which the probe and the engine need
// first; throws std::runtime_error with the loader's reason when they cannot be loaded.
void LoadEngineLibraries();

// A media file opened and analysed for reading back; throws std::runtime_error naming the file.
AVFormatInputPtr OpenForReading(const std::string& path);

// A decoded picture as RGB.
struct TPicture {
    double Seconds = 0;
    int Width = 0;
    int Height = 0;
    int Stride = 0;  // bytes per row
    std::vector<std::uint8_t> Rgb;
    TRgb At(int x, int y) const;
};
// Every picture of the first video stream.
std::vector<TPicture> DecodePictures(const std::string& path);

// Whether two colours are within the tolerance of lossy coding.
bool Near(const TRgb& actual, const TRgb& expected);
void PrintTo(const TRgb& colour, std::ostream* out);

}  // namespace zarvex::testmedia
