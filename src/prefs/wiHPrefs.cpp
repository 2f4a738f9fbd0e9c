/*
 * Builds the event preferences dialog and runs it for one document. The constructor lays out every
 * control from a table, looks each one up again by object name into the class's fields, sets up
 * the column list and ties each master check box to its group. DoPrefs points myWindow at the
 * document and fills the controls with SetupPrefs before running the dialog. OK writes the
 * controls back with SavePrefs and then accepts; Cancel only rejects. Adding a column only adds a
 * row to the list, and the document gains that column when OK is pressed.
 */
#include "prefs/wiHPrefs.h"

#include "document/AnalysisDocument.h"
#include "editors/DialogControls.h"
#include "editors/FargValjarRuta.h"
#include "platform/Platform.h"
#include "prefs/EventColumnList.h"
#include "strings/DynStrings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace orlev {

namespace {

using K = ControlClass;

// Set in pixels, matching the pixel coordinates of the layout table below.
constexpr int kFontPixels = 11;
// From the boxes' left edge to the right edge of their group box, less its frame.
constexpr int kDeviationFieldWidth = 165;

template <typename T>
T* named(const QWidget& window, const QString& name)
{
    // findChild searches every descendant, not only direct children, and returns null when no
    // control of that name and type exists.
    return window.findChild<T*>(name);
}

template <typename T, int N>
void findArray(const QWidget& window, const char* array, T* (&members)[N])
{
    // Each slot's name comes from DialogControls::memberName. A slot whose name the window holds
    // no control for stays null.
    for (int i = 0; i < N; ++i)
        members[i] = named<T>(window, DialogControls::memberName(array, i));
}

// A master check box enables its group of field check boxes exactly while
// it is checked, whether the user or the program changes it.
void bindMaster(QCheckBox* master, QGroupBox* group)
{
    // The group follows every later change through toggled, but toggled fires only on a change, so
    // the current state is copied once here.
    QObject::connect(master, &QCheckBox::toggled, group, &QGroupBox::setEnabled);
    group->setEnabled(master->isChecked());
    QFont bold = master->font();
    bold.setBold(true);
    master->setFont(bold);
}

} // namespace

