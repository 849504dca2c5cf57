#include "profiles/option_editors.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>

#include "core/guarded.h"
#include "core/ini_file.h"
#include "core/message_box.h"
#include "profiles/editor_checks.h"
#include "profiles/option_entry_delegate.h"

namespace zarvex {

// A combo box that hands its typed characters to a key filter and reports when the user leaves
// it. Focus changes for its own popup and for window activation (a message box opening, another
// window) are not a leave.
class TOptionCombo : public QComboBox {
public:
    using QComboBox::QComboBox;

    std::function<bool(const QString& key)> KeyFilter;  // false: the key is swallowed
    std::function<void()> LeftEditor;

    // A typed text leaves the combo's own position where it was; this sets it to the entry the
    // text equals (none when it equals none) without touching the text or the caret.
    void FollowText() {
        const QString text = currentText();
        const int found = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (found == currentIndex()) return;
        const int caret = lineEdit()->cursorPosition();
        const QSignalBlocker quiet(this);
        const QSignalBlocker quietText(lineEdit());
        setCurrentIndex(found);
        if (found < 0) setEditText(text);
        lineEdit()->setCursorPosition(caret);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (KeyFilter && IsTypedCharacter(*event) && !KeyFilter(event->text())) {
            event->accept();
            return;
        }
        QComboBox::keyPressEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override {
        QComboBox::focusOutEvent(event);
        if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) return;
        // The focus going into the editor's own drop-down list is no leave either, whatever
        // reason the platform gives for it.
        const QWidget* next = QApplication::focusWidget();
        const QWidget* list = view()->window();
        if (view()->isVisible() || (next && list != window() && next->window() == list)) return;
        if (LeftEditor) LeftEditor();
    }

private:
    // Only printable characters are filtered: backspace, Tab, Return, Esc, the cursor keys and
    // shortcuts (paste among them) pass as they are.
    static bool IsTypedCharacter(const QKeyEvent& event) {
        if (event.text().isEmpty()) return false;
        if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        return event.text().at(0).isPrint();
    }
};

namespace {

using E = TOptionEditor;

// The order the main window's Default stores in: the encoders first, so that a group's other
// choices are stored for the encoder they go with.
constexpr E kDefaultOrder[] = {E::VideoEncoder, E::VideoSize,    E::FrameRate,  E::VideoBitRate, E::Zoom,
                               E::AudioEncoder, E::AudioBitRate, E::SampleRate, E::Channel,      E::Volume};

constexpr const char* kNumbersOnly = "Please enter numerical.";

// The editors whose every keystroke is stored in the main window; the frame size waits until
// its editor is left.
bool StoredWhileTyped(E editor) {
    return editor == E::VideoBitRate || editor == E::SampleRate || editor == E::AudioBitRate;
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

TOptionEditors::TOptionEditors(THost host, TOptionEditorsEnvironment environment, QWidget* parent)
    : QWidget(parent),
      host_(host),
      env_(std::move(environment)),
      profiles_(env_.ProfileFile),
      model_(profiles_) {
    if (!env_.Messages) throw std::invalid_argument("The option editors need a message box");
    Build();
}

TOptionEditors::~TOptionEditors() = default;

void TOptionEditors::Build() {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    const auto group = [&](const char* title, TEditorGroup which) {
        auto* box = new QGroupBox(QString::fromUtf8(title), this);
        auto* grid = new QGridLayout(box);
        grid->setContentsMargins(6, 2, 6, 4);
        grid->setHorizontalSpacing(6);
        grid->setVerticalSpacing(2);
        grid->setColumnStretch(1, 1);
        int line = 0;
        for (const E editor : OptionEditors) {
            const TEditorInfo& info = EditorInfo(editor);
            if (info.Group != which) continue;
            auto* combo = new TOptionCombo(box);
            combo->setObjectName(QString::fromLatin1(info.Name));
            combos_[static_cast<std::size_t>(editor)] = combo;
            auto* label = new QLabel(QString::fromUtf8(info.Caption), box);
            label->setBuddy(combo);
            grid->addWidget(label, line, 0);
            grid->addWidget(combo, line, 1);
            ++line;
        }
        row->addWidget(box, 1);
    };
    group("Video Options", TEditorGroup::Video);
    group("Audio Options", TEditorGroup::Audio);

    for (const E editor : OptionEditors) {
        TOptionCombo* combo = Editor(editor);
        combo->setItemDelegate(new TOptionEntryDelegate(combo));
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(6);
        // Black text while enabled; a disabled editor keeps the style's grey.
        QPalette palette = combo->palette();
        for (const QPalette::ColorGroup state : {QPalette::Active, QPalette::Inactive}) {
            palette.setColor(state, QPalette::Text, Qt::black);
            palette.setColor(state, QPalette::ButtonText, Qt::black);
        }
        combo->setPalette(palette);
        connect(combo, &QComboBox::activated, this, Guarded([this, editor](int) { Picked(editor); }));
        connect(combo, &QComboBox::currentTextChanged, combo,
                [combo](const QString& text) { combo->setToolTip(text); });
        if (!EditorInfo(editor).Typed) continue;
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);
        combo->KeyFilter = [this, editor](const QString& key) { return KeyAllowed(editor, key); };
        combo->LeftEditor = Guarded([this, editor] { Left(editor); });
        connect(combo->lineEdit(), &QLineEdit::textEdited, this,
                Guarded([this, editor](const QString&) { Typed(editor); }));
    }
}

void TOptionEditors::Reload(int code) {
    // A typed text whose editor was never left (the picker's arrow takes no focus) still goes to
    // the profile it was typed for.
    if (code_ >= 0) CommitTyped();
    code_ = code;
    Show(model_.Restore(TIniFile(env_.SettingsFile), code));
}

void TOptionEditors::Show(const TPanelView& view) {
    view_ = view;
    pending_.fill(false);
    for (const E editor : OptionEditors) {
        TOptionCombo* combo = Editor(editor);
        const TEditorView& shown = view[editor];
        const QSignalBlocker quiet(combo);
        combo->clear();
        if (editor == E::Zoom) {
            for (const char* entry : host_ == THost::MainWindow ? MainZoomEntries : DialogZoomEntries)
                combo->addItem(QString::fromUtf8(entry));
        } else {
            for (const std::string& entry : shown.Entries)
                combo->addItem(Q(entry));
        }
        combo->setMaxVisibleItems(std::max(1, combo->count()));
        // The designed boxes are narrow for some entries ("stereo 2 channels"): the open list is as
        // wide as its longest entry, and the box's tip shows its whole text.
        combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0) + 2 * combo->view()->frameWidth());
        ShowChoice(editor, shown.Choice);
        combo->setEnabled(shown.Enabled);
    }
}

