#include "app/Startup.h"

#include <QApplication>
#include <QMainWindow>

namespace orlev {

int runApplication(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ORLEV"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("ORLEV"));
    window.resize(800, 600);
    window.show();
    return application.exec();
}

} // namespace orlev
