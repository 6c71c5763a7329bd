#pragma once

#include <functional>
#include <string>

class QWidget;

namespace platform {

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo };
enum class MessageResult { Ok, Cancel, Yes, No };

struct MessageRequest {
    QWidget* owner = nullptr;
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
};

// Shows a modal message box and returns the button chosen.
MessageResult ShowMessage(const MessageRequest& request);

// Tests answer message boxes here instead of a window; an empty handler restores the real box.
using MessageHandler = std::function<MessageResult(const MessageRequest&)>;
void SetMessageHandler(MessageHandler handler);

}  // namespace platform
