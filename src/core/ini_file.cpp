/*
 * Reads and writes an INI settings file without keeping it in memory. Every read opens, reads and
 * parses the whole file again, and every write rereads it, edits the parsed lines and replaces the
 * file. Parse keeps each line's text and line end, so WithValue changes only the lines it must and
 * leaves comments, blank lines and line ends as they were. Sections and keys match ignoring case,
 * and the first matching key is the one read.
 */
#include "core/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>

#include "engine/services/ascii_text.h"

namespace zarvex {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The header value of key lines that stand above every section. IsKeyOf never matches them, so
// they are neither read nor replaced.
constexpr std::size_t kNoHeader = static_cast<std::size_t>(-1);

enum class TLineKind { Other, Section, Key };

// One line of the file, with its line end kept apart, so that writing the lines back reproduces
// the file.
struct TLine {
    std::string text;  // without its line break
    std::string eol;   // "\n", "\r\n", or "" on a last line that has none
    TLineKind kind = TLineKind::Other;
    std::string name;                // section name or key, trimmed
    std::string value;               // trimmed value of a key line
    std::size_t header = kNoHeader;  // the section header above the line
    bool removed = false;
};

// Splits at '\n' and moves a '\r' before it into eol: "a\r\nb" gives "a" with "\r\n" and "b" with
// none, and empty content gives no lines. header carries the index of the latest section line down
// to each key line.
std::vector<TLine> Parse(const std::string& content) {
    std::vector<TLine> lines;
    std::size_t header = kNoHeader;
    std::size_t pos = 0;
    while (pos < content.size()) {
        TLine line;
        const std::size_t end = content.find('\n', pos);
        if (end == std::string::npos) {
            line.text = content.substr(pos);
            pos = content.size();
        } else {
            line.text = content.substr(pos, end - pos);
            line.eol = "\n";
            pos = end + 1;
            if (!line.text.empty() && line.text.back() == '\r') {
                line.text.pop_back();
                line.eol = "\r\n";
            }
        }
        std::string_view body = line.text;
        // Editors may save the file with a byte order mark; it must not hide the first section.
        if (lines.empty() && body.starts_with(kByteOrderMark)) body.remove_prefix(kByteOrderMark.size());
        body = TrimBlanks(body);
        // Brackets around the trimmed text make a section, so "[ Main ]" names "Main". A line
        // starting with ';' or '#' is a comment, and a line without '=' stays Other.
        if (body.size() >= 2 && body.front() == '[' && body.back() == ']') {
            line.kind = TLineKind::Section;
            line.name = TrimBlanks(body.substr(1, body.size() - 2));
            header = lines.size();
        } else if (!body.empty() && body.front() != ';' && body.front() != '#') {
            const std::size_t equals = body.find('=');
            if (equals != std::string_view::npos) {
                line.kind = TLineKind::Key;
                // Only the first '=' splits, so "a=b=c" gives key "a" and value "b=c".
                line.name = TrimBlanks(body.substr(0, equals));
                line.value = TrimBlanks(body.substr(equals + 1));
                line.header = header;
            }
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

bool IsKeyOf(const std::vector<TLine>& lines, const TLine& line, std::string_view section,
             std::string_view key) {
    return line.kind == TLineKind::Key && line.header != kNoHeader && EqualsIgnoringCase(line.name, key) &&
           EqualsIgnoringCase(lines[line.header].name, section);
}

enum class TReadResult { Ok, Missing, Failed };

// Owns one descriptor and closes it when the scope ends. Release hands it back, so WriteValues can
// check the result of close itself.
class TFd {
public:
    explicit TFd(int fd) : fd_(fd) {}
    ~TFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;

    int Get() const { return fd_; }
    int Release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

std::string SystemReason(int error) {
    return std::strerror(error);
}

// The whole file, at most MaxIniFileSize bytes of a regular file; reason says why not.
TReadResult ReadContent(const std::string& path, std::string& content, std::string* reason = nullptr) {
    content.clear();
    const auto fail = [&](std::string why) {
        if (reason) *reason = std::move(why);
        content.clear();
        return TReadResult::Failed;
    };
    // Non-blocking: opening a FIFO must not wait for a writer; it is refused below.
    TFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.Get() < 0) {
        const int error = errno;
        // Only a missing file is Missing; no permission and all other open errors are Failed, with
        // the system's text as the reason.
        return error == ENOENT ? TReadResult::Missing : fail(SystemReason(error));
    }
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0) return fail(SystemReason(errno));
    if (S_ISDIR(status.st_mode)) return fail(SystemReason(EISDIR));
    if (!S_ISREG(status.st_mode)) return fail("not a regular file");
    const std::string tooLarge = "larger than " + std::to_string(MaxIniFileSize / (1024 * 1024)) + " MiB";
    // The limit is checked against the size at open and again during reading.
    if (static_cast<std::uintmax_t>(status.st_size) > MaxIniFileSize) return fail(tooLarge);
    content.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t count = ::read(file.Get(), buffer, sizeof buffer);
        if (count == 0) return TReadResult::Ok;
        if (count < 0) {
            if (errno == EINTR) continue;
            return fail(SystemReason(errno));
        }
        // The file may grow while it is read.
        if (content.size() + static_cast<std::size_t>(count) > MaxIniFileSize) return fail(tooLarge);
        content.append(buffer, static_cast<std::size_t>(count));
    }
}

// The value of the first matching key; an unreadable file reads as an empty one.
std::optional<std::string> Lookup(const std::string& path, std::string_view section, std::string_view key) {
    std::string content;
    if (ReadContent(path, content) != TReadResult::Ok) return std::nullopt;
    const std::vector<TLine> lines = Parse(content);
    for (const TLine& line : lines) {
        if (IsKeyOf(lines, line, section, key)) return line.value;
    }
    return std::nullopt;
}

// from_chars takes an optional '-' but no '+', so one '+' is dropped first and "+-5" is refused.
// The whole trimmed text must be the number and must fit an int: " 42 " gives 42 and "+7" gives 7,
// while "4x" and "99999999999" give nothing.
std::optional<int> ParseInteger(std::string_view text) {
    text = TrimBlanks(text);
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-')) return std::nullopt;
    }
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// A line inserted after a last line that has no line end would join it on output, so that line
// first gets the same end.
void InsertLine(std::vector<TLine>& lines, std::size_t at, std::string text, const std::string& eol) {
    if (at > 0 && lines[at - 1].eol.empty()) lines[at - 1].eol = eol;
    TLine line;
    line.text = std::move(text);
    line.eol = eol;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

// The first matching key line is rewritten as key=value, with the key spelled as passed, and later
// copies are removed. A missing key goes at the end of the first matching section; a missing
// section is appended, with the key, at the end of the file. Inserted lines use "\r\n" when the
// file holds any, else "\n".
std::string WithValue(const std::string& content, std::string_view section, std::string_view key,
                      std::string_view value) {
    std::vector<TLine> lines = Parse(content);
    const std::string eol = content.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    const std::string entry = std::string(key) + "=" + std::string(value);

    bool replaced = false;
    for (TLine& line : lines) {
        if (!IsKeyOf(lines, line, section, key)) continue;
        // Later copies of the key would never be read; dropping them keeps one key per name.
        if (replaced) {
            line.removed = true;
        } else {
            line.text = entry;
            replaced = true;
        }
    }
    if (!replaced) {
        const auto header = std::find_if(lines.begin(), lines.end(), [&](const TLine& line) {
            return line.kind == TLineKind::Section && EqualsIgnoringCase(line.name, section);
        });
        if (header != lines.end()) {
            const std::size_t first = static_cast<std::size_t>(header - lines.begin()) + 1;
            std::size_t end = first;
            while (end < lines.size() && lines[end].kind != TLineKind::Section)
                ++end;
            // Blank lines before the next section stay below the new key. For "[a]", "x=1", "",
            // "[b]", the search stops at index 3 and backs up to 2, so the key lands between "x=1"
            // and the blank line.
            while (end > first && TrimBlanks(lines[end - 1].text).empty())
                --end;
            InsertLine(lines, end, entry, eol);
        } else {
            InsertLine(lines, lines.size(), "[" + std::string(section) + "]", eol);
            InsertLine(lines, lines.size(), entry, eol);
        }
    }

    std::string result;
    result.reserve(content.size() + entry.size() + section.size() + 8);
    for (const TLine& line : lines) {
        if (!line.removed) result += line.text + line.eol;
    }
    return result;
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// Whatever is written must read back as the same section, key and value.
bool IsStorable(std::string_view section, std::string_view key, std::string_view value) {
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) return false;
    if (TrimBlanks(section) != section || key.empty() || TrimBlanks(key) != key) return false;
    return key.find('=') == std::string_view::npos && key.front() != ';' && key.front() != '#' &&
           key.front() != '[';
}

[[noreturn]] void FailWrite(const std::string& path, std::string reason) {
    throw EIniFileException("Unable to write to " + path, std::move(reason));
}

[[noreturn]] void FailWriteErrno(const std::string& path) {
    FailWrite(path, SystemReason(errno));
}

// Follows symbolic links so that the link stays and the file it names is replaced.
std::optional<std::string> RealFile(const std::string& path) {
    std::string target = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat status {};
        if (::lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return target;
        std::error_code error;
        const fs::path link = fs::read_symlink(target, error);
        if (error) return std::nullopt;
        target = link.is_absolute() ? link.string() : (fs::path(target).parent_path() / link).string();
    }
    return std::nullopt;
}

// A new file gets the mode the user would get from any other program; /proc avoids changing the
// process-wide umask to read it.
mode_t CurrentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("Umask:"))
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    }
    return 022;
}

