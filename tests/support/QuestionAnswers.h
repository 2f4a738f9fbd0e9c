#pragma once

// Answering the program's question dialog (dialogFonster) from a test, and
// noting what it asked.

#include "commands/MessageDialog.h"

#include "ScriptedPlatform.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QStringList>

namespace orlev::test {

// What a question showed.
struct Question {
    QString title;
    QString statement;
    QStringList buttons; // captions of the buttons shown, without their mnemonic marks
};

// Queues the dialog result code `resultCode` (QDialog::Accepted for the first
// button, QDialog::Rejected for Cancel, dialogFonster::kNoResultCode for No)
// as the answer to the next question, and notes the question in `seen`.
inline void answerQuestionWith(ScriptedPlatform& platform, int resultCode, Question* seen = nullptr)
{
    platform.queueDialog([resultCode, seen](QDialog& dialog) {
        auto& question = dynamic_cast<dialogFonster&>(dialog);
        if (seen) {
            seen->title = question.windowTitle();
            seen->statement = question.statement()->text();
            for (QPushButton* button : {question.okButton(), question.avbrytButton(), question.nejButton()}) {
                if (!button->isHidden())
                    seen->buttons << QString(button->text()).remove(QLatin1Char('&'));
            }
        }
        return resultCode;
    });
}

} // namespace orlev::test
