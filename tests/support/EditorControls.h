#pragma once

#include "editors/FargValjarRuta.h"
#include "model/Avvikelse.h"
#include "model/Handelse.h"
#include "model/Orsak.h"
#include "model/QUORObjekt.h"
#include "ScriptedPlatform.h"
#include "strings/AccessKeys.h"

#include "EditorScripts.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QtTest>

#include <memory>

namespace orlev::test {

// The font families the editor tests' platform lists.
inline const QStringList kEditorFontFamilies{"Arial", "Carlito", "DejaVu Sans"};

// A scripted platform installed for an editor test, listing kEditorFontFamilies.
inline std::unique_ptr<ScriptedPlatform> installEditorPlatform()
{
    auto platform = std::make_unique<ScriptedPlatform>();
    platform->installAsCurrent();
    platform->setFontFamilies(kEditorFontFamilies);
    return platform;
}

// Sets the box appearance of an editor test's sample element away from every
// default: colours (the text colour without its top byte), frame and text
// size, a font, and neither fixed width nor automatic height.
inline void giveSampleAppearance(QUORObjekt& element)
{
    element.frameColor = 0x02ABCDEF;
    element.backColor = 0x00F0E0D0;
    element.textColor = 0x00123456;
    element.lineSize = 3;
    element.fontSize = 11;
    element.rutFont = QStringLiteral("Calibri");
    element.fastVidd = false;
    element.autoHojd = false;
}

// The caption a label or button shows (without its access-key mark); empty
// for other controls.
inline QString captionOf(QWidget* control)
{
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return AccessKeys::shownText(button->text());
    return QString();
}

// The Tab cycle of an editor window over the controls shown, from `first`.
inline QStringList tabCycle(QDialog& editor, QWidget* first)
{
    QStringList cycle;
    QWidget* current = first;
    do {
        if (current->parentWidget() == &editor && current->isVisibleTo(&editor)
            && current->isEnabled() && (current->focusPolicy() & Qt::TabFocus))
            cycle << current->objectName();
        current = current->nextInFocusChain();
    } while (current && current != first);
    return cycle;
}

// Checks one control of a fixed-layout editor window: its rectangle, its
// caption (which must fit the rectangle in the dialog's font where it is
// seen), whether it is shown, and its place in the Tab cycle from `first` (-1: not in it).
inline void checkControl(QDialog& editor, QWidget* first, const QString& name, const QRect& rect,
                         const QString& caption, bool shown, int tabPlace)
{
    QWidget* control = editor.findChild<QWidget*>(name);
    QVERIFY2(control, qPrintable(name));
    QCOMPARE(control->geometry(), rect);
    QCOMPARE(captionOf(control), caption);
    QCOMPARE(!control->isHidden(), shown);
    const int textWidth = control->fontMetrics().horizontalAdvance(caption);
    if (qobject_cast<QLabel*>(control))
        QVERIFY2(textWidth <= rect.width(), qPrintable(caption));
    else if (qobject_cast<QPushButton*>(control))
        QVERIFY2(textWidth + 2 * editor.style()->pixelMetric(QStyle::PM_ButtonMargin)
                     <= rect.width(),
                 qPrintable(caption));
    else if (qobject_cast<QAbstractButton*>(control) && shown)
        QVERIFY2(control->sizeHint().width() <= rect.width(), qPrintable(caption));
    QCOMPARE(tabCycle(editor, first).indexOf(name), tabPlace);
}

// The columns of an editor window table, one row per control: its name, its
// rectangle, its caption, whether it is shown and its place in the Tab cycle
// (-1: not in it).
inline void addControlColumns()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("tabPlace");
}

inline void controlRow(const char* name, QRect rect, const QString& caption, bool shown, int tab)
{
    QTest::newRow(name) << QString(name) << rect << caption << shown << tab;
}

