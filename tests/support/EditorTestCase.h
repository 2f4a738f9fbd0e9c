#pragma once

#include "ScriptedPlatform.h"

#include "EditorControls.h"
#include "EditorScripts.h"

#include <QObject>
#include <QtTest>

#include <functional>
#include <initializer_list>
#include <memory>

namespace orlev::test {

// The part of every element editor test that QtTest runs around each test:
// a scripted platform listing kEditorFontFamilies, installed before the test
// and gone after it.
class EditorPlatformTestCase : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<ScriptedPlatform> platform;

private slots:
    void init() { platform = installEditorPlatform(); }
    void cleanup() { platform.reset(); }
};

// Base of the test of one element editor class `Editor`: the runs of the
// real dialog that every editor test makes. Each run is queued on the
// scripted platform and started by Editor::DoDialog, as the document
// window's commands start it.
template <class Editor>
class EditorTestCase : public EditorPlatformTestCase {
protected:
    // Queues the next run of the editor (see queueEditor).
    void queue(std::function<void(Editor&)> change, Closing closing = Closing::OK,
               QString* title = nullptr)
    {
        queueEditor<Editor>(*platform, std::move(change), closing, title);
    }

    // Runs the current row of a window table (addControlColumns) on the
    // editor opened on `element`: the fixed window size, its title-bar
    // buttons, then the control, with the Tab cycle counted from the control
    // named `first`.
    template <class Element>
    void checkWindowRow(Element* element, QSize size, const char* first)
    {
        QFETCH(QString, name);
        QFETCH(QRect, rect);
        QFETCH(QString, caption);
        QFETCH(bool, shown);
        QFETCH(int, tabPlace);
        queue([&](Editor& editor) {
            QCOMPARE(editor.size(), size);
            QCOMPARE(editor.minimumSize(), editor.maximumSize());
            QVERIFY(editor.windowFlags() & Qt::WindowCloseButtonHint);
            QVERIFY(!(editor.windowFlags() & Qt::WindowMaximizeButtonHint));
            QWidget* firstControl = editor.template findChild<QWidget*>(first);
            QVERIFY2(firstControl, first);
            checkControl(editor, firstControl, name, rect, caption, shown, tabPlace);
        }, Closing::CancelButton);
        QVERIFY(!Editor::DoDialog(element));
    }

    // Opens the editor on `element`, lets `loaded` look at the controls as
    // they were loaded and cancels; the window is titled `title`. Without an
    // element no dialog runs.
    template <class Element>
    void checkTitleAndLoadedControls(Element* element, const QString& title,
                                     std::function<void(Editor&)> loaded)
    {
        QString shownTitle;
        queue(std::move(loaded), Closing::CancelButton, &shownTitle);
        QVERIFY(!Editor::DoDialog(element));
        QCOMPARE(shownTitle, title);
        QVERIFY(!Editor::DoDialog(static_cast<Element*>(nullptr)));
        QCOMPARE(platform->dialogsRun.size(), 1);
    }

    // OK without touching anything: the current row's field (addFieldColumns)
    // reads as the row says.
    template <class Element>
    void checkOkWithoutChange(Element& element)
    {
        QFETCH(QString, name);
        QFETCH(QString, after);
        queue({});
        QVERIFY(Editor::DoDialog(&element));
        QCOMPARE(fieldText(element, name), after);
    }

    // Every control changed, then the editor ended without OK as the current
    // row (addClosingWithoutOkRows) says: each of `fields` reads as in `before`.
    template <class Element>
    void checkClosingChangesNothing(Element& element, const Element& before,
                                    std::initializer_list<const char*> fields)
    {
        QFETCH(Closing, closing);
        queue([&](Editor& editor) { changeEveryControl(editor, *platform); }, closing);
        QVERIFY(!Editor::DoDialog(&element));
        for (const char* name : fields)
            QCOMPARE(fieldText(element, name), fieldText(before, name));
    }
};

} // namespace orlev::test
