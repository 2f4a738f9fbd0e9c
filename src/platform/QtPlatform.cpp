#include "platform/QtPlatform.h"

#include "platform/PrivateFolders.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

namespace orlev {

void QtPlatform::execMessageBox(QWidget* parent, const QString& text)
{
    QMessageBox box(parent);
    // A message quotes names and lines from outside the program: left to
    // guess, the box would show markup among them as rich text and load the
    // files it names.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

int QtPlatform::execDialog(QDialog& dialog)
{
    return dialog.exec();
}

void QtPlatform::beep()
{
    QApplication::beep();
}

QString QtPlatform::execOpenFileDialog(QWidget* parent, const QString& caption,
                                       const QString& directory, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, caption, directory, filter);
}

QString QtPlatform::execSaveFileDialog(QWidget* parent, const QString& caption,
                                       const QString& proposedPath, const QString& filter)
{
    // A name without a folder (a document not saved yet) starts in Documents,
    // not wherever the program happened to be started.
    QString start = proposedPath;
    if (!start.isEmpty() && QFileInfo(start).fileName() == start) {
        const QString folder = documentsFolder();
        if (!folder.isEmpty())
            start = QDir(folder).filePath(start);
    }
    QFileDialog dialog(parent, caption, start, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without an extension gets the proposed one, so the file
    // shows up again in dialogs that list only its type.
    dialog.setDefaultSuffix(QFileInfo(proposedPath).suffix());
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

QString QtPlatform::documentsFolder()
{
    QString path = documentsFolderPath();
    if (path.isEmpty())
        return {};
    if (!makePrivateFolders(path))
        return {};
    return path;
}

QString QtPlatform::documentsFolderPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QDateTime QtPlatform::now()
{
    return QDateTime::currentDateTime();
}

void QtPlatform::setClipboardText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString QtPlatform::clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

void QtPlatform::setClipboardImage(const QImage& image)
{
    QGuiApplication::clipboard()->setImage(image);
}

bool QtPlatform::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

bool QtPlatform::execColourDialog(QWidget* parent, const QColor& initial, QColor& chosen,
                                  const QString& prompt)
{
    const QColor colour = QColorDialog::getColor(initial, parent, prompt);
    if (!colour.isValid())
        return false;
    chosen = colour;
    return true;
}

QStringList QtPlatform::fontFamilies()
{
    return QFontDatabase::families();
}

bool QtPlatform::execPageSetupDialog(QWidget* parent, QPrinter& printer)
{
    QPageSetupDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool QtPlatform::execPrintDialog(QWidget* parent, QPrinter& printer)
{
    QPrintDialog dialog(&printer, parent);
    // Copies are printed page by page, each page as often as asked for in a
    // row: a choice to collate them would be ignored, so none is offered.
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, false);
    return dialog.exec() == QDialog::Accepted;
}

QAction* QtPlatform::popUpMenu(QMenu& menu, const QPoint& globalPos)
{
    return menu.exec(globalPos);
}

} // namespace orlev