// Loops because write may take only part of the data; a write interrupted by a signal is retried.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t count = ::write(fd, data.data(), data.size());
        if (count < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

// Removes the temporary file unless it has been renamed over the settings file.
class TTempFile {
public:
    explicit TTempFile(std::string path) : path_(std::move(path)) {}
    ~TTempFile() {
        if (!kept_) ::unlink(path_.c_str());
    }
    TTempFile(const TTempFile&) = delete;
    TTempFile& operator=(const TTempFile&) = delete;

    const std::string& Path() const { return path_; }
    void Keep() { kept_ = true; }

private:
    std::string path_;
    bool kept_ = false;
};

void SyncFolder(const std::string& folder) {
    TFd directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The new content is already in place; a folder that cannot be synced only weakens durability.
    if (directory.Get() >= 0) ::fsync(directory.Get());
}

using TKeyValues = std::vector<std::pair<std::string, std::string>>;

// Every pair is checked before anything is read or written, so one bad pair fails the whole call.
// An existing target must be a regular file with a write bit that this process may write; a
// missing one starts empty. The pairs are applied in order to the same content.
void WriteValues(const std::string& path, std::string_view section, const TKeyValues& values) {
    for (const auto& [key, value] : values)
        if (!IsStorable(section, key, value))
            FailWrite(path, "a line break, or a key an INI file cannot hold, in [" + std::string(section) +
                                "] " + key);
    const std::optional<std::string> target = RealFile(path);
    if (!target) FailWrite(path, "the symbolic links do not lead to a file");

    std::string content;
    struct stat status {};
    const bool exists = ::stat(target->c_str(), &status) == 0;
    if (exists) {
        if (!S_ISREG(status.st_mode)) FailWrite(path, "not a regular file");
        // Root passes access(W_OK) on any file, so a file without write bits is refused explicitly.
        if ((status.st_mode & 0222) == 0) FailWrite(path, "the file is read-only");
        if (::access(target->c_str(), W_OK) != 0) FailWriteErrno(path);
        std::string reason;
        if (ReadContent(*target, content, &reason) != TReadResult::Ok) FailWrite(path, reason);
    } else if (errno != ENOENT) {
        // stat failed for a reason other than the file being absent.
        FailWriteErrno(path);
    }

    std::string updated = content;
    for (const auto& [key, value] : values)
        updated = WithValue(updated, section, key, value);
    // Closing the main window writes every group state; unchanged values need no rewrite.
    if (exists && updated == content) return;

    const fs::path targetPath(*target);
    const std::string folder = targetPath.has_parent_path() ? targetPath.parent_path().string() : ".";
    // The temporary file lies in the target's folder, so rename stays within one file system. For
    // settings.ini it is named ".settings.ini.XXXXXX", and mkostemp fills in the Xs.
    std::string pattern = folder + "/." + targetPath.filename().string() + ".XXXXXX";
    TFd file(::mkostemp(pattern.data(), O_CLOEXEC));
    if (file.Get() < 0) FailWriteErrno(path);
    TTempFile temp(pattern);

    if (exists) {
        // Keeps a user's file theirs when root changes it; not being allowed to is no failure.
        [[maybe_unused]] const int owned = ::fchown(file.Get(), status.st_uid, status.st_gid);
    }
    // An existing file keeps its permission bits. A new one gets 0666 less the umask, which is
    // 0644 with umask 022.
    const mode_t mode = exists ? (status.st_mode & 07777) : (0666 & ~CurrentUmask());
    if (!WriteAll(file.Get(), updated) || ::fchmod(file.Get(), mode) != 0 || ::fsync(file.Get()) != 0)
        FailWriteErrno(path);
    // close can report an earlier write error, so its result counts. Release stops TFd from
    // closing the descriptor a second time.
    if (::close(file.Release()) != 0) FailWriteErrno(path);
    // On failure, temp is not yet kept, so its destructor removes the temporary file. After the
    // rename, the name belongs to the target.
    if (::rename(temp.Path().c_str(), target->c_str()) != 0) FailWriteErrno(path);
    temp.Keep();
    SyncFolder(folder);
}

}  // namespace