void TOptionEditors::ShowChoice(E editor, const TEditorChoice& choice) {
    TOptionCombo* combo = Editor(editor);
    const QSignalBlocker quiet(combo);
    const QSignalBlocker quietText(combo->lineEdit());
    if (choice.Index >= 0 && choice.Index < combo->count()) {
        combo->setCurrentIndex(choice.Index);
    } else {
        combo->setCurrentIndex(-1);
        if (combo->isEditable()) combo->setEditText(Q(choice.Text));
    }
    combo->setToolTip(combo->currentText());
}

TEditorChoice TOptionEditors::Held(E editor) const {
    const TOptionCombo* combo = Editor(editor);
    const QString text = combo->currentText();
    // A typed text is an entry only when it reads like one; the combo's own position may be
    // the one before the typing.
    const int index = combo->isEditable() ? combo->findText(text) : combo->currentIndex();
    return {index, text.toStdString()};
}

std::vector<TEditorStore> TOptionEditors::AllChoices() const {
    std::vector<TEditorStore> choices;
    for (const E editor : OptionEditors)
        choices.push_back({editor, Held(editor)});
    return choices;
}

void TOptionEditors::ShowDefaults() {
    TIniFile settings(env_.SettingsFile);
    Show(model_.Defaults(settings, code_));
    if (host_ != THost::MainWindow) return;
    std::vector<TEditorStore> choices;
    for (const E editor : kDefaultOrder)
        choices.push_back({editor, Held(editor)});
    const TStoreResult result = model_.StoreChoices(settings, code_, choices);
    if (result.Kind == TStoreResult::Refused) {
        Tell(env_.MessageTitle, result.Message);
        Reload(code_);
    }
}

bool TOptionEditors::CommitTyped() {
    if (host_ != THost::MainWindow) return true;
    for (const E editor : OptionEditors)
        if (pending_[static_cast<std::size_t>(editor)] && !StoreNow(editor, Held(editor), false))
            return false;
    return true;
}

