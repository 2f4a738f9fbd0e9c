#include "window/LopTextFonster.h"

#include "storage/OutputFiles.h"
#include "diagram/BreakMarks.h"
#include "diagram/RtfWriter.h"
#include "diagram/RunningTextReport.h"
#include "diagram/StyledText.h"
#include "core/FailureGuard.h"
#include "core/FileTypes.h"
#include "commands/HMenuBar.h"
#include "commands/MessageDialog.h"
#include "platform/Platform.h"
#include "window/ReportTextArea.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QTextDocument>
#include <QTextEdit>

#include <memory>

namespace orlev {

namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 400;
constexpr int kMinimumSide = 64;
constexpr int kMaximumSide = 32000;

QList<LopTextFonster*>& openReports()
{
    static QList<LopTextFonster*> reports;
    return reports;
}

} // namespace

LopTextFonster::LopTextFonster(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    openReports().append(this);
    setObjectName(QStringLiteral("LopTextFonster"));
    resize(kWidth, kHeight);
    setMinimumSize(kMinimumSide, kMinimumSide);
    setMaximumSize(kMaximumSide, kMaximumSide);

    textYta_ = new ReportTextArea(this);
    textYta_->setObjectName(QStringLiteral("TextYta"));
    textYta_->setAcceptRichText(true);
    textYta_->setReadOnly(false);
    textYta_->setTabChangesFocus(true);
    textYta_->setLineWrapMode(QTextEdit::WidgetWidth);
    textYta_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    textYta_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    QPalette colours = textYta_->palette();
    colours.setColor(QPalette::Text, Qt::black);
    colours.setColor(QPalette::Base, Qt::white);
    // No selection shown while the area has no focus.
    colours.setColor(QPalette::Inactive, QPalette::Highlight, Qt::white);
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    textYta_->setPalette(colours);

    QFont font(QString::fromLatin1(RunningTextReport::kFontFamily));
    textYta_->document()->setDefaultFont(font);
    setCentralWidget(textYta_);

    auto* menus = new HMenuBar(this);
    setMenuBar(menus);
    AddMenuHandlers(*menus);
}

void LopTextFonster::AddMenuHandlers(HMenuBar& menus)
{
    menus.windowCommands().bind(QStringLiteral("FileSave"), [this] { return FileSave_Action(); });
    menus.windowCommands().bind(QStringLiteral("FileClose"), [this] { return FileClose_Action(); });
    // Undo and Redo stay unbound: the document windows' entries would act
    // on nothing here. The text area keeps its own undo on its keys.
}

LopTextFonster::~LopTextFonster()
{
    openReports().removeAll(this);
}

LopTextFonster* LopTextFonster::open(const StyledText& text, const QString& title)
{
    auto* window = new LopTextFonster;
    window->ShowThisText(text, title);
    window->show();
    return window;
}

QList<QPointer<LopTextFonster>> LopTextFonster::openWindows()
{
    return {openReports().cbegin(), openReports().cend()};
}

void LopTextFonster::ShowThisText(const StyledText& text, const QString& title)
{
    setWindowTitle(title);
    // Styled while nothing shows it: a shown document would be laid out
    // again for every change, which for a long report takes minutes. Long
    // runs without a break opportunity get break marks, without which
    // laying out each of them would take minutes too.
    auto* document = new QTextDocument(textYta_);
    document->setDefaultFont(textYta_->document()->defaultFont());
    text.applyTo(*document, StyledText::LongRuns::WithBreakMarks);
    // The text area deletes the document it made itself; one handed to it
    // earlier is this window's to delete.
    const QPointer<QTextDocument> previous = textYta_->document();
    textYta_->setDocument(document);
    if (previous && previous->parent() == textYta_)
        delete previous;
}

QByteArray LopTextFonster::rtfData() const
{
    const QTextDocument& shown = *textYta_->document();
    if (!BreakMarks::anyIn(shown))
        return RtfWriter::write(RtfWriter::paragraphsOf(shown));
    // The text as it is, without the marks that only help show it.
    const std::unique_ptr<QTextDocument> text(shown.clone());
    text->setDefaultFont(shown.defaultFont());
    BreakMarks::removeFrom(*text);
    return RtfWriter::write(RtfWriter::paragraphsOf(*text));
}

bool LopTextFonster::FileSave_Action()
{
    saveAsRtf();
    return true;
}

bool LopTextFonster::saveAsRtf()
{
    Platform& platform = Platform::instance();
    const QString folder = platform.documentsFolder();
    const QString proposed = QDir(folder).filePath(QString::fromLatin1(kProposedFileName) + QStringLiteral(".rtf"));
    const QString path = platform.chooseSaveFile(this, QString(), proposed,
                                                 FileTypes::TextRtf().dialogFilter());
    if (path.isEmpty() || !OutputFiles::writeBytes(this, path, rtfData()))
        return false;
    textYta_->document()->setModified(false);
    return true;
}

bool LopTextFonster::FileClose_Action()
{
    closing_.askAndClose();
    return true;
}

bool LopTextFonster::keepOpenOnClose(bool quitting)
{
    // Typing undone back to the saved text leaves the document unmodified.
    if (!textYta_->document()->isModified())
        return false;
    const auto save = [this] { return saveAsRtf(); };
    bool keepOpen = true;
    runCatching([&] { keepOpen = dialogFonster::keepOpenAfterAskingToSave(this, quitting, save); },
                [this](const QString& text) { Platform::instance().showMessage(this, text); });
    return keepOpen;
}

void LopTextFonster::closeEvent(QCloseEvent* event)
{
    if (closing_.mayClose(*event))
        event->accept();
    else
        event->ignore();
}

} // namespace orlev
