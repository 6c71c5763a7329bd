#pragma once

#include "app/CatalogFields.h"
#include "app/DialogRunner.h"
#include "painting/CatalogLimits.h"
#include "painting/PaintingSpec.h"

#include <QDialog>

#include <string>
#include <string_view>

// Price, title and description that the game shows in its buy catalog. The texts are kept
// in the game's single-byte code page (Latin-1): one byte per character, as the object
// file stores them. OK refuses what cannot be stored (no price, a price out of range, a
// character Latin-1 has not) and puts the cursor where it is; Cancel asks before edits are
// thrown away.
class CCatalogDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int kPriceField = 1035;
    static constexpr int kTitleField = 1036;
    static constexpr int kDescriptionField = 1047;
    static constexpr int kHighestPrice = painting::kHighestPrice;

    CCatalogDlg(int price, const std::string& title, const std::string& description, QWidget* parent = nullptr);

    // What the fields held when the dialog closed, either way, cut to the buffers the values
    // are kept in: 5 characters of price, 39 of title, 299 of description.
    const std::string& PriceText() const { return m_priceText; }
    const std::string& Title() const { return m_title; }
    const std::string& Description() const { return m_description; }

    // The integer the price text starts with: leading blanks, a sign and digits; 0 without.
    static int PriceValue(std::string_view text);

public slots:
    void accept() override;
    void reject() override;
    void done(int result) override;

private:
    bool Edited() const;

    app::CatalogFields m_fields;
    std::string m_priceText;
    std::string m_title;
    std::string m_description;
    QString m_openedPrice;
    QString m_openedTitle;
    QString m_openedDescription;
};

namespace app {

// The main window's side of the dialog: runs it modally over the painting's catalog values
// and, on OK, takes the new ones over (a negative price becomes 0). On Cancel nothing
// changes and the run log says so. True when the values were taken over.
bool EditCatalog(painting::Catalog& catalog, QWidget* owner, const DialogRunner& run = {});

}  // namespace app
