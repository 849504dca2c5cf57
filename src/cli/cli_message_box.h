#pragma once

#include <iosfwd>

#include "core/message_box.h"

namespace zarvex::cli {

// Message boxes without a window: the text goes to the error stream, and a question is answered
// without asking. The only question a run asks is the job builder's "use the default size 320x240?"
// for a frame size it cannot use; it is answered Yes unless --keep-source-size answers No.
class TCliMessageBox : public IMessageBox {
public:
    TCliMessageBox(std::ostream& err, bool answerNo) : err_(err), answerNo_(answerNo) {}

    TMsgResult Show(const std::string& title, const std::string& text, TMsgIcon icon,
                    TMsgButtons buttons) override;

private:
    std::ostream& err_;
    bool answerNo_;
};

}  // namespace zarvex::cli
