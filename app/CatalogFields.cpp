/*
 * Creates, fills and checks the catalog's price, title and description edits, and turns them back
 * into the stored forms. The constructor makes the widgets under the given parent and sets their
 * limits. Set loads stored Latin-1 text into them. Refuses checks price, title and description in
 * that order and stops at the first fault with a message box, the focus and the faulty characters
 * selected. PriceText, Title and Description then convert the edits' text. Description line breaks
 * are shown as LF but stored and counted as CR LF.
 */
#include "app/CatalogFields.h"

#include "foundation/Latin1.h"
#include "painting/CatalogLimits.h"
#include "platform/ui/MessageBox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace app {

namespace {

constexpr int kPriceLength = 5;
constexpr int kTitleLength = painting::kTitleCharacters + 1;
constexpr int kDescriptionLength = painting::kDescriptionCharacters + 1;
// The kept buffers hold their terminator too.
constexpr int kTitleBuffer = painting::kTitleCharacters + 1;
constexpr int kDescriptionBuffer = painting::kDescriptionCharacters + 1;

constexpr char kPricingCaption[] = "Pricing Error:";
constexpr char kNoPrice[] = "Please enter the painting's price, from \u00a70 to \u00a715,000.";

// Typing takes digits only; what is pasted is not checked, which is why the price is
// checked again on OK.
class DigitsOnlyEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const QString text = event->text();
        // Only printable text typed without Ctrl is filtered, so editing keys and shortcuts such
        // as Ctrl+V still reach the base edit. Accepting the event without passing it on drops the
        // keystroke.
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
// Line breaks are widened first, then the text is cut to bufferSize - 1 bytes, leaving room for
// the terminator: "a\nb" becomes "a\r\nb", 4 bytes.
std::string ToStored(QString text, int bufferSize)
{
    text.replace("\n", "\r\n");
    return text.toLatin1().left(bufferSize - 1).toStdString();
}
// For example, "ab\ncd" is 5 characters but 6 once stored.
int StoredLength(const QString& text) { return static_cast<int>(text.size() + text.count('\n')); }

QString FieldText(const QWidget* field)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(field))
        return line->text();
    if (const auto* lines = qobject_cast<const QPlainTextEdit*>(field))
        return lines->toPlainText();
    // Any other kind of widget yields an empty text.
    return {};
}

// `length` characters from `at` selected, or the whole text for a length of 0.
void SelectInField(QWidget* field, int at, int length)
{
    // With the default length of 0, `at` is ignored and the whole text is selected.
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

// Refuses what went past the limit, as the single-line fields do.
void KeepWithinLimit(QPlainTextEdit& field)
{
    const QString text = field.toPlainText();
    // This runs on every textChanged; the signal blocker below keeps setPlainText from calling it
    // again.
    if (StoredLength(text) <= kDescriptionLength)
        return;
    QString cut = text;
    // Characters are chopped from the end one at a time, so the tail of an over-long paste is
    // lost. The cursor goes back to its old position, or to the new end if that is smaller.
    while (StoredLength(cut) > kDescriptionLength)
        cut.chop(1);
    QTextCursor cursor = field.textCursor();
    const int position = std::min<int>(cursor.position(), static_cast<int>(cut.size()));
    const QSignalBlocker block(&field);
    field.setPlainText(cut);
    cursor = field.textCursor();
    cursor.setPosition(position);
    field.setTextCursor(cursor);
}

// Says what is wrong and gives the field the focus with `length` characters from `at`
// selected (the whole text when `length` is 0); the dialog stays open.
void Refuse(QWidget& dialog, const std::string& text, const char* caption, QWidget* field, int at = 0, int length = 0)
{
    platform::ShowMessage({&dialog, text, caption, platform::MessageIcon::Error, platform::MessageButtons::Ok});
    // Back where the fault is, so what the user types next mends it.
    field->setFocus(Qt::OtherFocusReason);
    SelectInField(field, at, length);
}

// A character the game's texts cannot hold is named, never turned into "?" behind the
// user's back.
bool RefusesText(QWidget& dialog, const char* caption, const QString& text, const char* name, QWidget* field)
{
    // The converter reports the refused run in UTF-8 bytes, so the bytes before it and within it
    // are decoded again to get QString positions. For example, a run at byte 2 of length 3 after a
    // two-byte character gives at 1 and length 1.
    const QByteArray utf8 = text.toUtf8();
    const foundation::Latin1Text latin1 = foundation::Latin1FromUtf8(std::string_view(utf8.data(), utf8.size()));
    if (latin1)
        return false;
    const foundation::Latin1Refusal& refused = latin1.Reason();
    const auto at = static_cast<int>(QString::fromUtf8(utf8.left(qsizetype(refused.at))).size());
    const auto length =
        static_cast<int>(QString::fromUtf8(utf8.mid(qsizetype(refused.at), qsizetype(refused.length))).size());
    Refuse(dialog, std::string(name) + " " + refused.problem + ". Please replace or remove it.", caption, field, at,
           std::max(length, 1));
    return true;
}

}  // namespace

