#pragma once

#include "platform/Platform.h"

namespace orlev {

// The real desktop: Qt's dialogs, clipboard, standard paths and services.
class QtPlatform : public Platform {
public:
    void showMessage(QWidget* parent, const QString& text) override;
    int runDialog(QDialog& dialog) override;
    void beep() override;
    QString chooseOpenFile(QWidget* parent, const QString& caption,
                           const QString& directory, const QString& filter) override;
    QString chooseSaveFile(QWidget* parent, const QString& caption,
                           const QString& proposedPath, const QString& filter) override;
    QString documentsFolder() override;
    QDateTime now() override;
    void setClipboardText(const QString& text) override;
    QString clipboardText() override;
    void setClipboardImage(const QImage& image) override;
    bool openUrl(const QUrl& url) override;
    bool pickColour(QWidget* parent, const QColor& initial, QColor& chosen,
                    const QString& prompt = QString()) override;
    QStringList fontFamilies() override;
    bool runPageSetupDialog(QWidget* parent, QPrinter& printer) override;
    bool runPrintDialog(QWidget* parent, QPrinter& printer) override;

protected:
    QAction* popUpMenu(QMenu& menu, const QPoint& globalPos) override;
};

} // namespace orlev
