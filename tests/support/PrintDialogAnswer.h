#pragma once

#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QPrintDialog>

#include <functional>

namespace orlev::test {

// Answers the desktop's print dialog that shows next: as soon as it is on
// screen, `answer` looks at it, makes its choices and closes it, as a user
// would.
class PrintDialogAnswer : public QObject {
public:
    explicit PrintDialogAnswer(std::function<void(QPrintDialog&)> answer) : answer_(std::move(answer))
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QPrintDialog*>(watched);
        if (dialog && event->type() == QEvent::Show && !answered_) {
            answered_ = true;
            QMetaObject::invokeMethod(dialog, [this, dialog] { answer_(*dialog); }, Qt::QueuedConnection);
        }
        return false;
    }

    bool answered() const { return answered_; }

private:
    std::function<void(QPrintDialog&)> answer_;
    bool answered_ = false;
};

} // namespace orlev::test
