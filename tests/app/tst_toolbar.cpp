#include "resources/ToolbarIcons.h"
#include "window/HandelseToolbar.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QHelpEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

using namespace orlev;

class TestToolbar : public QObject {
    Q_OBJECT
private slots:
    void items_data();
    void items();
    void addMenuHasTheFiveNewCommands();
    void pressesReportTheirNames();
    void itemsCarryNoHelpTag();
    void everyIconHasADrawnFallback();
};

void TestToolbar::items_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption"); // empty: divider
    struct Row { const char* name; const char* caption; };
    const Row rows[] = {
        {"NewItem", "New"},
        {"OpenItem", "Open…"},
        {"SaveItem", "Save"},
        {"PrintItem", "Print…"},
        {"ToolItem1", ""},
        {"AddItem", "Add…"},
        {"ToolItem4", ""},
        {"CutItem", "Cut"},
        {"CopyItem", "Copy"},
        {"PasteItem", "Paste"},
        {"ToolItem10", ""},
        {"UndoItem", "Undo"},
        {"RedoItem", "Redo"},
        {"ToolItem5", ""},
        {"ZInItem", "Zoom In"},
        {"ZOutItem", "Zoom Out"},
    };
    int index = 0;
    for (const Row& row : rows) {
        QTest::newRow(row.name) << index++ << QString::fromUtf8(row.name)
                                << QString::fromUtf8(row.caption);
    }
}

void TestToolbar::items()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    HandelseToolbar toolbar;
    const QList<QAction*> actions = toolbar.actions();
    QCOMPARE(actions.size(), 16);
    QAction* action = actions.at(index);
    QCOMPARE(action->objectName(), name);
    QCOMPARE(toolbar.item(name), action);
    QCOMPARE(action->isSeparator(), caption.isEmpty());
    if (caption.isEmpty())
        return;
    QCOMPARE(action->text(), caption);
    QVERIFY(action->isEnabled());
    QVERIFY(!action->icon().isNull());
}

void TestToolbar::addMenuHasTheFiveNewCommands()
{
    HandelseToolbar toolbar;
    QVERIFY(toolbar.addMenu());
    QCOMPARE(toolbar.AddItem->menu(), toolbar.addMenu());
    QCOMPARE(toolbar.addMenu()->title(), QStringLiteral("Add…"));
    QStringList texts;
    for (QAction* entry : toolbar.addMenu()->actions())
        texts << entry->text();
    QCOMPARE(texts, QStringList({"New Event…", "New Deviation…", "New Barrier…", "New Cause…",
                                 "New Text Box…"}));
    auto* button = qobject_cast<QToolButton*>(toolbar.widgetForAction(toolbar.AddItem));
    QVERIFY(button);
    QCOMPARE(button->popupMode(), QToolButton::InstantPopup);
}

void TestToolbar::pressesReportTheirNames()
{
    HandelseToolbar toolbar;
    QSignalSpy pressed(&toolbar, &HandelseToolbar::itemPressed);
    QSignalSpy chosen(&toolbar, &HandelseToolbar::dropDownChosen);
    toolbar.show();
    QTest::mouseClick(toolbar.widgetForAction(toolbar.ZInItem), Qt::LeftButton);
    toolbar.SaveItem->trigger();
    toolbar.addMenu()->actions().at(2)->trigger();
    QCOMPARE(pressed.count(), 2);
    QCOMPARE(pressed.at(0).first().toString(), QStringLiteral("ZInItem"));
    QCOMPARE(pressed.at(1).first().toString(), QStringLiteral("SaveItem"));
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.first().first().toString(), QStringLiteral("New Barrier…"));
}

void TestToolbar::itemsCarryNoHelpTag()
{
    HandelseToolbar toolbar;
    toolbar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&toolbar));
    for (QAction* action : toolbar.actions()) {
        QWidget* button = toolbar.widgetForAction(action);
        if (action->isSeparator() || !button)
            continue;
        QToolTip::hideText();
        QHelpEvent request(QEvent::ToolTip, QPoint(4, 4), button->mapToGlobal(QPoint(4, 4)));
        QApplication::sendEvent(button, &request);
        QVERIFY2(QToolTip::text().isEmpty(), qPrintable(action->objectName()));
    }
}

void TestToolbar::everyIconHasADrawnFallback()
{
    const QStringList files{"page_white_add.png", "folder.png", "diskette.png", "printer.png",
                            "add.png", "cut.png", "page_white_copy.png", "page_white_paste.png",
                            "arrow_undo.png", "arrow_redo.png", "magnifier_zoom_in.png",
                            "magnifier_zoom_out.png"};
    for (const QString& file : files) {
        const QIcon drawn = drawnToolbarIcon(file);
        QVERIFY2(!drawn.isNull(), qPrintable(file));
        const QImage picture = drawn.pixmap(24, 24).toImage();
        int painted = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                painted += qAlpha(picture.pixel(x, y)) > 0;
        QVERIFY2(painted > 40, qPrintable(file));
        QVERIFY(!toolbarThemeName(file).isEmpty());
        // The same icon object is shared by every toolbar.
        QCOMPARE(toolbarIcon(file).cacheKey(), toolbarIcon(file).cacheKey());
    }
    QVERIFY(toolbarIcon(QStringLiteral("unknown.png")).isNull());
}

QTEST_MAIN(TestToolbar)
#include "tst_toolbar.moc"
