#pragma once

#include <string>
#include <string_view>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

// The catalog's price, title and description fields as the catalog dialog has them, for
// every window that edits them: the same limits while typing, the same refusals on OK. The
// texts are kept in the game's single-byte code page (Latin-1), line breaks as CR LF.

namespace app {

// The integer a price text starts with: leading blanks, a sign and digits; 0 without.
int PriceValue(std::string_view text);

class CatalogFields {
public:
    // The fields, children of `parent`, not yet placed.
    explicit CatalogFields(QWidget& parent);

    void Set(int price, const std::string& title, const std::string& description);

    // Says on `dialog` what cannot be stored (no price, a price out of range, a character
    // Latin-1 has not; the last under `caption`) and gives that field the focus with the
    // fault selected; true then.
    bool Refuses(QWidget& dialog, const char* caption) const;

    // As stored: 5 characters of price, 39 of title, 299 of description.
    std::string PriceText() const;
    std::string Title() const;
    std::string Description() const;

    QLineEdit* const price;
    QLineEdit* const title;
    QPlainTextEdit* const description;
};

}  // namespace app