// Empty when the file reads, or is simply missing; otherwise the reason it could not be read.
std::string TIniFile::ReadError() const {
    std::string content, reason;
    return ReadContent(path_, content, &reason) == TReadResult::Failed ? reason : std::string();
}

// A key written as "key=" returns the empty text, not def. def covers only a missing key or an
// unreadable file.
std::string TIniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
    std::optional<std::string> value = Lookup(path_, section, key);
    return value ? std::move(*value) : std::string(def);
}

int TIniFile::ReadInteger(std::string_view section, std::string_view key, int def) const {
    const std::optional<std::string> value = Lookup(path_, section, key);
    if (!value) return def;
    // A value that is not an integer also gives def.
    return ParseInteger(*value).value_or(def);
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
    // Any nonzero integer is true; a value such as "yes" is not an integer and gives def.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool TIniFile::SectionExists(std::string_view section) const {
    std::string content;
    if (ReadContent(path_, content) != TReadResult::Ok) return false;
    const std::vector<TLine> lines = Parse(content);
    return std::any_of(lines.begin(), lines.end(), [&](const TLine& line) {
        return line.kind == TLineKind::Section && EqualsIgnoringCase(line.name, section);
    });
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
    return Lookup(path_, section, key).has_value();
}

std::vector<std::string> TIniFile::ReadSection(std::string_view section) const {
    std::vector<std::string> keys;
    std::string content;
    if (ReadContent(path_, content) != TReadResult::Ok) return keys;
    const std::vector<TLine> lines = Parse(content);
    for (const TLine& line : lines) {
        // Passing the line's own name as key matches every key line of the section. Names that
        // differ only in case are listed once, spelled as first seen.
        if (!IsKeyOf(lines, line, section, line.name)) continue;
        const bool known = std::any_of(keys.begin(), keys.end(), [&](const std::string& key) {
            return EqualsIgnoringCase(key, line.name);
        });
        if (!known) keys.push_back(line.name);
    }
    return keys;
}

