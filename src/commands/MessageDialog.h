#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

namespace orlev {

// The program's one question dialog: a title, a message and the buttons OK,
// Cancel and an optional No, shown over its parent through the platform
// seam, modal for the whole application. Used for the save prompt and the
// delete confirmation.
class dialogFonster : public QDialog {
    Q_OBJECT
public:
    // Answers of DoDialog.
    static constexpr int kOK = 1;
    static constexpr int kCancel = 0;
    static constexpr int kNo = -1;
    // Result code the No button ends the dialog with (OK ends it with
    // QDialog::Accepted, Cancel with QDialog::Rejected). Tests that answer
    // through ScriptedPlatform::queueDialogResult use these codes.
    static constexpr int kNoResultCode = 2;

    explicit dialogFonster(QWidget* parent = nullptr);

    // Fills in the dialog, shows it modally on `parent` and returns the
    // answer: kOK (1) for OK, kNo (-1) for No, kCancel (0) for Cancel and for
    // every other way of closing it (Escape, the close box). An empty
    // `noCaption` hides the No button. Return presses OK.
    int DoDialog(QWidget* parent, const QString& title, const QString& message,
                 const QString& okCaption, const QString& cancelCaption, const QString& noCaption);

    // Makes a dialog for one question and asks it (see DoDialog).
    static int ask(QWidget* parent, const QString& title, const QString& message,
                   const QString& okCaption, const QString& cancelCaption,
                   const QString& noCaption = QString());
    // The save question before a window with unsaved work closes ("... before
    // closing?", or "... before quitting?" when `quitting`), answered: true
    // keeps the window open (Cancel, or Yes and `save` did not save: a
    // cancelled file choice or a failed write), false lets it close (No, or
    // Yes and saved).
    static bool keepOpenAfterAskingToSave(QWidget* parent, bool quitting, const std::function<bool()>& save);

    // The answer of the last DoDialog.
    int confirmed = kCancel;

    QLabel* statement() const { return statement_; }
    QPushButton* okButton() const { return okButton_; }
    QPushButton* avbrytButton() const { return avbrytButton_; }
    QPushButton* nejButton() const { return nejButton_; }

    // The answer a dialog result code stands for.
    static int answerForResult(int resultCode);

private:
    void setCaptions(const QString& ok, const QString& cancel, const QString& no);

    QLabel* statement_;
    QPushButton* okButton_;
    QPushButton* avbrytButton_;
    QPushButton* nejButton_;
};

} // namespace orlev
