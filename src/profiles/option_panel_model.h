#pragma once

// The option editors without their widgets: what each of the ten editors lists and shows for a
// profile, and how a choice is checked and written into the profile's settings section. The main
// window's panel, the settings dialog and `zarvex-cli --save` all store through StoreChoices, so
// the three ways of changing a choice cannot disagree.
//
//   const TOptionPanelModel model(profiles);
//   TPanelView view = model.Restore(settings, code);          // the panel for a profile
//   TStoreResult done = model.Store(settings, code, TOptionEditor::VideoSize, {-1, "400x300"});
//   if (done.Kind == TStoreResult::Refused) show(done.Message);

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "profiles/profile_file.h"

namespace zarvex {

class TIniFile;

// The editors, in the order the panel shows them.
enum class TOptionEditor {
    VideoSize,
    VideoBitRate,
    FrameRate,
    VideoEncoder,
    Zoom,
    SampleRate,
    AudioBitRate,
    AudioEncoder,
    Channel,
    Volume
};
inline constexpr int OptionEditorCount = 10;
inline constexpr std::array<TOptionEditor, OptionEditorCount> OptionEditors = {
    TOptionEditor::VideoSize,    TOptionEditor::VideoBitRate, TOptionEditor::FrameRate,
    TOptionEditor::VideoEncoder, TOptionEditor::Zoom,         TOptionEditor::SampleRate,
    TOptionEditor::AudioBitRate, TOptionEditor::AudioEncoder, TOptionEditor::Channel,
    TOptionEditor::Volume};

enum class TEditorGroup { Video, Audio };

// What an editor is.
struct TEditorInfo {
    const char* Name;     // the editor's name, also its widget's object name ("cmbVideoSize")
    const char* Caption;  // its label ("Frame Size:")
    TEditorGroup Group;
    std::optional<TProfileList> List;  // the profile file's list; none for the zoom
    const char* IndexKey;              // "iVideoSize"; empty for the zoom
    const char* ValueKey;              // "paraVideoSize"
    bool Typed;                        // an editable text with a list: the text is the value, checked
};
const TEditorInfo& EditorInfo(TOptionEditor editor);

// The zoom editor's fixed entries by position, the "paraZoom" value of each, and how each host
// words them.
inline constexpr std::array<const char*, 3> ZoomValues = {"full", "lbox", "pan"};
inline constexpr std::array<const char*, 3> MainZoomEntries = {"Full Screen", "Letter Box", "Pan and Scan"};
inline constexpr std::array<const char*, 3> DialogZoomEntries = {"Full screen", "Letterbox", "Pan and Scan"};

// What an editor holds: the position of the selected entry (-1: none, or a typed text that is no
// entry) and the text shown.
struct TEditorChoice {
    int Index = -1;
    std::string Text;
    bool operator==(const TEditorChoice&) const = default;
};

// What an editor shows.
struct TEditorView {
    std::vector<std::string> Entries;  // the zoom's are ZoomValues
    bool Enabled = false;
    TEditorChoice Choice;
};

struct TPanelView {
    std::array<TEditorView, OptionEditorCount> Editors;
    TEditorView& operator[](TOptionEditor editor) { return Editors[static_cast<std::size_t>(editor)]; }
    const TEditorView& operator[](TOptionEditor editor) const {
        return Editors[static_cast<std::size_t>(editor)];
    }
};

// One choice to store.
struct TEditorStore {
    TOptionEditor Editor;
    TEditorChoice Choice;
};

// What a store did.
struct TStoreResult {
    enum TKind {
        Stored,   // the keys below were written (none when every editor was skipped)
        Held,     // typing: a number that may still grow into range; nothing written, no message
        Refused,  // nothing written: Message (the editor's words) and Reason say why
    };
    TKind Kind = Stored;
    std::optional<TOptionEditor> Editor;  // Refused, Held: the editor
    std::string Message;
    std::string Reason;
    std::vector<std::string> Keys;  // the keys written, in order
    // Corrections made on the way (an odd frame size made even): the editor, what it now holds
    // and the notice for the user, shown in a box titled FrameSizeCorrectionTitle.
    struct TCorrection {
        TOptionEditor Editor;
        TEditorChoice Choice;
        std::string Notice;
    };
    std::vector<TCorrection> Corrections;
};

// A group's editors are enabled when its encoder list offers an entry.
bool GroupEnabled(const TProfileSection& profile, TEditorGroup group);
// An editor's entries: the profile's list, none when it reads "null"; ZoomValues for the zoom.
std::vector<std::string> EditorEntries(const TProfileSection& profile, TOptionEditor editor);

// The entry an editor jumps to after a refused value: the list's second entry, when it has one.
std::optional<TEditorChoice> RefusalFallback(const TEditorView& editor);

// Keys and values of one settings section, in the order they are written.
using TKeyValues = std::vector<std::pair<std::string, std::string>>;

class TOptionPanelModel {
public:
    explicit TOptionPanelModel(const TProfileFile& profiles) : profiles_(profiles) {}

    // The panel for a profile. A group's editors are enabled when its encoder list offers an
    // entry. Each editor shows what the next conversion uses: the stored choice (typed editors by
    // value, the others by position), or, when none is stored, the profile's preselected entry;
    // the zoom shows letterbox when none is stored and no entry for a value that is no zoom.
    TPanelView Restore(const TIniFile& settings, int code) const;
    // The profile's entries with its preselected ones and full screen (the Default button). An
    // editor whose preselected position lies outside its list keeps its stored choice.
    TPanelView Defaults(const TIniFile& settings, int code) const;

    // Checks the choices in order and, when none is refused, writes all their keys (and the extra
    // ones) into the profile's section in one write. Skipped without a check: an editor of a
    // disabled group, a list editor without a selection, a typed editor without entries or text.
    // A typed text is taken by value (its position is found in the list, -1 when it is not
    // there); the others by position. typing: a keystroke in an editor, where a number below the
    // editor's range is held rather than refused. Throws EIniFileException when the file cannot be
    // written.
    TStoreResult StoreChoices(TIniFile& settings, int code, std::span<const TEditorStore> choices,
                              const TKeyValues& extra = {}, bool typing = false) const;
    TStoreResult Store(TIniFile& settings, int code, TOptionEditor editor, const TEditorChoice& choice,
                       bool typing = false) const;
    // The same checks and corrections, writing nothing (the settings dialog until OK).
    TStoreResult CheckChoices(int code, std::span<const TEditorStore> choices) const;

    // The value key's text for an entry of a list editor ("h264" gives "libx264"); none when the
    // editor stores nothing for it.
    static std::optional<std::string> StoredValue(TOptionEditor editor, std::string_view entry);

private:
    TStoreResult Prepare(int code, std::span<const TEditorStore> choices, bool typing,
                         TKeyValues& writes) const;

    const TProfileFile& profiles_;
};

}  // namespace zarvex
