#pragma once

#include <deque>
#include <string>
#include <vector>

class QFileDialog;
class QWidget;

namespace zarvex {

// The open-file dialog of the Add command: the chosen files in the dialog's order, none when it
// is cancelled.
class ISourceDialog {
public:
    virtual ~ISourceDialog() = default;
    virtual std::vector<std::string> ChooseSources() = 0;
};

// Qt's own file dialog (its name filters match without regard to letter case, unlike some
// desktop dialogs), multiple selection of existing files, resizable, with the format filters.
// Kept between uses, so it opens where the last choice was made.
class TQtSourceDialog : public ISourceDialog {
public:
    explicit TQtSourceDialog(QWidget* parent) : parent_(parent) {}
    std::vector<std::string> ChooseSources() override;

private:
    QWidget* parent_;
    QFileDialog* dialog_ = nullptr;  // owned by parent_
};

// Answers from a script, in order; with the script used up it is cancelled. Counts its uses.
class TScriptedSourceDialog : public ISourceDialog {
public:
    void Answer(std::vector<std::string> paths) { answers_.push_back(std::move(paths)); }
    int Shown() const { return shown_; }
    std::vector<std::string> ChooseSources() override {
        ++shown_;
        if (answers_.empty()) return {};
        std::vector<std::string> paths = std::move(answers_.front());
        answers_.pop_front();
        return paths;
    }

private:
    std::deque<std::vector<std::string>> answers_;
    int shown_ = 0;
};

}  // namespace zarvex
