#pragma once

// The fields of the option records as one table each, in record order: what the engine applies,
// what the command line prints and what tests compare all come from these tables.
//
//   for (const auto& field : OutputOptionFields())
//       std::visit([&](auto member) { Use(field.Name, record.*member); }, field.Member);

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "engine/component/option_records.h"
#include "engine/options/option_state.h"

namespace zarvex {

// How SetOutputFile and AddTask apply a field.
enum class TApplyRule {
    Elsewhere,    // not by the field loop: names, codecs, presets, frame size and filters (through
                  // the output defaults), the target, the hook, joining, ExtOptions, tags
    Always,       // the option with the field's value, whatever it is
    NonEmpty,     // a text, when not empty
    Positive,     // a number, when above 0
    NonNegative,  // a number, when 0 or above
    Switch,       // "1" when on, nothing when off
    OnOff,        // "1" or "0"
    Direct,       // into the option state itself when set (seconds above 0, a time), as their
                  // text would follow the locale or lose digits
};

template <class Record>
using TFieldMember =
    std::variant<std::string Record::*, int Record::*, bool Record::*, float Record::*, double Record::*,
                 std::int64_t Record::*, TTarget Record::*, TTargetNorm Record::*, TStreamInfo Record::*>;

using TStateMember = std::variant<std::monostate, double TOptionState::*, std::int64_t TOptionState::*>;

template <class Record>
struct TRecordField {
    std::string_view Name;  // the field's name in the record
    TFieldMember<Record> Member;
    std::string_view Option{};  // the engine option it sets, or stands for
    TApplyRule Rule = TApplyRule::Elsewhere;
    TStateMember State{};  // for Direct
};

std::span<const TRecordField<TInputOptions>> InputOptionFields();
std::span<const TRecordField<TOutputOptions>> OutputOptionFields();
std::span<const TRecordField<TStreamInfo>> StreamInfoFields();

// The record's text field that stands for an option ("acodec", "vf", ...); nullptr when none does.
const std::string* OutputTextFor(const TOutputOptions& record, std::string_view option);

}  // namespace zarvex
