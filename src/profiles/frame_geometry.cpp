#include "profiles/frame_geometry.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/services/ascii_text.h"
#include "profiles/setting_values.h"

namespace zarvex {
namespace {

constexpr std::array<TFrameSize, 5> kH263Sizes = {
    {{704, 576}, {352, 288}, {176, 144}, {160, 120}, {128, 96}}};

bool ContainsAsSource(std::string_view text) {
    return AsciiLowerCase(text).find("as source") != std::string::npos;
}

// Of the two even amounts per side around the exact one (numerator / denominator, positive),
// the one that leaves the picture nearest 4:3; a tie keeps more picture. kept(a) is the kept
// width and height for an amount a.
template <typename Kept>
int NearestEvenAmount(std::int64_t numerator, std::int64_t denominator, Kept kept) {
    const std::int64_t lower = 2 * (numerator / (2 * denominator));
    const std::int64_t upper = lower + 2;
    const auto [lw, lh] = kept(lower);
    const auto [uw, uh] = kept(upper);
    if (uw <= 0 || uh <= 0) return static_cast<int>(lower);
    // |w / h - 4 / 3| compared without division: |3w - 4h| / h.
    const std::int64_t lowerOff = std::abs(3 * lw - 4 * lh) * uh;
    const std::int64_t upperOff = std::abs(3 * uw - 4 * uh) * lh;
    return static_cast<int>(upperOff < lowerOff ? upper : lower);
}

}  // namespace

TTargetSize ParseTargetSize(std::string_view text, TFrameSize source) {
    if (ContainsAsSource(text)) return {TTargetSize::AsSource, {}};
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos || x == 0 || x + 1 == text.size()) return {};
    const TFrameSize size{WholeValue(text.substr(0, x)).value_or(source.Width),
                          WholeValue(text.substr(x + 1)).value_or(source.Height)};
    // No encoder takes an empty frame; asking beats a task that fails later.
    if (size.Width <= 0 || size.Height <= 0) return {};
    return {TTargetSize::Typed, size};
}

TFrameSize EvenFrameSize(TFrameSize size) {
    return {std::max(2, size.Width & ~1), std::max(2, size.Height & ~1)};
}

TFrameSize SnapH263Size(TFrameSize size) {
    if (std::find(kH263Sizes.begin(), kH263Sizes.end(), size) != kH263Sizes.end()) return size;
    if (size.Width > 352) return {704, 576};
    if (size.Width > 176) return {352, 288};
    return size;
}

TLetterbox ComputeLetterbox(TFrameSize source, TFrameSize target) {
    const std::int64_t sw = source.Width, sh = source.Height, w = target.Width, h = target.Height;
    TLetterbox box;
    box.Inner = target;
    if (sw <= 0 || sh <= 0 || w <= 0 || h <= 0) return box;
    // sw / w against sh / h, and trunc(sh / (sw / w)) as floor(sh * w / sw), in exact integers:
    // the same results as the ratios without their rounding errors.
    if (sw * h > sh * w) {
        const std::int64_t scaled = 2 * ((sh * w / sw) / 2);
        box.Top = static_cast<int>(std::min(2 * ((h - scaled) / 4), 2 * ((h - 2) / 4)));
    } else if (sw * h < sh * w) {
        const std::int64_t scaled = 2 * ((sw * h / sh) / 2);
        box.Left = static_cast<int>(std::min(2 * ((w - scaled) / 4), 2 * ((w - 2) / 4)));
    }
    box.Inner = {target.Width - 2 * box.Left, target.Height - 2 * box.Top};
    return box;
}

TPanScan ComputePanScan(TFrameSize source, const TCropMargins& crop) {
    const std::int64_t cw = source.Width - crop.Left - crop.Right;
    const std::int64_t ch = source.Height - crop.Top - crop.Bottom;
    if (cw <= 0 || ch <= 0) return {};
    const std::int64_t sw = source.Width, sh = source.Height;
    // Wider than 4:3: keep 4/3 x ch of the width, so each side loses (sw - 4 ch / 3) / 2.
    if (3 * cw > 4 * ch) {
        const auto kept = [&](std::int64_t amount) { return std::pair{sw - 2 * amount, ch}; };
        return {TPanScan::Sides, NearestEvenAmount(3 * sw - 4 * ch, 6, kept)};
    }
    // Narrower: keep 3/4 x cw of the height.
    if (3 * cw < 4 * ch) {
        const auto kept = [&](std::int64_t amount) { return std::pair{cw, sh - 2 * amount}; };
        return {TPanScan::TopAndBottom, NearestEvenAmount(4 * sh - 3 * cw, 8, kept)};
    }
    return {};
}

}  // namespace zarvex
