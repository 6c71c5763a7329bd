#include "app/CCatalogDlg.h"

#include "app/CBitmapButton.h"
#include "app/DialogLook.h"
#include "foundation/RunLog.h"
#include "platform/ui/MessageBox.h"
#include "sound/PlaySound.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace {

constexpr int kPriceLength = 5;
constexpr int kTitleLength = painting::kTitleCharacters + 1;
constexpr int kDescriptionLength = painting::kDescriptionCharacters + 1;
// The kept buffers hold their terminator too.
constexpr int kTitleBuffer = painting::kTitleCharacters + 1;
constexpr int kDescriptionBuffer = painting::kDescriptionCharacters + 1;

using painting::kNegative;
using painting::kTooExpensive;

// Typing takes digits only; what is pasted is not checked, which is why the price is
// checked again on OK.
class DigitsOnlyEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const QString text = event->text();
        if (!text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & Qt::ControlModifier)) {
            for (const QChar c : text)
                if (!c.isDigit() || c.unicode() > 127) {
                    event->accept();
                    return;
                }
        }
        QLineEdit::keyPressEvent(event);
    }
};

// The multi-line edit counts a line break as the two characters it is stored as.
QString FromStored(const std::string& text) { return QString::fromLatin1(text).replace("\r\n", "\n"); }
std::string ToStored(QString text, int bufferSize)
{
    text.replace("\n", "\r\n");
    return text.toLatin1().left(bufferSize - 1).toStdString();
}
int StoredLength(const QString& text) { return static_cast<int>(text.size() + text.count('\n')); }

QLabel* Label(QDialog& dialog, const char* text, int x, int y)
{
    auto* label = new QLabel(QString::fromLatin1(text), &dialog);
    const QRect box = app::DialogUnits(dialog, x, y, 60, 10);
    label->move(box.topLeft());
    label->adjustSize();
    return label;
}

}  // namespace

CCatalogDlg::CCatalogDlg(int price, const std::string& title, const std::string& description, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_priceField(new DigitsOnlyEdit(this))
    , m_titleField(new QLineEdit(this))
    , m_descriptionField(new QPlainTextEdit(this))
{
    app::ApplyDialogLook(*this, "Comic Sans MS", 8);
    setWindowTitle("Set the Catalog Information");

    Label(*this, "Cost :", 13, 8);
    Label(*this, "Title :", 13, 26);
    Label(*this, "Description :", 13, 48);

    m_priceField->setObjectName(QString::number(kPriceField));
    m_priceField->setGeometry(app::DialogUnits(*this, 37, 6, 27, 14));
    m_priceField->setMaxLength(kPriceLength);
    m_priceField->setText(QString::number(price));

    m_titleField->setObjectName(QString::number(kTitleField));
    m_titleField->setGeometry(app::DialogUnits(*this, 37, 24, 146, 14));
    m_titleField->setMaxLength(kTitleLength);
    m_titleField->setText(QString::fromLatin1(title));

    m_descriptionField->setObjectName(QString::number(kDescriptionField));
    m_descriptionField->setGeometry(app::DialogUnits(*this, 9, 62, 174, 37));
    m_descriptionField->setPlainText(FromStored(description).left(kDescriptionLength));
    m_descriptionField->setTabChangesFocus(true);
    m_descriptionField->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_descriptionField->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(m_descriptionField, &QPlainTextEdit::textChanged, this, &CCatalogDlg::KeepDescriptionWithinLimit);

    auto* ok = new app::CBitmapButton("OK", this);
    ok->setObjectName("1");
    ok->move(app::DialogUnits(*this, 5, 101, 63, 14).topLeft());
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CCatalogDlg::accept);

    auto* cancel = new app::CBitmapButton("Cancel", this);
    cancel->setObjectName("2");
    cancel->move(app::DialogUnits(*this, 116, 101, 63, 14).topLeft());
    connect(cancel, &QPushButton::clicked, this, &CCatalogDlg::reject);

    app::FitDialog(*this, 191, 123);
    m_priceField->setFocus();
    m_priceField->selectAll();
}

// Refuses what went past the limit, as the single-line fields do.
void CCatalogDlg::KeepDescriptionWithinLimit()
{
    const QString text = m_descriptionField->toPlainText();
    if (StoredLength(text) <= kDescriptionLength)
        return;
    QString cut = text;
    while (StoredLength(cut) > kDescriptionLength)
        cut.chop(1);
    QTextCursor cursor = m_descriptionField->textCursor();
    const int position = std::min<int>(cursor.position(), static_cast<int>(cut.size()));
    const QSignalBlocker block(m_descriptionField);
    m_descriptionField->setPlainText(cut);
    cursor = m_descriptionField->textCursor();
    cursor.setPosition(position);
    m_descriptionField->setTextCursor(cursor);
}

int CCatalogDlg::PriceValue(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min<long long>(value * 10 + (text[i] - '0'), 1LL << 40);
    return static_cast<int>(std::clamp<long long>(negative ? -value : value, INT32_MIN, INT32_MAX));
}

void CCatalogDlg::accept()
{
    sound::PlaySound("Click", sound::PlayMode::Async);
    const int price = PriceValue(m_priceField->text().left(kPriceLength).toStdString());
    const char* problem = price > kHighestPrice ? kTooExpensive : price < 0 ? kNegative : nullptr;
    if (problem) {
        platform::ShowMessage(
            {this, problem, "Pricing Error:", platform::MessageIcon::Error, platform::MessageButtons::Ok});
        return;
    }
    QDialog::accept();
}

void CCatalogDlg::reject()
{
    sound::PlaySound("Click", sound::PlayMode::Async);
    QDialog::reject();
}

void CCatalogDlg::done(int result)
{
    m_priceText = m_priceField->text().left(kPriceLength).toLatin1().toStdString();
    m_title = ToStored(m_titleField->text(), kTitleBuffer);
    m_description = ToStored(m_descriptionField->toPlainText(), kDescriptionBuffer);
    QDialog::done(result);
}

namespace app {

bool EditCatalog(painting::Catalog& catalog, QWidget* owner, const DialogRunner& run)
{
    CCatalogDlg dialog(catalog.price, catalog.title, catalog.description, owner);
    if ((run ? run(dialog) : dialog.exec()) != QDialog::Accepted) {
        foundation::WriteLog("Changing Catalog Information cancelled by the user.");
        return false;
    }
    catalog.price = std::max(0, CCatalogDlg::PriceValue(dialog.PriceText()));
    catalog.title = dialog.Title();
    catalog.description = dialog.Description();
    return true;
}

}  // namespace app

#include "moc_CCatalogDlg.cpp"
