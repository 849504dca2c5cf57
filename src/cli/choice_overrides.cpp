/*
 * Resolves each typed override against the entries the current profile offers. A table ties each
 * command-line option to its override field, its profile-choice field, its editor and a naming
 * rule, and ApplyOverrides walks that table in order. For each override given, it checks that the
 * editor's group is enabled, then tries the entries one by one through the naming rule. It writes
 * the matched stored value, or the typed text for an editable editor, into choices. The first
 * refusal ends the walk with an empty result and error set; choices written for earlier options
 * are not undone.
 */
#include "cli/choice_overrides.h"

#include <functional>
#include <optional>

#include "engine/services/ascii_text.h"

namespace zarvex::cli {
namespace {

// How a typed word names an offered entry.
using TNames =
    std::function<bool(const std::string& entry, const std::string& stored, const std::string& typed)>;

bool SameText(const std::string& entry, const std::string&, const std::string& typed) {
    return entry == typed;
}
bool EncoderNamed(const std::string& entry, const std::string& stored, const std::string& typed) {
    // The entry loses its right-hand blanks and is lowercased before comparing, so an entry "Xyz
    // " is named by "xyz" or "XYZ"; the stored value must match the typed word exactly.
    return TrimBlanksRight(AsciiLowerCase(entry)) == AsciiLowerCase(typed) || stored == typed;
}
bool ChannelNamed(const std::string& entry, const std::string& stored, const std::string& typed) {
    return entry == typed || stored == typed;
}
bool VolumeNamed(const std::string& entry, const std::string&, const std::string& typed) {
    // A typed "50" names both the entry "50" and the entry "50%".
    return entry == typed || entry == typed + "%";
}

struct TOverride {
    const char* Option;
    std::optional<std::string> TChoiceOverrides::*Typed;
    std::optional<std::string> TProfileChoices::*Choice;
    TOptionEditor Editor;
    TNames Names;
};

using E = TOptionEditor;
// The walk follows this order, so when several overrides are wrong, the refusal reported is for
// the earliest one here (video before audio).
const TOverride kOverrides[] = {
    {"--video-encoder", &TChoiceOverrides::VideoEncoder, &TProfileChoices::VideoEncoder, E::VideoEncoder,
     EncoderNamed},
    {"--size", &TChoiceOverrides::VideoSize, &TProfileChoices::VideoSize, E::VideoSize, SameText},
    {"--frame-rate", &TChoiceOverrides::FrameRate, &TProfileChoices::FrameRate, E::FrameRate, SameText},
    {"--video-bitrate", &TChoiceOverrides::VideoBitRate, &TProfileChoices::VideoBitRate, E::VideoBitRate,
     SameText},
    {"--zoom", &TChoiceOverrides::Zoom, &TProfileChoices::Zoom, E::Zoom, SameText},
    {"--audio-encoder", &TChoiceOverrides::AudioEncoder, &TProfileChoices::AudioEncoder, E::AudioEncoder,
     EncoderNamed},
    {"--audio-bitrate", &TChoiceOverrides::AudioBitRate, &TProfileChoices::AudioBitRate, E::AudioBitRate,
     SameText},
    {"--sample-rate", &TChoiceOverrides::SampleRate, &TProfileChoices::SampleRate, E::SampleRate, SameText},
    {"--channels", &TChoiceOverrides::Channel, &TProfileChoices::Channel, E::Channel, ChannelNamed},
    {"--volume", &TChoiceOverrides::Volume, &TProfileChoices::Volume, E::Volume, VolumeNamed},
};

std::string Joined(const std::vector<std::string>& entries) {
    std::string text;
    for (const std::string& entry : entries)
        text += (text.empty() ? "" : ", ") + std::string(TrimBlanksRight(entry));
    return text;
}

}  // namespace

std::vector<TEditorStore> ApplyOverrides(const TChoiceOverrides& overrides, const TProfileSection& profile,
                                         TProfileChoices& choices, std::string& error) {
    std::vector<TEditorStore> stored;
    for (const TOverride& o : kOverrides) {
        const std::optional<std::string>& typed = overrides.*o.Typed;
        if (!typed) continue;
        const TEditorInfo& editor = EditorInfo(o.Editor);
        if (!GroupEnabled(profile, editor.Group)) {
            error = std::string(o.Option) + ": this profile has no " +
                    (editor.Group == TEditorGroup::Video ? "video" : "audio") + " options";
            return {};
        }
        const std::vector<std::string> entries = EditorEntries(profile, o.Editor);
        // Index -1 means no entry matched yet; the typed text stays as the choice's text unless a
        // match below replaces both.
        TEditorStore choice{o.Editor, {-1, *typed}};
        std::string value = *typed;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // An entry with no stored value is never matched, whatever the naming rule would say.
            const std::optional<std::string> stores = TOptionPanelModel::StoredValue(o.Editor, entries[i]);
            if (stores && o.Names(entries[i], *stores, *typed)) {
                choice.Choice = {static_cast<int>(i), entries[i]};
                value = *stores;
                break;
            }
        }
        // Only editors that take typed values (editor.Typed) may keep an unmatched value; for the
        // others an unmatched word is a refusal that lists the offered entries.
        if (choice.Choice.Index < 0 && !editor.Typed) {
            error = std::string(o.Option) + " " + *typed + ": not offered by this profile" +
                    (entries.empty() ? "" : " (choose from: " + Joined(entries) + ")");
            return {};
        }
        choices.*o.Choice = value;
        stored.push_back(std::move(choice));
    }
    return stored;
}

}  // namespace zarvex::cli
