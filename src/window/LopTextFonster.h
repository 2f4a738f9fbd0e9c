#pragma once

#include "window/WindowClosing.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>

class QTextEdit;

namespace orlev {

class HMenuBar;
struct StyledText;

// The window that shows one running-text report as editable styled text and
// saves what it holds at that moment as RTF. It holds its own copy of the
// text and no link back to the document window that made it; it deletes
// itself when closed. Text edited since the report was made or last saved is
// not closed away without the save question. (Spell checking while typing is
// not offered: Qt Widgets has no spell checker.)
class LopTextFonster : public QMainWindow {
    Q_OBJECT
public:
    static constexpr const char* kProposedFileName = "TestSaveRTF";

    explicit LopTextFonster(QWidget* parent = nullptr);
    ~LopTextFonster() override;

    // Opens a new report window holding a copy of `text` and titled `title`,
    // shown once it holds the whole text. It deletes itself when closed.
    static LopTextFonster* open(const StyledText& text, const QString& title);
    // The open report windows, oldest first (guarded: one closed while the
    // list is worked through may be deleted by a question's event loop).
    static QList<QPointer<LopTextFonster>> openWindows();

    // Sets the title and puts a copy of `text` into the text area: a document
    // built and styled in full before the text area shows it, so the text
    // area lays it out once. The text counts as unchanged. Long runs without
    // a break opportunity are shown with break marks (BreakMarks), which
    // what is saved or copied leaves out.
    void ShowThisText(const StyledText& text, const QString& title);
    QTextEdit* TextYta() const { return textYta_; }

    // File > Save: asks for a file and writes the text area's text as RTF.
    // Cancel writes nothing; a failed write tells the user why. Returns true
    // (the command is handled).
    bool FileSave_Action();
    // File > Close: closes the window; with unsaved edits it asks first.
    bool FileClose_Action();
    // Closes the window as part of quitting (the quitting question when the
    // text has unsaved edits). Returns whether it closed.
    bool closeForQuit() { return closing_.closeForQuit(); }

    // The RTF of the text area's current contents, without break marks.
    QByteArray rtfData() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Asks for a file and writes the RTF; true when the text was written.
    bool saveAsRtf();
    // The close request: true keeps the window open. Text edited since it
    // was made or saved brings the save question (the quitting one when
    // `quitting`): Yes saves (a cancelled file choice or a failed write
    // keeps the window), No closes, Cancel keeps it. A failure is told and
    // keeps it too.
    bool keepOpenOnClose(bool quitting);
    // Binds File > Save and File > Close of the window's menu bar to this window.
    void AddMenuHandlers(HMenuBar& menus);

    QTextEdit* textYta_ = nullptr;
    WindowClosing closing_{*this, [this](bool quitting) { return keepOpenOnClose(quitting); }};
};

} // namespace orlev
