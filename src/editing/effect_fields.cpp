/*
 * Lists the record's effect and mark fields, and the mark font's fields, as constant tables of
 * names and member pointers. The two accessors return spans over this static storage, so callers
 * may keep them.
 */
#include "editing/effect_fields.h"

namespace zarvex {
namespace {

using R = TlvFilesRecord;
using F = TMarkFont;

// Each member pointer selects its variant alternative by its type; a field whose type matches none
// of the alternatives would not compile.
constexpr TEffectField<R> kEffectFields[] = {
    {"MarkText", &R::MarkText},
    {"MarkFont", &R::MarkFont},
    {"MarkTextX", &R::MarkTextX},
    {"MarkTextY", &R::MarkTextY},
    {"MarkTextHorizPos", &R::MarkTextHorizPos},
    {"MarkTextVertPos", &R::MarkTextVertPos},
    {"MarkImage", &R::MarkImage},
    {"MarkImageX", &R::MarkImageX},
    {"MarkImageY", &R::MarkImageY},
    {"MarkImageHorizPos", &R::MarkImageHorizPos},
    {"MarkImageVertPos", &R::MarkImageVertPos},
    {"MarkImageAlpha", &R::MarkImageAlpha},
    {"MarkTransparentStyle", &R::MarkTransparentStyle},
    {"Brightness", &R::Brightness},
    {"Contrast", &R::Contrast},
    {"Saturation", &R::Saturation},
    {"Exposure", &R::Exposure},
    {"ProcessText", &R::ProcessText},
    {"ProcessImage", &R::ProcessImage},
};

constexpr TEffectField<F> kMarkFontFields[] = {
    {"Name", &F::Name},     {"Size", &F::Size},           {"Colour", &F::Colour},       {"Bold", &F::Bold},
    {"Italic", &F::Italic}, {"Underline", &F::Underline}, {"StrikeOut", &F::StrikeOut},
};

}  // namespace

std::span<const TEffectField<TlvFilesRecord>> EffectFields() {
    return kEffectFields;
}

std::span<const TEffectField<TMarkFont>> MarkFontFields() {
    return kMarkFontFields;
}

}  // namespace zarvex
