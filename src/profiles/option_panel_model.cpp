/*
 * Turns a profile's lists and the keys stored in its settings section into what the option editors
 * show, and checks and writes their choices back. Restore reads each editor's entries from the
 * profile and its choice from the stored keys. Defaults starts from Restore and replaces choices
 * with the profile's preselected entries. Prepare is the one path for storing: it skips disabled
 * groups, checks typed texts, collects index and value keys and corrections, and stops at the
 * first held or refused text. StoreChoices writes only what a fully stored Prepare collected, and
 * CheckChoices runs the same checks without writing.
 */
#include "profiles/option_panel_model.h"

#include <algorithm>
#include <climits>

#include "core/ini_file.h"
#include "engine/services/ascii_text.h"
#include "profiles/catalogue.h"
#include "profiles/editor_checks.h"
#include "profiles/option_tables.h"
#include "profiles/profile_choices.h"
#include "profiles/setting_values.h"

namespace zarvex {
namespace {

using P = TProfileList;
using G = TEditorGroup;

// One editor's fixed data: its widget facts, the choices member that holds its resolved value,
// and, for typed editors, the check and the lowest number still held while typing.
struct TEditorRow {
    TEditorInfo Info;
    std::optional<std::string> TProfileChoices::*Choice;  // what the job builder reads for it
    TEditorValue (*Check)(std::string_view text);         // typed editors
    double Minimum;  // typed editors: a smaller number may still grow into range while typed
};

// Row indexes this array by the editor's enum value, so each row must sit at its editor's
// position. A Minimum of 0, as for the frame size, means a typed text is never held, because
// StillTyping needs a value above 0 and below the Minimum.
const TEditorRow kEditors[OptionEditorCount] = {
    {{"cmbVideoSize", "Frame Size:", G::Video, P::VideoSize, "iVideoSize", "paraVideoSize", true},
     &TProfileChoices::VideoSize,
     CheckFrameSize,
     0},
    {{"cmbVideoBitRate", "BitRate (Kbps):", G::Video, P::VideoBitRate, "iVideoBitRate", "paraVideoBitRate",
      true},
     &TProfileChoices::VideoBitRate,
     CheckVideoBitRate,
     1},
    {{"cmbFrameRate", "FrameRate (Fps):", G::Video, P::FrameRate, "iFrameRate", "paraFrameRate", false},
     &TProfileChoices::FrameRate,
     nullptr,
     0},
    {{"cmbVideoEncoder", "Encoder:", G::Video, P::VideoEncoder, "iVideoEncoder", "paraVideoEncoder", false},
     &TProfileChoices::VideoEncoder,
     nullptr,
     0},
    {{"cmbZoom", "Zoom:", G::Video, std::nullopt, "", "paraZoom", false}, &TProfileChoices::Zoom, nullptr, 0},
    {{"cmbSamplerate", "SampleRate (Hz):", G::Audio, P::SampleRate, "iSampleRate", "paraSampleRate", true},
     &TProfileChoices::SampleRate,
     CheckSampleRate,
     MinSampleRate},
    {{"cmbAudioBitRate", "BitRate (Kbps):", G::Audio, P::AudioBitRate, "iAudioBitRate", "paraAudioBitRate",
      true},
     &TProfileChoices::AudioBitRate,
     CheckAudioBitRate,
     MinAudioBitRate},
    {{"cmbAudioEncoder", "Encoder:", G::Audio, P::AudioEncoder, "iAudioEncoder", "paraAudioEncoder", false},
     &TProfileChoices::AudioEncoder,
     nullptr,
     0},
    {{"cmbChannel", "Channel:", G::Audio, P::Channel, "iChannel", "paraChannel", false},
     &TProfileChoices::Channel,
     nullptr,
     0},
    {{"cmbVolume", "Volume:", G::Audio, P::Volume, "iVolume", "paraVolume", false},
     &TProfileChoices::Volume,
     nullptr,
     0},
};

// "paraZoom" when none is stored: what the job builder uses then.
constexpr const char* kDefaultZoom = "lbox";

// A value read from one line never holds a line break, so this default marks a missing key.
constexpr std::string_view kMissing = "\n";

const TEditorRow& Row(TOptionEditor editor) {
    return kEditors[static_cast<std::size_t>(editor)];
}

// Gives the first entry that equals the text exactly, with case and blanks counting, or -1 when
// none does.
int Position(const std::vector<std::string>& entries, std::string_view text) {
    const auto found = std::find(entries.begin(), entries.end(), text);
    return found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
}

// An out-of-range index gives an empty choice. This includes INT_MIN, which ReadInteger returns as
// its default for an index key it cannot read.
TEditorChoice AtPosition(const std::vector<std::string>& entries, int index) {
    if (index < 0 || index >= static_cast<int>(entries.size())) return {};
    return {index, entries[static_cast<std::size_t>(index)]};
}

// A list editor's stored choice: by its index key; a choice stored without one (written by hand)
// by the entry that stores that value; nothing stored: the preselected entry.
TEditorChoice StoredPosition(TOptionEditor editor, const std::vector<std::string>& entries,
                             const TProfileSection& profile, const TIniSectionValues& stored) {
    const TEditorInfo& info = Row(editor).Info;
    // An empty index key, as Zoom has, skips straight to the stored value.
    if (*info.IndexKey) {
        // A present index key wins even when it is out of range. That case gives no choice rather
        // than falling back to the value key.
        if (stored.ReadString(info.IndexKey, kMissing) != kMissing)
            return AtPosition(entries, stored.ReadInteger(info.IndexKey, INT_MIN));
    }
    const std::string value = stored.ReadString(info.ValueKey, kMissing);
    // Zoom looks its stored text up among the zoom values, with lbox when nothing is stored.
    if (!info.List) return AtPosition(entries, Position(entries, value == kMissing ? kDefaultZoom : value));
    if (value == kMissing) return AtPosition(entries, profile.PreselectedIndex(*info.List));
    // A stored value that matches no entry's value gives no choice, although the key exists.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (EntryValue(*info.List, entries[i]) == value) return AtPosition(entries, static_cast<int>(i));
    return {};
}

// The H.264 encoder's parameters that pass their test, from the profile file.
void AddH264Parameters(const TProfileSection& profile, TKeyValues& writes) {
    // Each key pairs with the profile's parameter at the same position. paraBitExact passes only
    // as "true" in any case. paraCoder passes as a whole number of 0 or more, and every other key
    // as a whole number above 0.
    for (std::size_t i = 0; i < H264ParameterKeys.size(); ++i) {
        const std::string key = H264ParameterKeys[i];
        const std::string& value = profile.H264Parameters[i];
        const std::optional<int> number = WholeValue(value);
        const bool passes = key == "paraBitExact" ? AsciiLowerCase(value) == "true"
                            : key == "paraCoder"  ? number && *number >= 0
                                                  : number && *number > 0;
        if (passes) writes.emplace_back(key, value);
    }
}

// A number the user is still typing: above 0 but below the editor's range, so more digits may
// bring it in.
bool StillTyping(const TEditorRow& row, std::string_view text) {
    // Leading blanks are trimmed first. A text that is not a number, or is 0 or less, is never
    // held, so it is refused at once.
    const std::optional<double> value = NumericValue(TrimBlanksLeft(text));
    return value && *value > 0 && *value < row.Minimum;
}

}  // namespace

const TEditorInfo& EditorInfo(TOptionEditor editor) {
    return Row(editor).Info;
}

// A group is enabled only when the profile lists encoders for it. All of that group's editors
// follow the encoder list.
bool GroupEnabled(const TProfileSection& profile, TEditorGroup group) {
    return !profile.Entries(group == G::Video ? P::VideoEncoder : P::AudioEncoder).empty();
}

std::vector<std::string> EditorEntries(const TProfileSection& profile, TOptionEditor editor) {
    if (const std::optional<TProfileList> list = Row(editor).Info.List) return profile.Entries(*list);
    return {ZoomValues.begin(), ZoomValues.end()};
}

// Returns the second entry. Lists with fewer than two entries have no fallback, and the caller
// then shows the stored choice instead.
std::optional<TEditorChoice> RefusalFallback(const TEditorView& editor) {
    if (editor.Entries.size() < 2) return std::nullopt;
    return TEditorChoice{1, editor.Entries[1]};
}

// A list entry may map to no stored value, and Prepare then keeps the previous one. Zoom stores
// its entry text as it is.
std::optional<std::string> TOptionPanelModel::StoredValue(TOptionEditor editor, std::string_view entry) {
    if (const std::optional<TProfileList> list = Row(editor).Info.List) return EntryValue(*list, entry);
    return std::string(entry);
}

TPanelView TOptionPanelModel::Restore(const TIniFile& settings, int code) const {
    const TProfileSection profile = profiles_.Read(code);
    const TIniSectionValues stored = settings.ReadSectionValues(ProfileSection(code));
    const TProfileChoices choices = ReadProfileChoices(settings, profiles_, code);
    TPanelView view;
    for (const TOptionEditor editor : OptionEditors) {
        const TEditorRow& row = Row(editor);
        TEditorView& shown = view[editor];
        shown.Entries = EditorEntries(profile, editor);
        shown.Enabled = GroupEnabled(profile, row.Info.Group);
        // Typed editors show the value ReadProfileChoices resolves, with its position among the
        // entries, or -1 for a number that is no entry. List editors go by StoredPosition.
        if (row.Info.Typed) {
            const std::optional<std::string>& value = choices.*row.Choice;
            if (value) shown.Choice = {Position(shown.Entries, *value), *value};
        } else {
            shown.Choice = StoredPosition(editor, shown.Entries, profile, stored);
        }
    }
    return view;
}

TPanelView TOptionPanelModel::Defaults(const TIniFile& settings, int code) const {
    const TProfileSection profile = profiles_.Read(code);
    TPanelView view = Restore(settings, code);
    for (const TOptionEditor editor : OptionEditors) {
        const TEditorInfo& info = Row(editor).Info;
        TEditorView& shown = view[editor];
        // Zoom takes its first value. A preselected index outside the entries keeps the choice
        // Restore found.
        const TEditorChoice preselected =
            AtPosition(shown.Entries, info.List ? profile.PreselectedIndex(*info.List) : 0);
        if (preselected.Index >= 0) shown.Choice = preselected;
    }
    return view;
}

TStoreResult TOptionPanelModel::Prepare(int code, std::span<const TEditorStore> choices, bool typing,
                                        TKeyValues& writes) const {
    const TProfileSection profile = profiles_.Read(code);
    TStoreResult result;
    for (const auto& [editor, choice] : choices) {
        const TEditorRow& row = Row(editor);
        const TEditorInfo& info = row.Info;
        // Editors of a disabled group write nothing, even when they are passed in.
        if (!GroupEnabled(profile, info.Group)) continue;
        const std::vector<std::string> entries = EditorEntries(profile, editor);
        if (info.Typed) {
            std::string text = choice.Text;
            // An empty text with no entries to pick from is skipped rather than checked.
            if (entries.empty() && text.empty()) continue;
            int index = Position(entries, text);
            if (index < 0) {
                // Offered entries are taken as they are; a typed text is checked.
                const TEditorValue checked = row.Check(text);
                if (!checked.Value) {
                    TStoreResult refused;
                    refused.Editor = editor;
                    // A held result is returned only while typing and only for a number below the
                    // range. Returning here also drops the keys and corrections collected so far,
                    // since StoreChoices writes only a Stored result.
                    if (typing && StillTyping(row, text)) {
                        refused.Kind = TStoreResult::Held;
                    } else {
                        refused.Kind = TStoreResult::Refused;
                        refused.Message = checked.Message;
                        refused.Reason = checked.Reason;
                    }
                    return refused;
                }
                // The check may hand back a changed text. That text is stored in place of the
                // typed one, looked up again (-1 when it is no entry) and reported with the
                // check's message.
                if (*checked.Value != text) {
                    text = *checked.Value;
                    index = Position(entries, text);
                    result.Corrections.push_back({editor, {index, text}, checked.Message});
                }
            }
            // A typed editor always writes both keys; an index of -1 marks a value that is no
            // entry.
            writes.emplace_back(info.IndexKey, std::to_string(index));
            writes.emplace_back(info.ValueKey, text);
            continue;
        }
        // A list choice outside the entries writes nothing for that editor.
        if (choice.Index < 0 || choice.Index >= static_cast<int>(entries.size())) continue;
        if (*info.IndexKey) writes.emplace_back(info.IndexKey, std::to_string(choice.Index));
        // An entry without a stored value keeps the previous one.
        const std::optional<std::string> value =
            StoredValue(editor, entries[static_cast<std::size_t>(choice.Index)]);
        if (!value) continue;
        writes.emplace_back(info.ValueKey, *value);
        // Picking libx264 also writes those of its parameters that pass their tests.
        if (editor == TOptionEditor::VideoEncoder && *value == "libx264") AddH264Parameters(profile, writes);
    }
    return result;
}

TStoreResult TOptionPanelModel::CheckChoices(int code, std::span<const TEditorStore> choices) const {
    TKeyValues writes;
    return Prepare(code, choices, false, writes);
}

TStoreResult TOptionPanelModel::StoreChoices(TIniFile& settings, int code,
                                             std::span<const TEditorStore> choices, const TKeyValues& extra,
                                             bool typing) const {
    // The extra keys come first in the list, then the editors' keys in the order of the choices.
    // Keys later lists all of them, repeats included.
    TKeyValues writes = extra;
    TStoreResult result = Prepare(code, choices, typing, writes);
    // Held and Refused results write nothing, so a refusal leaves the whole section as it was.
    if (result.Kind != TStoreResult::Stored) return result;
    settings.WriteStrings(ProfileSection(code), writes);
    for (const auto& [key, value] : writes)
        result.Keys.push_back(key);
    return result;
}

TStoreResult TOptionPanelModel::Store(TIniFile& settings, int code, TOptionEditor editor,
                                      const TEditorChoice& choice, bool typing) const {
    // Stores one editor's choice with no extra keys, through the same checks as a full store.
    const TEditorStore one{editor, choice};
    return StoreChoices(settings, code, std::span(&one, 1), {}, typing);
}

}  // namespace zarvex
