#pragma once

#include <deque>
#include <string>
#include <vector>

namespace zarvex {

enum class TMsgIcon { None, Information, Warning, Error, Question };
enum class TMsgButtons { Ok, YesNo, OkCancel };
enum class TMsgResult { Ok, Cancel, Yes, No };

// Modal message boxes. The GUI shows Qt boxes; tests and the command line answer from a script.
class IMessageBox {
public:
    virtual ~IMessageBox() = default;
    virtual TMsgResult Show(const std::string& title, const std::string& text, TMsgIcon icon,
                            TMsgButtons buttons) = 0;
};

// Records every box and answers from a queue; with the queue empty it answers the first button
// (Ok or Yes).
class TScriptedMessageBox : public IMessageBox {
public:
    struct Shown {
        std::string Title, Text;
        TMsgIcon Icon;
        TMsgButtons Buttons;
    };

    TMsgResult Show(const std::string& title, const std::string& text, TMsgIcon icon,
                    TMsgButtons buttons) override;

    void Answer(TMsgResult result) { answers_.push_back(result); }
    const std::vector<Shown>& Boxes() const { return shown_; }

private:
    std::deque<TMsgResult> answers_;
    std::vector<Shown> shown_;
};

}  // namespace zarvex
