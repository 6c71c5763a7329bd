/*
 * Helpers for the wizard's small dialogs: a named font with the shared colours, template dialog
 * units turned into pixels, bitmap buttons placed by those units, and final sizing. DialogUnits,
 * AddDialogButton and FitDialog all measure with dialog.font(), so ApplyDialogLook should run
 * first.
 */
#include "app/DialogLook.h"

#include "app/CBitmapButton.h"
#include "app/DialogColours.h"

#include <QDialog>
#include <QFontMetrics>

namespace app {

QFont DialogFont(const char* family, int points)
{
    QFont font(QString::fromLatin1(family));
    font.setPointSize(points);
    return font;
}

void ApplyDialogLook(QDialog& dialog, const char* family, int points)
{
    dialog.setFont(DialogFont(family, points));
    ApplyDialogColours(dialog);
}

QRect DialogUnits(const QWidget& dialog, int x, int y, int width, int height)
{
    const QFontMetrics metrics(dialog.font());
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The alphabet's advance over 26 is twice the average width, halved with rounding: an advance
    // of 364 gives 364/26 = 14, then (14+1)/2 = 7, so 8 units across become 8*7/4 = 14 pixels.
    const int across = (metrics.horizontalAdvance(alphabet) / 26 + 1) / 2;
    const int down = metrics.height();
    return {x * across / 4, y * down / 8, width * across / 4, height * down / 8};
}

CBitmapButton* AddDialogButton(QDialog& dialog, const char* caption, int id, QRect units)
{
    auto* button = new CBitmapButton(QString::fromLatin1(caption), &dialog);
    button->setObjectName(QString::number(id));
    // Only the top-left corner is used; the button keeps its own size.
    button->move(DialogUnits(dialog, units.x(), units.y(), units.width(), units.height()).topLeft());
    return button;
}

CBitmapButton* AddOkButton(QDialog& dialog, QRect units)
{
    CBitmapButton* ok = AddDialogButton(dialog, "OK", 1, units);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    return ok;
}

CBitmapButton* AddCancelButton(QDialog& dialog, QRect units)
{
    CBitmapButton* cancel = AddDialogButton(dialog, "Cancel", 2, units);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    return cancel;
}

void FitDialog(QDialog& dialog, int widthUnits, int heightUnits)
{
    QRect area = DialogUnits(dialog, 0, 0, widthUnits, heightUnits);
    constexpr int kMargin = 6;
    for (const QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect box = child->geometry();
        area.setRight(std::max(area.right(), box.right() + kMargin));
        area.setBottom(std::max(area.bottom(), box.bottom() + kMargin));
    }
    dialog.setFixedSize(area.size());
}

}  // namespace app
