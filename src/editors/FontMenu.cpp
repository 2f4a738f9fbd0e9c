/*
 * Fills a font combo box from the platform's family list with its signals blocked, then picks the
 * stored family so that listeners hear one change. chosen reads the pick back and falls back to
 * the stored name.
 */
#include "editors/FontMenu.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace orlev::FontMenu {

void fill(QComboBox& menu, const QStringList& families, const QString& stored)
{
    int match = -1;
    {
        // Rows are added quietly; choosing the row below reports the change.
        const QSignalBlocker quiet(menu);
        menu.clear();
        for (const QString& family : families) {
            menu.addItem(family);
            if (family.compare(stored, Qt::CaseInsensitive) == 0)
                match = menu.count() - 1;
        }
        if (match < 0 && !stored.isEmpty()) {
            menu.insertItem(0, stored);
            match = 0;
        }
        // Clearing the index here makes the pick below a real change that emits, even when the
        // match is the row Qt made current when the first item was added.
        menu.setCurrentIndex(-1);
    }
    if (match >= 0)
        menu.setCurrentIndex(match);
}

QString chosen(const QComboBox& menu, const QString& stored)
{
    return menu.currentIndex() < 0 ? stored : menu.currentText();
}

} // namespace orlev::FontMenu
