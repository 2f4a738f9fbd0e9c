#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace orlev {

class AnalysisDocument;
class FargValjarRuta;

// The preferences window: the picture's background and line colours, the
// main line size, the document's display switches, which fields the boxes
// of each element kind show (with a master switch per kind) and the event
// columns (active, drawn, and new columns the analyst adds). It keeps every
// value in its controls while it is open and writes them into the document
// only on OK.
class wiHPrefs : public QDialog {
    Q_OBJECT
public:
    // Sizes of the field check-box arrays.
    static constexpr int kDeviationFields = 7;
    static constexpr int kCauseFields = 4;
    static constexpr int kBarrierFields = 3;
    static constexpr int kTextBoxFields = 3;

    explicit wiHPrefs(QWidget* parent = nullptr);

    // Edits the preferences of `document` in a new window over `parent`,
    // modal for the whole application. Returns true after OK, when every
    // control has been written into the document; after Cancel the document
    // is exactly as it was.
    static bool DoPrefs(AnalysisDocument& document, QWidget* parent = nullptr);

    // Fills every control from the document; writes them back.
    void SetupPrefs();
    void SavePrefs();

    AnalysisDocument* myWindow = nullptr;
    // Rows of the column list from this index on were added in the window.
    int antalKolumner = 0;

    QTableWidget* hKolumnLista = nullptr;
    QLineEdit* kolumnNamn = nullptr;
    QPushButton* addButton = nullptr;
    QCheckBox* extraKSistCheckBox = nullptr;
    QCheckBox* toppJustHCheckBox = nullptr;
    QCheckBox* saveAsJPGCheck = nullptr;
    FargValjarRuta* fargValjare = nullptr;
    FargValjarRuta* fargValjareL = nullptr;
    QLineEdit* linesizeField = nullptr;
    QCheckBox* AMasterCheckBox = nullptr;
    QCheckBox* OMasterCheckBox = nullptr;
    QCheckBox* BMasterCheckBox = nullptr;
    QCheckBox* TMasterCheckBox = nullptr;
    QGroupBox* GroupA = nullptr;
    QGroupBox* GroupO = nullptr;
    QGroupBox* GroupB = nullptr;
    QGroupBox* GroupT = nullptr;
    QCheckBox* ACheckBox[kDeviationFields] = {};
    QCheckBox* OCheckBox[kCauseFields] = {};
    QCheckBox* BCheckBox[kBarrierFields] = {};
    QCheckBox* TCheckBox[kTextBoxFields] = {};
    QPushButton* OKKnapp = nullptr;
    QPushButton* AvbrytKnapp = nullptr;

private:
    void addButton_Action();
    void OKKnapp_Action();
    bool nameTaken(const QString& name) const;
};

} // namespace orlev
