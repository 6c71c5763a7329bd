/*
 * Builds the catalog dialog over CatalogFields, which holds the three editors, checks them on OK
 * and converts their texts. The opening texts are recorded, so Cancel can ask before discarding
 * edits. done copies the field values out on every close, so the caller reads them after the modal
 * run. EditCatalog runs the dialog and writes accepted values into the painting's catalog.
 */
#include "app/CCatalogDlg.h"

#include "app/DialogLook.h"
#include "foundation/RunLog.h"
#include "platform/ui/MessageBox.h"
#include "sound/PlaySound.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>

namespace {

constexpr char kCatalogCaption[] = "Set the Catalog Information";
constexpr char kDiscardEdits[] = "Discard your changes to the catalog information?";

QLabel* Label(QDialog& dialog, const char* text, int x, int y)
{
    // Latin-1 text; only the corner of the 60 x 10 box is used, and adjustSize fits the label to
    // its text.
    auto* label = new QLabel(QString::fromLatin1(text), &dialog);
    const QRect box = app::DialogUnits(dialog, x, y, 60, 10);
    label->move(box.topLeft());
    label->adjustSize();
    return label;
}

}  // namespace

CCatalogDlg::CCatalogDlg(int price, const std::string& title, const std::string& description, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_fields(*this)
{
    app::ApplyDialogLook(*this, "Comic Sans MS", 8);
    setWindowTitle(kCatalogCaption);

    Label(*this, "Cost :", 13, 8);
    Label(*this, "Title :", 13, 26);
    Label(*this, "Description :", 13, 48);

    m_fields.Set(price, title, description);
    m_fields.price->setObjectName(QString::number(kPriceField));
    m_fields.price->setGeometry(app::DialogUnits(*this, 37, 6, 27, 14));
    m_fields.title->setObjectName(QString::number(kTitleField));
    m_fields.title->setGeometry(app::DialogUnits(*this, 37, 24, 146, 14));
    m_fields.description->setObjectName(QString::number(kDescriptionField));
    m_fields.description->setGeometry(app::DialogUnits(*this, 9, 62, 174, 37));

    app::AddOkButton(*this, {5, 101, 63, 14});
    app::AddCancelButton(*this, {116, 101, 63, 14});

    // Recorded after Set fills the fields, so Edited compares against what the dialog opened with,
    // not against the constructor's arguments.
    m_openedPrice = m_fields.price->text();
    m_openedTitle = m_fields.title->text();
    m_openedDescription = m_fields.description->toPlainText();
    app::FitDialog(*this, 191, 123);
    m_fields.price->setFocus();
    m_fields.price->selectAll();
}

int CCatalogDlg::PriceValue(std::string_view text) { return app::PriceValue(text); }

void CCatalogDlg::accept()
{
    sound::PlaySound("Click", sound::PlayMode::Async);
    // A refused value keeps the dialog open.
    if (!m_fields.Refuses(*this, kCatalogCaption))
        QDialog::accept();
}

bool CCatalogDlg::Edited() const
{
    return m_fields.price->text() != m_openedPrice || m_fields.title->text() != m_openedTitle
        || m_fields.description->toPlainText() != m_openedDescription;
}

void CCatalogDlg::reject()
{
    sound::PlaySound("Click", sound::PlayMode::Async);
    // An unedited dialog closes at once, and only Yes discards edits. Escape and the window's
    // close button reach here too.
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
    // Runs for accept and reject alike, before QDialog::done ends the modal run, so the getters
    // hold the last field values either way.
    m_priceText = m_fields.PriceText();
    m_title = m_fields.Title();
    m_description = m_fields.Description();
    QDialog::done(result);
}

namespace app {

bool EditCatalog(painting::Catalog& catalog, QWidget* owner, const DialogRunner& run)
{
    CCatalogDlg dialog(catalog.price, catalog.title, catalog.description, owner);
    // A supplied runner replaces exec.
    if ((run ? run(dialog) : dialog.exec()) != QDialog::Accepted) {
        foundation::WriteLog("Changing Catalog Information cancelled by the user.");
        return false;
    }
    // A text of "-5" gives -5 and is stored as 0.
    catalog.price = std::max(0, CCatalogDlg::PriceValue(dialog.PriceText()));
    catalog.title = dialog.Title();
    catalog.description = dialog.Description();
    return true;
}

}  // namespace app

#include "moc_CCatalogDlg.cpp"
