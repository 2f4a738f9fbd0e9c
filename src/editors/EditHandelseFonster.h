#pragma once

#include "editors/ElementEditor.h"
#include "model/ColumnValues.h"

class QPainter;
class QRadioButton;

namespace orlev {

class Handelse;

// The Event editor: title, description, the values of the event-table
// columns, the arrow from the previous event (and whether the event starts
// a new row), colours, fixed width, automatic height, frame and text size
// and font, with a live preview of the box. The column values are edited on
// a copy like every other field, so only OK changes the event.
class EditHandelseFonster : public ElementEditor {
    Q_OBJECT
public:
    // An arrow style: the event fields typ (0 solid, 1 dotted, 2 none) and
    // rad (not 0: the event starts a new row).
    struct ArrowStyle {
        int typ = 0;
        int rad = 0;
        bool operator==(const ArrowStyle& o) const { return typ == o.typ && rad == o.rad; }
    };
    static constexpr int kArrowButtons = 5;

    explicit EditHandelseFonster(QWidget* parent = nullptr);

    // Edits `event` in a new Event editor; true only after OK, when every
    // field has been written into the event. No event gives false.
    static bool DoDialog(Handelse* event, QWidget* parent = nullptr);

    // The arrow button that shows a style (-1: none does), and the style a
    // button stands for.
    static int arrowButton(const ArrowStyle& style);
    static ArrowStyle arrowStyle(int button);

    Handelse* dennaHandelse = nullptr;
    // The arrow style OK stores: the event's own until a button is chosen.
    ArrowStyle tempTyp;

    QComboBox* kolumnNamnPopup = nullptr;
    QPlainTextEdit* kolumnDataField = nullptr;
    QRadioButton* typRButton[kArrowButtons] = {};
    QCheckBox* nastaRadCB = nullptr;

protected:
    void SetupEditFields() override;
    void writeFields() override;

private:
    void typRButton_Action(int index);
    void kolumnNamnPopup_Change();
    void kolumnDataField_TextChange();
    void exempelBild_Paint(QPainter& g) const;

    // The event's column values as edited so far; written by OK.
    ColumnValues kolumner_;
    bool showingColumnValue_ = false;
};

} // namespace orlev
