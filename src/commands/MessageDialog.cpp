#include "commands/MessageDialog.h"

#include "commands/WindowFront.h"
#include "commands/WrappingLabel.h"
#include "platform/Platform.h"
#include "strings/AccessKeys.h"
#include "strings/DynStrings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orlev {

namespace {

constexpr int kMessageWidth = 360;
constexpr int kMessageHeight = 61;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 22;

QPushButton* makeButton(const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setMinimumSize(kButtonWidth, kButtonHeight);
    // Only OK answers Return, whichever button has the focus.
    button->setAutoDefault(false);
    return button;
}

} // namespace

dialogFonster::dialogFonster(QWidget* parent)
    : QDialog(parent)
    , statement_(new WrappingLabel(this))
    , okButton_(makeButton(QString(), this))
    , avbrytButton_(makeButton(QString(), this))
    , nejButton_(makeButton(QString(), this))
{
    setCaptions(DynStrings::strOK(), DynStrings::strCancel(), DynStrings::strNej());
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // Messages are shown as they are (element titles may contain "<" or
    // "&"), wrapped inside a word too long for a line, so their end shows.
    statement_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    statement_->setFixedWidth(kMessageWidth);
    statement_->setMinimumHeight(kMessageHeight);
    statement_->setTextInteractionFlags(Qt::NoTextInteraction);

    okButton_->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addWidget(avbrytButton_);
    buttons->addWidget(nejButton_);
    buttons->addStretch(1);
    buttons->addWidget(okButton_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 14, 20, 18);
    layout->setSpacing(12);
    layout->addWidget(statement_);
    layout->addLayout(buttons);
    // Not resizable: the dialog takes the size its contents need.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(okButton_, avbrytButton_);
    setTabOrder(avbrytButton_, nejButton_);

    connect(okButton_, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(avbrytButton_, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(nejButton_, &QPushButton::clicked, this, [this] { done(kNoResultCode); });
}

int dialogFonster::answerForResult(int resultCode)
{
    switch (resultCode) {
    case QDialog::Accepted:
        return kOK;
    case kNoResultCode:
        return kNo;
    default:
        // Escape and the close box reject the dialog: that is Cancel, never
        // No, because No throws away a document's changes.
        return kCancel;
    }
}

int dialogFonster::DoDialog(QWidget* parent, const QString& title, const QString& message,
                            const QString& okCaption, const QString& cancelCaption,
                            const QString& noCaption)
{
    confirmed = kCancel;
    if (parent && !parentWidget())
        setParent(parent, windowFlags());
    // Every window waits for the answer, not only the parent: a question
    // opened in another window meanwhile would run inside this one's event
    // loop, and this answer would act only once that one was answered.
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(title);
    statement_->setText(message);
    setCaptions(okCaption, cancelCaption, noCaption);
    nejButton_->setVisible(!noCaption.isEmpty());
    okButton_->setFocus();

    confirmed = answerForResult(Platform::instance().runDialog(*this));
    return confirmed;
}

void dialogFonster::setCaptions(const QString& ok, const QString& cancel, const QString& no)
{
    // Each button answers Alt and a letter of its caption; a hidden No
    // button takes no letter from the others.
    QStringList texts{ok, cancel};
    if (!no.isEmpty())
        texts << no;
    const QStringList captions = AccessKeys::assign(texts);
    okButton_->setText(captions.at(0));
    avbrytButton_->setText(captions.at(1));
    if (!no.isEmpty())
        nejButton_->setText(captions.at(2));
}

int dialogFonster::ask(QWidget* parent, const QString& title, const QString& message,
                       const QString& okCaption, const QString& cancelCaption,
                       const QString& noCaption)
{
    dialogFonster dialog(parent);
    return dialog.DoDialog(parent, title, message, okCaption, cancelCaption, noCaption);
}

bool dialogFonster::keepOpenAfterAskingToSave(QWidget* parent, bool quitting, const std::function<bool()>& save)
{
    using namespace DynStrings;
    // The window the question is about comes to the front first: Quit asks
    // one window after another, and each answer belongs to the window seen.
    if (parent)
        bringToFront(*parent->window());
    const int answer =
        ask(parent, strVarning(), quitting ? strSparaQuit() : strSparaClose(), strJa(), strCancel(), strNej());
    if (answer == kNo)
        return false;
    if (answer != kOK)
        return true;
    return !save();
}

} // namespace orlev