// Changes every control of an editor a user can reach or a test can set:
// texts, numbers, check boxes, menus, radio buttons and colours (each
// colour chooser is clicked and answered with a new colour).
inline void changeEveryControl(QDialog& editor, ScriptedPlatform& platform)
{
    for (QLineEdit* field : editor.findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
        field->setText(field->text() + QStringLiteral("7"));
    for (QPlainTextEdit* area : editor.findChildren<QPlainTextEdit*>())
        area->setPlainText(QStringLiteral("Changed\rtext"));
    for (QCheckBox* box : editor.findChildren<QCheckBox*>())
        box->setChecked(!box->isChecked());
    for (QComboBox* menu : editor.findChildren<QComboBox*>()) {
        if (menu->isEditable())
            menu->setEditText(QStringLiteral("Typed factor"));
        else
            menu->setCurrentIndex(menu->count() - 1 == menu->currentIndex() ? 0 : menu->count() - 1);
    }
    for (QRadioButton* button : editor.findChildren<QRadioButton*>()) {
        if (!button->isChecked()) {
            button->setChecked(true);
            break;
        }
    }
    for (FargValjarRuta* chooser : editor.findChildren<FargValjarRuta*>()) {
        platform.queueColour(QColor(0x12, 0x34, 0x56));
        QTest::mouseClick(chooser, Qt::LeftButton, {}, QPoint(10, 10));
    }
}

// An element field as text, by the name the element classes use.
inline QString fieldText(const QUORObjekt& e, const QString& name)
{
    auto hex = [](quint32 v) { return QStringLiteral("%1").arg(v, 8, 16, QLatin1Char('0')); };
    const auto* a = dynamic_cast<const Avvikelse*>(&e);
    const auto* o = dynamic_cast<const Orsak*>(&e);
    const auto* h = dynamic_cast<const Handelse*>(&e);
    if (name == "namn") return e.namn;
    if (name == "beskrivning") return e.beskrivning;
    if (name == "typ") return QString::number(e.typ);
    if (name == "frameColor") return hex(e.frameColor);
    if (name == "backColor") return hex(e.backColor);
    if (name == "textColor") return hex(e.textColor);
    if (name == "fastVidd") return QString::number(e.fastVidd);
    if (name == "autoHojd") return QString::number(e.autoHojd);
    if (name == "automatiskPlacering") return QString::number(e.automatiskPlacering);
    if (name == "lineSize") return QString::number(e.lineSize);
    if (name == "fontSize") return QString::number(e.fontSize);
    if (name == "rutFont") return e.rutFont;
    if (name == "hornRundning") return QString::number(e.hornRundning);
    if (name == "geometry")
        return QStringLiteral("%1,%2 %3x%4").arg(e.Xpos).arg(e.Ypos).arg(e.w).arg(e.h);
    if (name == "flags") {
        QString flags;
        for (bool flag : e.dennaKolumnRitas)
            flags += flag ? QLatin1Char('1') : QLatin1Char('0');
        return flags;
    }
    if (o && name == "faktor") return o->faktor;
    if (h && name == "rad") return QString::number(h->rad);
    if (h && name == "Kolumner") { // the names, then the values
        QStringList values;
        for (int i = 0; i < h->Kolumner.count(); ++i)
            values << h->Kolumner.valueAt(i);
        return h->Kolumner.keys().join('|') + '=' + values.join('|');
    }
    if (a) {
        if (name == "namn2") return a->namn2;
        if (name == "beskrivning2") return a->beskrivning2;
        if (name == "forvantatUtfall") return a->forvantatUtfall;
        if (name == "verkligtUtfall") return a->verkligtUtfall;
        if (name == "frameColor2") return hex(a->boxAppearance(2).frameColor);
        if (name == "backColor2") return hex(a->boxAppearance(2).backColor);
        if (name == "textColor2") return hex(a->boxAppearance(2).textColor);
        if (name == "lineSize2") return QString::number(a->boxAppearance(2).lineSize);
        if (name == "fontSize2") return QString::number(a->boxAppearance(2).fontSize);
        if (name == "rutFont2") return a->boxAppearance(2).rutFont;
        if (name == "geometry2")
            return QStringLiteral("%1,%2 %3x%4").arg(a->Xpos2).arg(a->Ypos2).arg(a->w2).arg(a->h2);
    }
    return QStringLiteral("<no such field>");
}

// The columns of a table over what OK without any change leaves in each
// field: the field's name and its text afterwards.
inline void addFieldColumns()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("after");
}

} // namespace orlev::test
