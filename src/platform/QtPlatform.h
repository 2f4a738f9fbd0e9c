/*
 * Connects the program's Platform interface to the running desktop through Qt. The public
 * overrides answer at once: a beep, the Documents folder, the clock, the clipboard, opening an
 * address and the list of font families. The protected ones run modal message boxes, dialogs,
 * file, colour, page-setup and print choosers and pop-up menus, and return what the user chose.
 */
#pragma once

#include "platform/Platform.h"

namespace orlev {

// The real desktop: Qt's dialogs, clipboard, standard paths and services.
class QtPlatform : public Platform {
public:
    void beep() override;
    // Unlike documentsFolderPath, this creates the folder first, making each new folder private to
    // the user, and returns an empty path when that fails.
    QString documentsFolder() override;
    QString documentsFolderPath() override;
    QDateTime now() override;
    void setClipboardText(const QString& text) override;
    QString clipboardText() override;
    void setClipboardImage(const QImage& image) override;
    bool openUrl(const QUrl& url) override;
    QStringList fontFamilies() override;

protected:
    void execMessageBox(QWidget* parent, const QString& text) override;
    int execDialog(QDialog& dialog) override;
    QString execOpenFileDialog(QWidget* parent, const QString& caption, const QString& directory,
                               const QString& filter) override;
    QString execSaveFileDialog(QWidget* parent, const QString& caption, const QString& proposedPath,
                               const QString& filter) override;
    bool execColourDialog(QWidget* parent, const QColor& initial, QColor& chosen,
                          const QString& prompt) override;
    bool execPageSetupDialog(QWidget* parent, QPrinter& printer) override;
    bool execPrintDialog(QWidget* parent, QPrinter& printer) override;
    QAction* popUpMenu(QMenu& menu, const QPoint& globalPos) override;
};

} // namespace orlev