wiHPrefs::wiHPrefs(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(DynStrings::strPrefs());
    // The controls below fit inside this size: the rightmost group ends at x 684 (504 + 180) and
    // the buttons at y 559 (537 + 22). The hidden box at x 740 lies outside it.
    DialogControls::setUpFixedDialog(*this, QSize(704, 578));
    // The deviation's longest field captions need a size smaller than the
    // other dialogs' and check boxes as wide as their group allows.
    QFont font = this->font();
    font.setPixelSize(kFontPixels);
    setFont(font);
    // Each entry gives a control's object name, its kind and its rectangle, then a string key or a
    // fixed caption, and a starting state. The lookups below search for these object names, so
    // renaming an entry here leaves its field null.
    DialogControls::build(*this, {
        {"Label4", K::Label, 20, 14, 664, 20, 99, "strPrefsTitle", nullptr, kShown},
        {"hKolumnLista", K::Listbox, 20, 46, 280, 281, 0, nullptr, nullptr, kShown},
        {"kolumnNamn", K::TextField, 20, 339, 142, 22, 1, nullptr, nullptr, kShown},
        {"addButton", K::PushButton, 174, 339, 126, 22, 2, "strAddC", nullptr, kShown},
        {"extraKSistCheckBox", K::CheckBox, 20, 370, 280, 20, 3, "strPrefsNewC", nullptr, kChecked},
        {"toppJustHCheckBox", K::CheckBox, 20, 397, 271, 20, 4, "strPrefsToppjustering", nullptr, kShown},
        {"fargValjare", K::ColourChooser, 20, 429, 50, 25, 99, nullptr, nullptr, kShown},
        {"Label1", K::Label, 82, 432, 218, 20, 99, "strPrefsBGF", nullptr, kShown},
        {"fargValjareL", K::ColourChooser, 20, 466, 50, 25, 99, nullptr, nullptr, kShown},
        {"Label6", K::Label, 82, 469, 218, 20, 99, "strPrefsLF", nullptr, kShown},
        {"linesizeField", K::TextField, 20, 501, 50, 25, 5, nullptr, nullptr, kShown},
        {"Label5", K::Label, 82, 504, 228, 20, 99, "strPrefsLineSize", nullptr, kShown},
        {"saveAsJPGCheck", K::CheckBox, 20, 538, 280, 20, 6, "strPrefsExport", nullptr, kShown},
        {"AMasterCheckBox", K::CheckBox, 319, 46, 151, 20, 7, "strA", nullptr, kChecked},
        {"GroupA", K::GroupBox, 312, 70, 180, 239, 99, nullptr, nullptr, kShown},
        {"ACheckBox(0)", K::CheckBox, 325, 83, kDeviationFieldWidth, 20, 8, "strIDNR", nullptr, kShown},
        {"ACheckBox(1)", K::CheckBox, 325, 115, kDeviationFieldWidth, 20, 9, "strTitelF", nullptr, kShown},
        {"ACheckBox(2)", K::CheckBox, 325, 147, kDeviationFieldWidth, 20, 10, "strKommentarF", nullptr, kShown},
        {"ACheckBox(3)", K::CheckBox, 325, 179, kDeviationFieldWidth, 20, 11, "strFUtfall", nullptr, kChecked},
        {"ACheckBox(4)", K::CheckBox, 325, 211, kDeviationFieldWidth, 20, 12, "strTitelV", nullptr, kShown},
        {"ACheckBox(5)", K::CheckBox, 325, 243, kDeviationFieldWidth, 20, 13, "strKommentarV", nullptr, kShown},
        {"ACheckBox(6)", K::CheckBox, 325, 275, kDeviationFieldWidth, 20, 14, "strVUtfall", nullptr, kChecked},
        {"OMasterCheckBox", K::CheckBox, 511, 46, 109, 20, 15, "strO", nullptr, kChecked},
        {"GroupO", K::GroupBox, 504, 70, 180, 142, 99, nullptr, nullptr, kShown},
        {"OCheckBox(0)", K::CheckBox, 517, 83, 109, 20, 16, "strIDNR", nullptr, kShown},
        {"OCheckBox(1)", K::CheckBox, 517, 115, 109, 20, 17, "strTitel", nullptr, kChecked},
        {"OCheckBox(2)", K::CheckBox, 517, 147, 109, 20, 18, "strKommentar", nullptr, kShown},
        // The factor's caption is the same in every language.
        {"OCheckBox(3)", K::CheckBox, 517, 179, 109, 20, 19, nullptr, "Faktor", kShown},
        {"BMasterCheckBox", K::CheckBox, 511, 224, 109, 20, 20, "strB", nullptr, kChecked},
        {"GroupB", K::GroupBox, 504, 248, 180, 110, 99, nullptr, nullptr, kShown},
        {"BCheckBox(0)", K::CheckBox, 517, 261, 151, 20, 21, "strIDNR", nullptr, kShown},
        {"BCheckBox(1)", K::CheckBox, 517, 293, 151, 20, 22, "strTitel", nullptr, kChecked},
        {"BCheckBox(2)", K::CheckBox, 517, 325, 151, 20, 23, "strKommentar", nullptr, kShown},
        {"TMasterCheckBox", K::CheckBox, 511, 373, 109, 20, 24, "strT", nullptr, kChecked},
        {"GroupT", K::GroupBox, 504, 397, 180, 77, 99, nullptr, nullptr, kShown},
        {"TCheckBox(0)", K::CheckBox, 517, 410, 109, 20, 25, "strIDNR", nullptr, kShown},
        {"TCheckBox(2)", K::CheckBox, 517, 442, 109, 20, 26, "strKommentar", nullptr, kChecked},
        // The text boxes' title flag passes through the window unseen.
        {"TCheckBox(1)", K::CheckBox, 740, 410, 109, 20, 99, "strTitel", nullptr, kHidden},
        {"AvbrytKnapp", K::PushButton, 511, 537, 80, 22, 28, "strCancel", nullptr, kShown},
        {"OKKnapp", K::PushButton, 603, 537, 80, 22, 27, "strOK", nullptr, kDefaultButton},
    });

    hKolumnLista = named<QTableWidget>(*this, QStringLiteral("hKolumnLista"));
    kolumnNamn = named<QLineEdit>(*this, QStringLiteral("kolumnNamn"));
    addButton = named<QPushButton>(*this, QStringLiteral("addButton"));
    extraKSistCheckBox = named<QCheckBox>(*this, QStringLiteral("extraKSistCheckBox"));
    toppJustHCheckBox = named<QCheckBox>(*this, QStringLiteral("toppJustHCheckBox"));
    saveAsJPGCheck = named<QCheckBox>(*this, QStringLiteral("saveAsJPGCheck"));
    fargValjare = named<FargValjarRuta>(*this, QStringLiteral("fargValjare"));
    fargValjareL = named<FargValjarRuta>(*this, QStringLiteral("fargValjareL"));
    linesizeField = named<QLineEdit>(*this, QStringLiteral("linesizeField"));
    AMasterCheckBox = named<QCheckBox>(*this, QStringLiteral("AMasterCheckBox"));
    OMasterCheckBox = named<QCheckBox>(*this, QStringLiteral("OMasterCheckBox"));
    BMasterCheckBox = named<QCheckBox>(*this, QStringLiteral("BMasterCheckBox"));
    TMasterCheckBox = named<QCheckBox>(*this, QStringLiteral("TMasterCheckBox"));
    GroupA = named<QGroupBox>(*this, QStringLiteral("GroupA"));
    GroupO = named<QGroupBox>(*this, QStringLiteral("GroupO"));
    GroupB = named<QGroupBox>(*this, QStringLiteral("GroupB"));
    GroupT = named<QGroupBox>(*this, QStringLiteral("GroupT"));
    findArray(*this, "ACheckBox", ACheckBox);
    findArray(*this, "OCheckBox", OCheckBox);
    findArray(*this, "BCheckBox", BCheckBox);
    findArray(*this, "TCheckBox", TCheckBox);
    OKKnapp = named<QPushButton>(*this, QStringLiteral("OKKnapp"));
    AvbrytKnapp = named<QPushButton>(*this, QStringLiteral("AvbrytKnapp"));

    // The colour is asked for at paint time, so it follows the document that DoPrefs sets later.
    // Before that, a default DocumentSettings supplies it.
    EventColumnList::setUp(*hKolumnLista, [this]() -> quint32 {
        return myWindow ? myWindow->DokumentParametrar.tabellRandLight()
                        : DocumentSettings().tabellRandLight();
    });
    hKolumnLista->setHorizontalHeaderLabels({DynStrings::strPrefsTCActive(), DynStrings::strPrefsTCShow()});

    // The masters' starting state comes from build. SetupPrefs later sets them from the document,
    // and the toggled connection passes that on to the groups.
    bindMaster(AMasterCheckBox, GroupA);
    bindMaster(OMasterCheckBox, GroupO);
    bindMaster(BMasterCheckBox, GroupB);
    bindMaster(TMasterCheckBox, GroupT);

    connect(addButton, &QPushButton::clicked, this, &wiHPrefs::addButton_Action);
    connect(OKKnapp, &QPushButton::clicked, this, &wiHPrefs::OKKnapp_Action);
    // Cancel skips SavePrefs, so the document does not change.
    connect(AvbrytKnapp, &QPushButton::clicked, this, &QDialog::reject);
}