TIniSectionValues TIniFile::ReadSectionValues(std::string_view section) const {
    std::vector<std::pair<std::string, std::string>> values;
    std::string content;
    if (ReadContent(path_, content) != TReadResult::Ok) return {};
    const std::vector<TLine> lines = Parse(content);
    for (const TLine& line : lines)
        if (IsKeyOf(lines, line, section, line.name)) values.emplace_back(line.name, line.value);
    // Keeps duplicates in file order; TIniSectionValues returns the first match, as Lookup does.
    return TIniSectionValues(std::move(values));
}

std::string TIniSectionValues::ReadString(std::string_view key, std::string_view def) const {
    for (const auto& [name, value] : values_)
        if (EqualsIgnoringCase(name, key)) return value;
    return std::string(def);
}

int TIniSectionValues::ReadInteger(std::string_view key, int def) const {
    for (const auto& [name, value] : values_)
        if (EqualsIgnoringCase(name, key)) return ParseInteger(value).value_or(def);
    return def;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    WriteValues(path_, section, {{std::string(key), std::string(value)}});
}

void TIniFile::WriteStrings(std::string_view section,
                            const std::vector<std::pair<std::string, std::string>>& values) {
    // An empty list leaves the file untouched and does not create it.
    if (!values.empty()) WriteValues(path_, section, values);
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
    WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    // Written as "1" or "0", which ReadBool reads back as integers.
    WriteString(section, key, value ? "1" : "0");
}

}  // namespace zarvex
