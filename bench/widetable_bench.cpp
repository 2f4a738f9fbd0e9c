// Showing the event table of a document that declares 8,000 event columns:
// the time and the memory that showing the table costs, for 1,000 and 2,000
// events. The document is read from a file into a window that shows only
// the picture, as when a user opens it, and then the table is shown.
#include "CommandWindow.h"
#include "ResidentMemory.h"
#include "editing/DocumentSession.h"
#include "ScriptedPlatform.h"
#include "WideDocument.h"
#include "window/HandelseFonster.h"
#include "window/chpListbox.h"
#include "model/Handelse.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace orlev {

void benchWideTable()
{
    ScriptedPlatform platform;
    platform.installAsCurrent();
    QTemporaryDir folder;
    const int columns = 8000;
    for (int events : {1000, 2000}) {
        const QString path = folder.filePath(QStringLiteral("wide-%1.quoh").arg(events));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(test::wideDocumentBytes(columns, events)) < 0)
            return;
        file.close();
        auto* window = test::showCommandWindow();
        QElapsedTimer timer;
        timer.start();
        window->ReadFile(path);
        QApplication::processEvents();
        const double open = timer.nsecsElapsed() / 1e6;
        const Resident before = resident();
        timer.restart();
        test::triggerCommand(*window, "ViewHelSkarm");
        window->repaint();
        QApplication::processEvents();
        const double show = timer.nsecsElapsed() / 1e6;
        const Resident after = resident();
        // One title edited while the table is shown: the whole change tail.
        timer.restart();
        window->session().apply(ChangeKind::Edited, [&] {
            window->document().Handelserna.front()->namn = QStringLiteral("Edited");
            return true;
        });
        QApplication::processEvents();
        const double edit = timer.nsecsElapsed() / 1e6;
        window->document().Handelserna.front()->namn = QStringLiteral("Edited again");
        timer.restart();
        window->FyllTabellen();
        const double refill = timer.nsecsElapsed() / 1e6;
        std::printf("%d columns x %5d events (%lld KB): open %7.1f ms; show the table (%d rows) %7.1f ms, "
                    "resident %+7.1f MB (peak %7.1f MB); a title edit's tail %7.1f ms, of which the table %5.1f ms\n",
                    columns, events, static_cast<long long>(file.size() / 1024), open,
                    window->huvudtabellen()->rowCount(), show, after.now - before.now, after.peak, edit, refill);
        std::fflush(stdout);
        test::discardWindow(window);
    }
}

} // namespace orlev
