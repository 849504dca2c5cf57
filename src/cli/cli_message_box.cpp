/*
 * Writes each message as one line on the error stream. A yes/no question gets its fixed answer
 * appended and returned; any other buttons give Ok.
 */
#include "cli/cli_message_box.h"

#include <ostream>

namespace zarvex::cli {

TMsgResult TCliMessageBox::Show(const std::string& title, const std::string& text, TMsgIcon,
                                TMsgButtons buttons) {
    err_ << "zarvex-cli: " << title << ": " << text;
    if (buttons == TMsgButtons::YesNo) {
        err_ << (answerNo_ ? " No (--keep-source-size)" : " Yes") << "\n";
        return answerNo_ ? TMsgResult::No : TMsgResult::Yes;
    }
    err_ << "\n";
    return TMsgResult::Ok;
}

}  // namespace zarvex::cli
