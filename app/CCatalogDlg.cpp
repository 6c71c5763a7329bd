#include "app/CCatalogDlg.h"

#include "app/DialogLook.h"
#include "foundation/Latin1.h"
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

constexpr char kCatalogCaption[] = "Set the Catalog Information";
constexpr char kPricingCaption[] = "Pricing Error:";
constexpr char kNoPrice[] = "Please enter the painting's price, from \u00a70 to \u00a715,000.";
constexpr char kDiscardEdits[] = "Discard your changes to the catalog information?";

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

QString FieldText(const QWidget* field)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(field))
        return line->text();
    if (const auto* lines = qobject_cast<const QPlainTextEdit*>(field))
        return lines->toPlainText();
    return {};
}

// `length` characters from `at` selected, or the whole text for a length of 0.
void SelectInField(QWidget* field, int at, int length)
{
    if (length == 0) {
        at = 0;
        length = static_cast<int>(FieldText(field).size());
    }
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        line->setSelection(at, length);
    } else if (auto* lines = qobject_cast<QPlainTextEdit*>(field)) {
        QTextCursor cursor = lines->textCursor();
        cursor.setPosition(at);
        cursor.setPosition(at + length, QTextCursor::KeepAnchor);
        lines->setTextCursor(cursor);
    }
}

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

    app::AddOkButton(*this, {5, 101, 63, 14});
    app::AddCancelButton(*this, {116, 101, 63, 14});

    m_openedPrice = m_priceField->text();
    m_openedTitle = m_titleField->text();
    m_openedDescription = m_descriptionField->toPlainText();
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

void CCatalogDlg::Refuse(const std::string& text, const char* caption, QWidget* field, int at, int length)
{
    platform::ShowMessage({this, text, caption, platform::MessageIcon::Error, platform::MessageButtons::Ok});
    // Back where the fault is, so what the user types next mends it.
    field->setFocus(Qt::OtherFocusReason);
    SelectInField(field, at, length);
}

// A character the game's texts cannot hold is named, never turned into "?" behind the
// user's back.
bool CCatalogDlg::RefusesText(const QString& text, const char* name, QWidget* field)
{
    const QByteArray utf8 = text.toUtf8();
    const foundation::Latin1Text latin1 = foundation::Latin1FromUtf8(std::string_view(utf8.data(), utf8.size()));
    if (latin1)
        return false;
    const foundation::Latin1Refusal& refused = latin1.Reason();
    const auto at = static_cast<int>(QString::fromUtf8(utf8.left(qsizetype(refused.at))).size());
    const auto length =
        static_cast<int>(QString::fromUtf8(utf8.mid(qsizetype(refused.at), qsizetype(refused.length))).size());
    Refuse(std::string(name) + " " + refused.problem + ". Please replace or remove it.", kCatalogCaption, field, at,
           std::max(length, 1));
    return true;
}

void CCatalogDlg::accept()
{
    sound::PlaySound("Click", sound::PlayMode::Async);
    const QString priceText = m_priceField->text().left(kPriceLength);
    if (!std::ranges::any_of(priceText, [](QChar c) { return c.isDigit(); })) {
        Refuse(kNoPrice, kPricingCaption, m_priceField);
        return;
    }
    const int price = PriceValue(priceText.toStdString());
    if (const char* problem = price > kHighestPrice ? kTooExpensive : price < 0 ? kNegative : nullptr) {
        Refuse(problem, kPricingCaption, m_priceField);
        return;
    }
    if (RefusesText(m_titleField->text(), "The title", m_titleField)
        || RefusesText(m_descriptionField->toPlainText(), "The description", m_descriptionField))
        return;
    QDialog::accept();
}

bool CCatalogDlg::Edited() const
{
    return m_priceField->text() != m_openedPrice || m_titleField->text() != m_openedTitle
        || m_descriptionField->toPlainText() != m_openedDescription;
}

void CCatalogDlg::reject()
{
    sound::PlaySound("Click", sound::PlayMode::Async);
    if (Edited()) {
        const platform::MessageResult answer = platform::ShowMessage(
            {this, kDiscardEdits, kCatalogCaption, platform::MessageIcon::Question, platform::MessageButtons::YesNo});
        if (answer != platform::MessageResult::Yes)
            return;
    }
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
