// The desktop's message box as the program shows it: a message quotes what
// came from outside (a file's name, a line of an imported file), and the
// box shows that as the text it is, never as markup that names a file to
// load.
#include "platform/QtPlatform.h"

#include "WatchedPipe.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>

using namespace orlev;

namespace {

// Closes the message box that shows next, once it is on screen, noting the
// text its label shows.
class MessageAnswer : public QObject {
public:
    MessageAnswer() { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show && !answered) {
            answered = true;
            QMetaObject::invokeMethod(box, [this, box] {
                for (const QLabel* label : box->findChildren<QLabel*>()) {
                    if (!label->text().isEmpty())
                        shown << label->text();
                }
                box->accept();
            }, Qt::QueuedConnection);
        }
        return false;
    }

    bool answered = false;
    QStringList shown;
};

} // namespace

class TestQtMessage : public QObject {
    Q_OBJECT
private slots:
    void aMessageShowsMarkupAsText();
};

void TestQtMessage::aMessageShowsMarkupAsText()
{
    test::WatchedPipe pipe;
    QVERIFY(pipe.made());
    // As a file's name can read, on the message's first line.
    const QString text = QStringLiteral("<img src=\"file://%1\"> could not be read.").arg(pipe.path());
    MessageAnswer answer;
    QtPlatform().showMessage(nullptr, text);
    QVERIFY(answer.answered);
    QVERIFY(!pipe.opened());
    QVERIFY2(answer.shown.contains(text), qPrintable(answer.shown.join(QLatin1Char('|'))));
}

QTEST_MAIN(TestQtMessage)
#include "tst_qtmessage.moc"