bool TOptionEditors::StoreAll(const std::string& caption) {
    TIniFile settings(env_.SettingsFile);
    const TStoreResult result =
        model_.StoreChoices(settings, code_, AllChoices(), {{"Description", caption}});
    if (result.Kind == TStoreResult::Refused) {
        Tell(env_.MessageTitle, result.Message);
        Editor(*result.Editor)->setFocus(Qt::OtherFocusReason);
        return false;
    }
    ShowCorrections(result);
    return true;
}

void TOptionEditors::Picked(E editor) {
    if (busy_ || host_ != THost::MainWindow) return;
    StoreNow(editor, Held(editor), false);
}

void TOptionEditors::Typed(E editor) {
    Editor(editor)->FollowText();
    if (busy_ || host_ != THost::MainWindow) return;
    pending_[static_cast<std::size_t>(editor)] = true;
    if (StoredWhileTyped(editor)) StoreNow(editor, Held(editor), true);
}

void TOptionEditors::Left(E editor) {
    if (busy_ || closing_ || !Editor(editor)->isEnabled()) return;
    const QWidget* next = QApplication::focusWidget();
    if (std::find(unchecked_.begin(), unchecked_.end(), next) != unchecked_.end()) return;
    if (host_ == THost::MainWindow) {
        if (pending_[static_cast<std::size_t>(editor)]) StoreNow(editor, Held(editor), false);
        return;
    }
    const TEditorStore one{editor, Held(editor)};
    const TStoreResult result = model_.CheckChoices(code_, std::span(&one, 1));
    if (result.Kind == TStoreResult::Stored && result.Corrections.empty()) return;
    if (result.Kind == TStoreResult::Refused) {
        Tell(env_.MessageTitle, result.Message);
        if (const std::optional<TEditorChoice> fallback = RefusalFallback(view_[editor]))
            ShowChoice(editor, *fallback);
    }
    ShowCorrections(result);
    // The dialog's editor keeps the focus once the focus change that left it is over.
    QTimer::singleShot(0, Editor(editor),
                       [combo = Editor(editor)] { combo->setFocus(Qt::OtherFocusReason); });
}

bool TOptionEditors::KeyAllowed(E editor, const QString& key) {
    if (busy_) return false;
    const QChar c = key.at(0);
    if (c.isDigit() && c.unicode() < 128) return true;
    if (editor == E::VideoSize) {
        if (c == QLatin1Char('x') && !Editor(editor)->currentText().contains(QLatin1Char('x'))) return true;
        Beep();
        return false;
    }
    Tell(env_.MessageTitle, kNumbersOnly);
    Beep();
    return false;
}

bool TOptionEditors::StoreNow(E editor, const TEditorChoice& choice, bool typing) {
    TIniFile settings(env_.SettingsFile);
    const TStoreResult result = model_.Store(settings, code_, editor, choice, typing);
    bool& pending = pending_[static_cast<std::size_t>(editor)];
    switch (result.Kind) {
        case TStoreResult::Held:
            pending = true;
            return true;
        case TStoreResult::Stored:
            pending = false;
            ShowCorrections(result);
            return true;
        case TStoreResult::Refused:
            break;
    }
    // Refused: the editor goes to its second entry, stored as a pick would store it, or back
    // to the stored choice; it never shows a value that is not stored.
    pending = false;
    Tell(env_.MessageTitle, result.Message);
    if (const std::optional<TEditorChoice> fallback = RefusalFallback(view_[editor])) {
        ShowChoice(editor, *fallback);
        model_.Store(settings, code_, editor, *fallback);
    } else {
        ShowChoice(editor, model_.Restore(settings, code_)[editor].Choice);
    }
    return false;
}

void TOptionEditors::ShowCorrections(const TStoreResult& result) {
    for (const TStoreResult::TCorrection& correction : result.Corrections) {
        Tell(FrameSizeCorrectionTitle, correction.Notice);
        ShowChoice(correction.Editor, correction.Choice);
    }
}

void TOptionEditors::Tell(const std::string& title, const std::string& text) {
    // The box takes the focus and may be answered by keys: the editors wait until it is closed.
    const bool wasBusy = std::exchange(busy_, true);
    try {
        env_.Messages->Show(title, text, TMsgIcon::None, TMsgButtons::Ok);
    } catch (...) {
        busy_ = wasBusy;
        throw;
    }
    busy_ = wasBusy;
}

void TOptionEditors::Beep() {
    if (env_.Beep)
        env_.Beep();
    else
        QApplication::beep();
}

}  // namespace zarvex