int PriceValue(std::string_view text)
{
    // For example, "  -12x" skips the blanks, takes the minus sign, reads 12 and stops at x,
    // giving -12; "" gives 0. Each digit step is capped at 2^40, so a long run of digits cannot
    // overflow before the result is clamped to the int range.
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

CatalogFields::CatalogFields(QWidget& parent)
    : price(new DigitsOnlyEdit(&parent))
    , title(new QLineEdit(&parent))
    , description(new QPlainTextEdit(&parent))
{
    // Five characters, so at most 99999 can be typed.
    price->setMaxLength(kPriceLength);
    title->setMaxLength(kTitleLength);
    description->setTabChangesFocus(true);
    description->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    description->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPlainTextEdit* lines = description;
    // Keeps the description within kDescriptionLength stored characters after every change,
    // whether typed or pasted.
    QObject::connect(lines, &QPlainTextEdit::textChanged, lines, [lines] { KeepWithinLimit(*lines); });
}

void CatalogFields::Set(int priceValue, const std::string& titleText, const std::string& descriptionText)
{
    price->setText(QString::number(priceValue));
    title->setText(QString::fromLatin1(titleText));
    // setPlainText also emits textChanged, so KeepWithinLimit trims text further whose CR LF pairs
    // push it past the limit.
    description->setPlainText(FromStored(descriptionText).left(kDescriptionLength));
}

bool CatalogFields::Refuses(QWidget& dialog, const char* caption) const
{
    // Uses the same five-character cut as PriceText, so the check sees what would be stored. Text
    // with no digit at all, the empty text included, counts as no price.
    const QString priceText = price->text().left(kPriceLength);
    if (!std::ranges::any_of(priceText, [](QChar c) { return c.isDigit(); })) {
        Refuse(dialog, kNoPrice, kPricingCaption, price);
        return true;
    }
    const int value = PriceValue(priceText.toStdString());
    // A pasted "-3" contains a digit and parses to -3, so it is refused here with kNegative.
    if (const char* problem = value > painting::kHighestPrice ? painting::kTooExpensive
            : value < 0                                       ? painting::kNegative
                                                              : nullptr) {
        Refuse(dialog, problem, kPricingCaption, price);
        return true;
    }
    // Short-circuit evaluation checks the title before the description, so one OK shows at most
    // one message.
    return RefusesText(dialog, caption, title->text(), "The title", title)
        || RefusesText(dialog, caption, description->toPlainText(), "The description", description);
}

// Returns the raw text cut to five characters, not the parsed value.
std::string CatalogFields::PriceText() const { return price->text().left(kPriceLength).toLatin1().toStdString(); }
std::string CatalogFields::Title() const { return ToStored(title->text(), kTitleBuffer); }
std::string CatalogFields::Description() const { return ToStored(description->toPlainText(), kDescriptionBuffer); }

}  // namespace app
