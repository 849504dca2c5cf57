#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zarvex {

// A failed write: the message is "Unable to write to <path>", Reason says why in words.
class EIniFileException : public std::runtime_error {
public:
    explicit EIniFileException(const std::string& message, std::string reason = {})
        : std::runtime_error(message), reason_(std::move(reason)) {}
    const std::string& Reason() const { return reason_; }

private:
    std::string reason_;
};

// The most an INI file may hold: far above any settings or profile file, and a file that is not
// an INI file (a device, a video chosen by mistake) is never read whole into memory.
inline constexpr std::size_t MaxIniFileSize = 16 * 1024 * 1024;

// The keys of one section and their values, read in one pass. Lookups follow TIniFile's rules:
// names match without regard to case, the first of repeated keys counts.
class TIniSectionValues {
public:
    TIniSectionValues() = default;
    explicit TIniSectionValues(std::vector<std::pair<std::string, std::string>> values)
        : values_(std::move(values)) {}

    bool Empty() const { return values_.empty(); }
    std::string ReadString(std::string_view key, std::string_view def) const;
    int ReadInteger(std::string_view key, int def) const;

private:
    std::vector<std::pair<std::string, std::string>> values_;
};

// An INI file used the way the program keeps its settings: no cache, every call reads the file,
// every write is on disk (written to a temporary file, synced and renamed over the old one) when
// the call returns. Section and key names match without regard to case; a missing file or key
// reads as the default, and so does a file that cannot be read (not a regular file, larger than
// MaxIniFileSize, no permission): ReadError says why. A failed write raises EIniFileException
// "Unable to write to <path>" and leaves the file as it was. A file without any write permission
// bit counts as read-only.
class TIniFile {
public:
    explicit TIniFile(std::string path) : path_(std::move(path)) {}

    const std::string& FileName() const { return path_; }

    // Why the file cannot be read, in words; empty when it can (a missing file can: it reads as
    // one without sections).
    std::string ReadError() const;

    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
    // Decimal text with an optional sign; anything else reads as the default.
    int ReadInteger(std::string_view section, std::string_view key, int def) const;
    // Any non-zero integer is true.
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;
    // Key names of a section, in file order.
    std::vector<std::string> ReadSection(std::string_view section) const;
    // A whole section at once, for files read many keys at a time (the profile file).
    TIniSectionValues ReadSectionValues(std::string_view section) const;

    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    void WriteBool(std::string_view section, std::string_view key, bool value);  // "1" / "0"
    // Several keys of one section in one rewrite: either all of them are on disk when the call
    // returns or, when it throws, none.
    void WriteStrings(std::string_view section,
                      const std::vector<std::pair<std::string, std::string>>& values);

private:
    std::string path_;
};

}  // namespace zarvex
