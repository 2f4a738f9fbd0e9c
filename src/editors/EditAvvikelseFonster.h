#pragma once

#include "editors/ElementEditor.h"

class QPainter;

namespace orlev {

class Avvikelse;
struct AppearanceControls;

// The Deviation editor: the deviation's two boxes side by side. The right
// column edits box 1, the real outcome (the element's own fields and
// verkligtUtfall); the left column edits box 2, the expected outcome
// (namn2, beskrivning2, the second box appearance and forvantatUtfall). The
// two columns' appearance controls load and store alike, one box each.
// Fixed width, automatic height and the hidden automatic position belong to
// the deviation as a whole. Each column has its preview. Reset shows the
// default appearance in the controls; like every other change it reaches the
// deviation only on OK.
class EditAvvikelseFonster : public ElementEditor {
    Q_OBJECT
public:
    explicit EditAvvikelseFonster(QWidget* parent = nullptr);

    // Edits `deviation` in a new Deviation editor; true only after OK, when
    // both boxes have been written into it. No deviation gives false.
    static bool DoDialog(Avvikelse* deviation, QWidget* parent = nullptr);

    Avvikelse* dennaAvvikelse = nullptr;

    // The second box's controls and the controls only this editor has.
    QPushButton* CancelButton = nullptr;
    QPushButton* ResetButton = nullptr;
    QLineEdit* fUtfallField = nullptr;
    QLineEdit* vUtfallField = nullptr;
    QLineEdit* namnField1 = nullptr;
    QPlainTextEdit* beskrivningField1 = nullptr;
    QLineEdit* linesizeField1 = nullptr;
    QLineEdit* textsizeField1 = nullptr;
    QComboBox* fontMenu1 = nullptr;
    FargValjarRuta* fargValjare2[3] = {}; // members 3, 4 and 5: box 2's frame, fill, text
    EditorPreview* exempelBild1 = nullptr;

    // Loads the default appearance of a deviation into the controls, with
    // the stored texts and flags; the deviation itself is left alone.
    void ResetButton_Action();

protected:
    void SetupEditFields() override;
    void writeFields() override;

private:
    // The stored texts and flags of the deviation being edited.
    void loadTextsAndFlags();
    // Both boxes' frame and text sizes, fonts and colours of `deviation`.
    void loadAppearance(const Avvikelse& deviation);
    // The appearance controls of box `box` of the deviation.
    AppearanceControls appearanceControls(int box) const;
    void repaintBothPreviews();
    // The preview of box `box` as its column's controls hold it now.
    void paintPreview(QPainter& g, int box) const;
};

} // namespace orlev
