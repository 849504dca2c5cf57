/*
 * Records each box before answering, so Boxes lists every box shown; queued answers are used
 * oldest first, whatever the box's buttons.
 */
#include "core/message_box.h"

namespace zarvex {

TMsgResult TScriptedMessageBox::Show(const std::string& title, const std::string& text, TMsgIcon icon,
                                     TMsgButtons buttons) {
    shown_.push_back({title, text, icon, buttons});
    if (answers_.empty()) return buttons == TMsgButtons::YesNo ? TMsgResult::Yes : TMsgResult::Ok;
    const TMsgResult answer = answers_.front();
    answers_.pop_front();
    return answer;
}

}  // namespace zarvex
