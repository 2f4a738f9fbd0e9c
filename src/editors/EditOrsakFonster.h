#pragma once

#include "editors/ElementEditor.h"

class QPainter;

namespace orlev {

class Orsak;

// The Cause editor: title, factor, description, corner radius, frame size
// and colour, fill colour, font, text size and colour, fixed width and
// automatic height, with a live preview of the rounded box. The factor is
// free text: a row of the factor list or anything typed.
class EditOrsakFonster : public ElementEditor {
    Q_OBJECT
public:
    explicit EditOrsakFonster(QWidget* parent = nullptr);

    // Edits `cause` in a new Cause editor; true only after OK, when every
    // field has been written into the cause. No cause gives false.
    static bool DoDialog(Orsak* cause, QWidget* parent = nullptr);

    // The rows of the factor list, in the current language, in order.
    static QStringList factorRows();
    // The row the factor list shows when the window is built ("-").
    static constexpr int kNoFactorRow = 3;

    Orsak* dennaOrsak = nullptr;
    QComboBox* faktorField = nullptr;
    QLineEdit* hornrundField = nullptr;

protected:
    void SetupEditFields() override;
    void writeFields() override;

private:
    void exempelBild_Paint(QPainter& g) const;
};

} // namespace orlev
