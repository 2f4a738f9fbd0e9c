#pragma once

#include "document/AnalysisDocument.h"
#include "window/EventTableDelegate.h"
#include "window/EventTableHandlers.h"
#include "window/HandelseFonster.h"
#include "window/chpListbox.h"

#include "ScriptedPlatform.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace orlev::test {

// Base of the tests that drive a document window with its menus and toolbar
// through its event table: the window on a scripted platform, a folder for
// the files it saves, the table's open cell editor, and clicks and keys as a
// user gives them. Each test opens and closes the window itself.
class CommandTableTestCase : public QObject {
public:
    std::unique_ptr<ScriptedPlatform> platform;
    QPointer<HandelseFonster> window;
    QTemporaryDir folder;

    chpListbox& table() { return *window->huvudtabellen(); }
    AnalysisDocument& doc() { return window->document(); }
    QLineEdit* editor() { return window->tableHandlers()->delegate()->openEditor(); }
    bool editing() { return editor() && editor()->isVisible(); }

    // The part of a cell in sight, in the coordinates of the table's viewport.
    QRect shownPart(int row, int column)
    {
        const QRect cell = table().visualRect(table().model()->index(row, column));
        return cell.intersected(table().viewport()->rect());
    }

    // Clicks the middle of the part of a cell in sight.
    void clickCell(int row, int column)
    {
        const QRect shown = shownPart(row, column);
        QVERIFY(!shown.isEmpty());
        QTest::mouseClick(table().viewport(), Qt::LeftButton, {}, shown.center());
    }

    // Presses a key on the open cell editor, which has the focus.
    void pressOnEditor(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QVERIFY(editing());
        QCOMPARE(QApplication::focusWidget(), editor());
        QTest::keyClick(editor(), key, modifiers);
    }
};

} // namespace orlev::test