bool wiHPrefs::DoPrefs(AnalysisDocument& document, QWidget* parent)
{
    wiHPrefs window(parent);
    // Modal for the whole application, as every question and editor is: no
    // other window starts a command while these settings wait.
    window.setWindowModality(Qt::ApplicationModal);
    // Must be set before SetupPrefs, which reads the document through it. It must stay set until
    // SavePrefs writes back on OK.
    window.myWindow = &document;
    window.SetupPrefs();
    // True only when OK closed the window, which happens after SavePrefs has written the controls
    // back.
    return Platform::instance().runDialog(window) == QDialog::Accepted;
}

void wiHPrefs::OKKnapp_Action()
{
    SavePrefs();
    accept();
}

bool wiHPrefs::nameTaken(const QString& name) const
{
    // The rows hold both the document's shown columns and those added since the window opened, so
    // the same name added twice before OK is caught here.
    for (int row = 0; row < hKolumnLista->rowCount(); ++row) {
        if (EventColumnList::name(*hKolumnLista, row) == name)
            return true;
    }
    // The document's own names count too. They cover entries that SetupPrefs leaves out when the
    // column arrays differ in length.
    return myWindow && myWindow->HKolumnNamn.contains(name);
}

void wiHPrefs::addButton_Action()
{
    // Column values are kept by the column's name: a second column of the
    // same name would show and store its values under the first. A name of
    // blanks only shows as no name at all, so it is refused as an empty one is.
    const QString name = kolumnNamn->text();
    // The name is stored and compared as typed, not trimmed: " Name" passes here even when "Name"
    // exists.
    if (name.trimmed().isEmpty() || nameTaken(name)) {
        Platform::instance().beep();
        return;
    }
    // A new row starts active and drawn. If its active box is unchecked before OK, SavePrefs drops
    // the row instead of adding the column.
    EventColumnList::appendRow(*hKolumnLista, name, true, true);
    // Cleared only on success, so a refused name stays in the field for the user to correct.
    kolumnNamn->clear();
}

} // namespace orlev
