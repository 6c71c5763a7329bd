/*
 * Shows a modal message box through Qt, unless a handler set with SetMessageHandler is present, in
 * which case the request goes to it and no window appears. The handler lives in a function-local
 * static, so it exists before first use, and each call to SetMessageHandler replaces it outright.
 */
#include "platform/ui/MessageBox.h"

#include <QMessageBox>

namespace platform {

namespace {
MessageHandler& InstalledMessageHandler()
{
    static MessageHandler handler;
    return handler;
}

// MessageIcon::None, and any value outside the listed cases, falls through to NoIcon.
QMessageBox::Icon ToQt(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}
}  // namespace

void SetMessageHandler(MessageHandler handler) { InstalledMessageHandler() = std::move(handler); }

MessageResult ShowMessage(const MessageRequest& request)
{
    if (InstalledMessageHandler())
        return InstalledMessageHandler()(request);

    QMessageBox box(ToQt(request.icon), QString::fromStdString(request.caption), QString::fromStdString(request.text),
                    QMessageBox::NoButton, request.owner);
    // Texts carry file names and titles read from files: shown as they are, never as markup.
    box.setTextFormat(Qt::PlainText);
    switch (request.buttons) {
    case MessageButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MessageButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MessageButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    }
    // Any result other than Cancel, Yes or No, Ok included, is reported as MessageResult::Ok.
    switch (box.exec()) {
    case QMessageBox::Cancel: return MessageResult::Cancel;
    case QMessageBox::Yes: return MessageResult::Yes;
    case QMessageBox::No: return MessageResult::No;
    default: return MessageResult::Ok;
    }
}

}  // namespace platform
