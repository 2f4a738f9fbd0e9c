#pragma once

#include <QString>
#include <QStringList>

class QComboBox;

namespace orlev::FontMenu {

// Fills an editor's font menu: one row per family of `families` (the
// platform's list, in its order). The row whose name equals `stored`, letter
// case ignored, is chosen; with several such rows the last one. A stored
// name that is not listed (a font not installed here) is put first and
// chosen, so the menu shows the element's font as it is. An empty stored
// name chooses no row.
void fill(QComboBox& menu, const QStringList& families, const QString& stored);

// The font OK stores: the chosen row's name, or `stored` when no row is chosen.
QString chosen(const QComboBox& menu, const QString& stored);

} // namespace orlev::FontMenu
