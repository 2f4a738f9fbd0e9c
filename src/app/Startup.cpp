#include "app/Startup.h"

#include <QApplication>
#include <QMainWindow>

#include "strings/Translations.h"

namespace orlev {

int runApplication(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ORLEV"));
    // Texts are looked up afresh each time, so the translation must be in
    // place before the first window or menu is built.
    loadTranslations(application, defaultTranslationFolder());
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("ORLEV"));
    window.resize(800, 600);
    window.show();
    return application.exec();
}

} // namespace orlev
