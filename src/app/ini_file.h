#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace zarvex {

class EIniFileException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An INI file used the way the program keeps its settings: no cache, every call reads the file,
// every write is on disk (written to a temporary file, synced and renamed over the old one) when
// the call returns. Section and key names match without regard to case; a missing file or key
// reads as the default. A failed write raises EIniFileException "Unable to write to <path>" and
// leaves the file as it was. A file without any write permission bit counts as read-only.
class TIniFile {
public:
    explicit TIniFile(std::string path) : path_(std::move(path)) {}

    const std::string& FileName() const { return path_; }

    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
    // Decimal text with an optional sign; anything else reads as the default.
    int ReadInteger(std::string_view section, std::string_view key, int def) const;
    // Any non-zero integer is true.
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;
    // Key names of a section, in file order.
    std::vector<std::string> ReadSection(std::string_view section) const;

    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    void WriteBool(std::string_view section, std::string_view key, bool value);  // "1" / "0"

private:
    std::string path_;
};

}  // namespace zarvex
