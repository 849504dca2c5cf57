#pragma once

// The effect and mark fields of a file's record as one table, in record order: the command line
// prints them (--print-job) and tests compare them field by field.
//
//   for (const auto& field : EffectFields())
//       std::visit([&](auto member) { Use(field.Name, record.*member); }, field.Member);

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "core/files_record.h"

namespace zarvex {

template <class Record>
struct TEffectField {
    std::string_view Name;  // the field's name in the record
    // A colour is the only std::uint32_t (0xRRGGBB); MarkFont is a record of its own (MarkFontFields).
    std::variant<std::string Record::*, std::int32_t Record::*, std::uint32_t Record::*, bool Record::*,
                 TMarkFont Record::*>
        Member;
};

std::span<const TEffectField<TlvFilesRecord>> EffectFields();
std::span<const TEffectField<TMarkFont>> MarkFontFields();

}  // namespace zarvex
