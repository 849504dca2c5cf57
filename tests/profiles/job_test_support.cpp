/*
 * Helpers for the job tests. ExpectSameFields walks a record's field table and compares each
 * member through its member pointer, naming the field in any failure. Nested TStreamInfo members
 * recurse with a dotted prefix. FreshInput and FreshOutput return records as the Init functions
 * leave them.
 */
#include "job_test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <type_traits>
#include <variant>

#include "engine/component/option_fields.h"
#include "engine/services/ffmpeg_loader.h"

namespace zarvex {

namespace {

template <class Record>
void ExpectSameFields(const Record& actual, const Record& expected,
                      std::span<const TRecordField<Record>> fields, const std::string& prefix = {}) {
    for (const TRecordField<Record>& field : fields) {
        std::visit(
            [&](auto member) {
                const std::string name = prefix + std::string(field.Name);
                // A nested TStreamInfo is compared field by field, so its failures read as
                // name.field.
                if constexpr (std::is_same_v<std::remove_cvref_t<decltype(actual.*member)>, TStreamInfo>)
                    ExpectSameFields(actual.*member, expected.*member, StreamInfoFields(), name + ".");
                else
                    EXPECT_EQ(actual.*member, expected.*member) << name;
            },
            field.Member);
    }
}

}  // namespace

void ExpectSameInput(const TInputOptions& actual, const TInputOptions& expected) {
    ExpectSameFields(actual, expected, InputOptionFields());
}

void ExpectSameOutput(const TOutputOptions& actual, const TOutputOptions& expected) {
    ExpectSameFields(actual, expected, OutputOptionFields());
}

TInputOptions FreshInput() {
    TInputOptions options;
    InitInputOptions(options);
    return options;
}

TOutputOptions FreshOutput() {
    TOutputOptions options;
    InitOutputOptions(options);
    return options;
}

}  // namespace zarvex
