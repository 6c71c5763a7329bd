/*
 * Builds the modal message box: the message picture on the left, word-wrapped text centred beside
 * it, and one OK button below both. Accepting plays the click and waits briefly before closing.
 */
#include "CMessageDlg.h"

#include <QGridLayout>
#include <QLabel>

#include "Artwork.h"
#include "CBitmapButton.h"
#include "ClickSound.h"
#include "DialogLook.h"

namespace {
constexpr int kMessageId = 1000;
// The message is cut to at most this many bytes of UTF-8 before it is shown.
constexpr int kMaximumMessageBytes = 2047;
}  // namespace

CMessageDlg::CMessageDlg(const QString& title, const QString& message, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
    , m_message(new QLabel(this))
{
    ApplyDialogLook(*this, 12);
    setWindowTitle(title);
    setModal(true);

    auto* picture = new QLabel(this);
    picture->setPixmap(QPixmap::fromImage(LoadBitmap(kMessagePictureBitmap)));
    picture->setAlignment(Qt::AlignCenter);

    // The label's object name is the decimal text of kMessageId, so it can be found by that name.
    m_message->setObjectName(QString::number(kMessageId));
    m_message->setText(QString::fromUtf8(message.toUtf8().left(kMaximumMessageBytes)));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);

    auto* ok = new CBitmapButton(QStringLiteral("OK"), QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CMessageDlg::accept);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(14, 14, 14, 12);
    layout->setHorizontalSpacing(12);
    layout->addWidget(picture, 0, 0);
    layout->addWidget(m_message, 0, 1);
    layout->addWidget(ok, 1, 0, 1, 2, Qt::AlignHCenter);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(0, 1);
    // Fixed at 150 × 104 dialog units in the dialog's 12-point font, whatever the message's
    // length.
    setFixedSize(DialogUnitsToPixels(*this, 150, 104));
    ok->setFocus();
}

// Returns the text as shown, so a long message comes back shortened.
QString CMessageDlg::Message() const { return m_message->text(); }

void CMessageDlg::accept()
{
    // The click starts, and the 100 ms pause lets it be heard before the dialog closes.
    PlayClick();
    Pause(100);
    QDialog::accept();
}

#include "moc_CMessageDlg.cpp"
