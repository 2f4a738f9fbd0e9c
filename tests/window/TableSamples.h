#pragma once

#include "CommandWindow.h"
#include "document/AnalysisDocument.h"
#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Fritext.h"
#include "model/Handelse.h"
#include "model/Orsak.h"
#include "ScriptedPlatform.h"
#include "TestSupport.h"
#include "window/HandelseFonster.h"
#include "window/chpListbox.h"

#include <QByteArray>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace orlev::test {

inline Orsak* addTableCause(QUORObjekt& owner, const QString& title, const QString& factor = QString())
{
    auto cause = std::make_unique<Orsak>(title, &owner);
    cause->faktor = factor;
    Orsak* raw = cause.get();
    owner.AddOrsak(std::move(cause));
    return raw;
}

// Two events. The first is bare; the second has two text boxes, a
// deviation, a barrier and two causes, the first with a sub-cause tree three
// levels deep:
//   E1, E2, E2-T1, E2-T2, E2-D, E2-B, E2-C1, E2-C1.1, E2-C1.1.1, E2-C1.2, E2-C2
inline void fillSampleAnalysis(AnalysisDocument& doc)
{
    auto first = std::make_unique<Handelse>(QStringLiteral("Pump started"));
    first->beskrivning = QStringLiteral("Operator pressed start");
    first->Kolumner.setValue(doc.HKolumnNamn.at(3), QStringLiteral("Started"));
    first->Kolumner.setValue(doc.HKolumnNamn.at(6), QStringLiteral("Hall 3"));
    doc.AddHandelse(std::move(first), -1);

    auto second = std::make_unique<Handelse>(QStringLiteral("Valve stuck"));
    second->beskrivning = QStringLiteral("Valve V2 did not open");
    second->AddFritext(std::make_unique<Fritext>(QStringLiteral("Note one"), second.get()));
    second->AddFritext(std::make_unique<Fritext>(QStringLiteral("Note two"), second.get()));
    auto deviation = std::make_unique<Avvikelse>(QString(), second.get());
    deviation->namn = QStringLiteral("Real title");
    deviation->beskrivning = QStringLiteral("Real description");
    deviation->namn2 = QStringLiteral("Expected title");
    deviation->beskrivning2 = QStringLiteral("Expected description");
    deviation->forvantatUtfall = QStringLiteral("Valve opens");
    deviation->verkligtUtfall = QStringLiteral("Valve stays shut");
    second->SetAvvikelse(std::move(deviation));
    auto barrier = std::make_unique<Barriar>(QStringLiteral("Inspection"), second.get());
    barrier->typ = 2;
    second->SetBarriar(std::move(barrier));
    Orsak* c1 = addTableCause(*second, QStringLiteral("Corrosion"), QStringLiteral("Equipment"));
    Orsak* c11 = addTableCause(*c1, QStringLiteral("Moisture"), QStringLiteral("Environment"));
    addTableCause(*c11, QStringLiteral("Leaking roof"));
    addTableCause(*c1, QStringLiteral("No coating"));
    addTableCause(*second, QStringLiteral("Missed service"), QStringLiteral("Organisation"));
    doc.AddHandelse(std::move(second), -1);
    doc.RenumberAll();
}

// The row whose identifier cell reads `identifier`, or -1.
inline int identifierRow(const chpListbox& table, const QString& identifier)
{
    for (int r = 0; r < table.rowCount(); ++r)
        if (table.cellText(r, 0) == identifier)
            return r;
    return -1;
}

inline QStringList tableIdentifiers(const chpListbox& table)
{
    QStringList identifiers;
    for (int r = 0; r < table.rowCount(); ++r)
        identifiers.append(table.cellText(r, 0));
    return identifiers;
}

inline QStringList tableHeadings(const chpListbox& table)
{
    QStringList texts;
    for (int column = 0; column < table.columnCount(); ++column)
        texts.append(table.heading(column));
    return texts;
}

inline QStringList tableRow(const chpListbox& table, int row)
{
    QStringList cells;
    for (int column = 0; column < table.columnCount(); ++column)
        cells.append(table.cellText(row, column));
    return cells;
}

// Base of the window tests: a scripted platform and one new document window,
// made by startWindow() for each test and gone after stopWindow().
class WindowTestCase : public QObject {
protected:
    void startWindow()
    {
        platform_ = std::make_unique<ScriptedPlatform>();
        platform_->installAsCurrent();
        window_ = std::make_unique<HandelseFonster>();
        platform = platform_.get();
        window = window_.get();
    }

    void stopWindow()
    {
        window = nullptr;
        platform = nullptr;
        window_.reset();
        platform_.reset();
    }

    chpListbox& table() { return *window->huvudtabellen(); }
    AnalysisDocument& doc() { return window->document(); }

    // Saves the document through Save As into a new file of `folder`
    // (saved-1.quoh, saved-2.quoh, ...) and returns the bytes written, none
    // when Save As could not run; the file stays as the record of that moment.
    QByteArray saveAsNewFile(const QTemporaryDir& folder)
    {
        QString path;
        for (int number = 1; path.isEmpty() || QFileInfo::exists(path); ++number)
            path = folder.filePath(QStringLiteral("saved-%1.quoh").arg(number));
        platform->queueSaveFile(path);
        if (!triggerCommand(*window, "FileSaveAs"))
            return {};
        return fileBytes(path);
    }

    ScriptedPlatform* platform = nullptr;
    HandelseFonster* window = nullptr;

private:
    std::unique_ptr<ScriptedPlatform> platform_;
    std::unique_ptr<HandelseFonster> window_;
};

} // namespace orlev::test
