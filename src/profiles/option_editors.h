#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "profiles/option_panel_model.h"
#include "profiles/profile_file.h"

namespace zarvex {

class IMessageBox;
class TOptionCombo;

// Where the option editors find their files and how they talk to the user.
struct TOptionEditorsEnvironment {
    std::string SettingsFile;
    std::string ProfileFile;
    IMessageBox* Messages = nullptr;  // required
    std::string MessageTitle;         // the application's title, on every box but "Input Error!"
    std::function<void()> Beep;       // the warning beep; QApplication::beep when empty
};

// The ten option editors in their "Video Options" and "Audio Options" boxes, each a combo box
// named as the editor (cmbVideoSize, ...). What they show and what they store comes from the
// option panel's model; these widgets show it and forward the user's actions.
//
// In the main window every pick and every typed value is stored at once (a frame size when the
// editor is left); in the settings dialog nothing is stored before StoreAll (the dialog's OK),
// and a typed value is checked when its editor is left. Both have the key filters.
class TOptionEditors : public QWidget {
    Q_OBJECT
public:
    enum class THost { MainWindow, SettingsDialog };

    TOptionEditors(THost host, TOptionEditorsEnvironment environment, QWidget* parent = nullptr);
    ~TOptionEditors() override;

    // Shows the panel of a profile: its entries and the choices stored for it. Writes nothing but
    // a typed text of the previous profile not stored yet (see CommitTyped).
    void Reload(int code);
    int Code() const { return code_; }
    // The profile's preselected entries and full screen; the main window stores them at once.
    void ShowDefaults();
    // Main window: stores a typed text not stored yet (a frame size whose editor was never left)
    // before a conversion starts, the settings dialog opens or the window closes; false when it
    // was refused.
    bool CommitTyped();
    // Settings dialog: checks the typed values and stores every choice, with "Description" =
    // caption. A refusal is shown, its editor takes the focus and nothing is written: false.
    bool StoreAll(const std::string& caption);
    // Settings dialog: the focus going to these widgets (OK, Cancel) skips the leave check, and
    // so does closing.
    void SkipLeaveCheckFor(std::vector<QWidget*> widgets) { unchecked_ = std::move(widgets); }
    void SetClosing(bool closing) { closing_ = closing; }

private:
    void Build();
    TOptionCombo* Editor(TOptionEditor editor) const { return combos_[static_cast<std::size_t>(editor)]; }
    void Show(const TPanelView& view);
    void ShowChoice(TOptionEditor editor, const TEditorChoice& choice);
    TEditorChoice Held(TOptionEditor editor) const;
    std::vector<TEditorStore> AllChoices() const;

    // User actions.
    void Picked(TOptionEditor editor);
    void Typed(TOptionEditor editor);
    void Left(TOptionEditor editor);
    bool KeyAllowed(TOptionEditor editor, const QString& key);

    // Main window: stores one choice and deals with the outcome.
    bool StoreNow(TOptionEditor editor, const TEditorChoice& choice, bool typing);
    void ShowCorrections(const TStoreResult& result);
    void Tell(const std::string& title, const std::string& text);
    void Beep();

    THost host_;
    TOptionEditorsEnvironment env_;
    TProfileFile profiles_;
    TOptionPanelModel model_;
    int code_ = -1;
    TPanelView view_;
    std::array<TOptionCombo*, OptionEditorCount> combos_{};
    std::array<bool, OptionEditorCount> pending_{};  // main window: a typed text not stored yet
    std::vector<QWidget*> unchecked_;
    bool closing_ = false;
    bool busy_ = false;  // a box is open: the editors' events wait
};

}  // namespace zarvex
